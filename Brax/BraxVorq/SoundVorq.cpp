/*
 * Defines the game's sound table and a sample player that routes most actions to the framework
 * while running the skateboard's rolling sound itself. EffectiveTable builds, on first use, a copy
 * of the table in which each repeated id keeps only its last record. Init hands that copy to the
 * framework and preloads every record whose action is 29. Init also points a file-local pointer at
 * this object and gives the skate machine four callbacks (play once, loop, stop, stop all) that
 * act through it, so Init must run before the skate machine can sound. Action intercepts the skate
 * and bail actions, drops 35 and 36, and passes everything else to Sound65::Action.
 */
#include "SoundVorq.h"

#include "CSound.h"

namespace vorq {

// Every priority is 0. Ids 161 and 162 appear twice: the later records count.
const s_data SoundVorq::DATA[kRecords] = {
    {1, nullptr, 24, 60, 0},
    {2, nullptr, 24, 0, 0},
    {5, nullptr, 27, 0, 0},
    {6, nullptr, 24, 255, 0},
    {7, nullptr, 24, 0, 0},
    {28, nullptr, 35, 0, 0},
    {29, nullptr, 35, 1, 0},
    {30, nullptr, 35, 2, 0},
    {31, nullptr, 35, 3, 0},
    {32, nullptr, 35, 4, 0},
    {34, nullptr, 35, 5, 0},
    {33, nullptr, 35, 6, 0},
    {35, nullptr, 35, 7, 0},
    {40, nullptr, 22, 14, 0},
    {41, nullptr, 22, 13, 0},
    {42, nullptr, 22, 12, 0},
    {43, nullptr, 22, 11, 0},
    {44, nullptr, 22, 10, 0},
    {45, nullptr, 22, 9, 0},
    {46, nullptr, 22, 8, 0},
    {47, nullptr, 22, 7, 0},
    {48, nullptr, 22, 6, 0},
    {49, nullptr, 22, 5, 0},
    {50, nullptr, 22, 4, 0},
    {51, nullptr, 22, 3, 0},
    {52, nullptr, 22, 2, 0},
    {53, nullptr, 22, 1, 0},
    {54, "006.wav", 19, 0, 0},
    {55, "007.wav", 19, 0, 0},
    {56, "008.wav", 19, 0, 0},
    {57, "009.wav", 19, 0, 0},
    {58, "S$TUN1.wav", 19, 1, 0},
    {59, "S$TUN2.wav", 19, 1, 0},
    {60, "S$TUN3.wav", 19, 1, 0},
    {61, "S$TUN4.wav", 19, 1, 0},
    {62, "S$TUN5.wav", 19, 1, 0},
    {63, "S$TUN6.wav", 19, 1, 0},
    {64, "S$TUN7.wav", 19, 1, 0},
    {65, "S$TUN8.wav", 19, 1, 0},
    {67, "S$CHCE.wav", 19, 0, 0},
    {69, "S&HISC.wav", 19, 0, 0},
    {66, nullptr, 20, -1, 0},
    {70, nullptr, 38, 0, 0},
    {72, nullptr, 39, 0, 0},
    {73, nullptr, 40, 0, 0},
    {74, nullptr, 41, 0, 0},
    {75, nullptr, 42, 0, 0},
    {76, nullptr, 43, 0, 0},
    {77, nullptr, 44, 0, 0},
    {78, nullptr, 45, 0, 0},
    {79, nullptr, 46, 1, 0},
    {80, nullptr, 46, 2, 0},
    {81, nullptr, 46, 3, 0},
    {82, nullptr, 47, 0, 0},
    {83, nullptr, 48, 0, 0},
    {84, nullptr, 49, 0, 0},
    {85, nullptr, 50, 0, 0},
    {86, nullptr, 51, 0, 0},
    {87, nullptr, 52, 0, 0},
    {88, nullptr, 53, 0, 0},
    {185, "_S$SKAT00.wav", 5, 0, 0},
    {186, "_S$SKAT01.wav", 5, 0, 0},
    {187, "_S$SKAT02.wav", 5, 0, 0},
    {188, "_S$SKAT03.wav", 5, 0, 0},
    {189, "_S$SKAT04.wav", 5, 0, 0},
    {190, "_S$SKAT05.wav", 5, 0, 0},
    {191, "_S$SKAT06.wav", 5, 0, 0},
    {192, "_S$SKAT07.wav", 5, 0, 0},
    {193, "_S$SKAT08.wav", 5, 0, 0},
    {194, "_S$SKAT09.wav", 5, 0, 0},
    {195, "_S$SKAT10.wav", 5, 0, 0},
    {196, "_S$SKAT11.wav", 5, 0, 0},
    {197, "_S$SKAT12.wav", 5, 0, 0},
    {198, "_S$SKAT13.wav", 5, 0, 0},
    {199, "_S$SKAT14.wav", 5, 0, 0},
    {200, "_S$SKAT15.wav", 5, 0, 0},
    {201, "_midair0.wav", 5, 0, 0},
    {202, "_midspin0.wav", 5, 0, 0},
    {203, "_jump0.wav", 4, 0, 0},
    {204, "_land0.wav", 4, 0, 0},
    {205, "_land4.wav", 4, 0, 0},
    {206, "_land8.wav", 4, 0, 0},
    {207, "_land12.wav", 4, 0, 0},
    {208, "_land16.wav", 4, 0, 0},
    {209, "_sspin0.wav", 4, 0, 0},
    {210, "_sspin4.wav", 4, 0, 0},
    {211, "_sspin8.wav", 4, 0, 0},
    {212, "_sspin12.wav", 4, 0, 0},
    {213, "_sspin16.wav", 4, 0, 0},
    {219, "_bail1_0.wav", 4, 0, 0},
    {220, nullptr, 18, 219, 0},
    {214, "_grnd0.wav", 4, 0, 0},
    {215, "_grnd4.wav", 4, 0, 0},
    {216, "_grnd8.wav", 4, 0, 0},
    {217, "_grnd12.wav", 4, 0, 0},
    {218, "_grnd16.wav", 4, 0, 0},
    {221, 222, 34, 4, 0},
    {222, "_bail2_a.wav", 4, 0, 0},
    {223, "_bail2_b.wav", 4, 0, 0},
    {224, "_bail2_c.wav", 4, 0, 0},
    {225, "_bail2_d.wav", 4, 0, 0},
    {91, "043.wav", 3, 0, 0},
    {92, "044.wav", 3, 0, 0},
    {93, "045.wav", 3, 0, 0},
    {94, "046.wav", 3, 0, 0},
    {95, "047.wav", 3, 0, 0},
    {96, "048.wav", 3, 0, 0},
    {97, "049.wav", 3, 0, 0},
    {98, "050.wav", 3, 0, 0},
    {99, "051.wav", 3, 0, 0},
    {100, "052.wav", 3, 0, 0},
    {101, "053.wav", 3, 0, 0},
    {102, "054.wav", 3, 0, 0},
    {103, "055.wav", 3, 0, 0},
    {104, "056.wav", 3, 0, 0},
    {105, "057.wav", 3, 0, 0},
    {106, "058.wav", 3, 0, 0},
    {107, "059.wav", 29, 0, 0},
    {108, "060.wav", 29, 0, 0},
    {109, "061.wav", 29, 0, 0},
    {110, "062.wav", 29, 0, 0},
    {111, "063.wav", 29, 0, 0},
    {112, nullptr, 31, 0, 0},
    {113, "065.wav", 29, 1, 0},
    {114, "066.wav", 29, 1, 0},
    {115, "067.wav", 29, 1, 0},
    {116, "068.wav", 29, 1, 0},
    {117, "069.wav", 29, 1, 0},
    {118, nullptr, 31, 1, 0},
    {119, "071.wav", 3, 0, 0},
    {120, "072.wav", 3, 0, 0},
    {122, "074.wav", 3, 0, 0},
    {123, "075.wav", 3, 0, 0},
    {124, nullptr, 36, 0, 0},
    {125, nullptr, 37, 0, 0},
    {126, "078.wav", 10, 0, 0},
    {127, "079.wav", 10, 0, 0},
    {128, "080.wav", 10, 0, 0},
    {129, "081.wav", 10, 0, 0},
    {130, "082.wav", 10, 0, 0},
    {131, "083.wav", 10, 0, 0},
    {132, "084.wav", 10, 0, 0},
    {133, "085.wav", 10, 0, 0},
    {134, "086.wav", 10, 0, 0},
    {135, "087.wav", 10, 0, 0},
    {136, "088.wav", 10, 0, 0},
    {137, "089.wav", 10, 0, 0},
    {138, "090.wav", 10, 0, 0},
    {139, "091.wav", 10, 0, 0},
    {140, "092.wav", 10, 0, 0},
    {141, "093.wav", 10, 0, 0},
    {142, "094.wav", 10, 0, 0},
    {143, "095.wav", 10, 0, 0},
    {144, "096.wav", 10, 0, 0},
    {145, "097.wav", 10, 0, 0},
    {146, "098.wav", 10, 0, 0},
    {147, "099.wav", 10, 0, 0},
    {148, "100.wav", 10, 0, 0},
    {149, "101.wav", 10, 0, 0},
    {150, "102.wav", 10, 0, 0},
    {151, "103.wav", 10, 0, 0},
    {152, "104.wav", 10, 0, 0},
    {153, "105.wav", 10, 0, 0},
    {154, "106.wav", 10, 0, 0},
    {155, "107.wav", 10, 0, 0},
    {156, "108.wav", 10, 0, 0},
    {157, "109.wav", 10, 0, 0},
    {158, "110.wav", 10, 0, 0},
    {159, "111.wav", 10, 0, 0},
    {160, "112.wav", 10, 0, 0},
    {161, "113.wav", 10, 0, 0},
    {162, "114.wav", 10, 0, 0},
    {161, "115.wav", 10, 0, 0},
    {162, "116.wav", 10, 0, 0},
    {163, "117.wav", 10, 0, 0},
    {164, "118.wav", 10, 0, 0},
    {165, "119.wav", 10, 0, 0},
    {166, "120.wav", 10, 0, 0},
    {167, "121.wav", 10, 0, 0},
    {168, "122.wav", 10, 0, 0},
    {169, "123.wav", 10, 0, 0},
    {170, "124.wav", 10, 0, 0},
    {173, "125.wav", 10, 0, 0},
    {174, "126.wav", 10, 0, 0},
    {175, "127.wav", 10, 0, 0},
    {176, "128.wav", 10, 0, 0},
    {177, "129.wav", 10, 0, 0},
    {178, "130.wav", 10, 0, 0},
    {179, "131.wav", 10, 0, 0},
    {180, "132.wav", 10, 0, 0},
    {181, "133.wav", 10, 0, 0},
    {182, "134.wav", 10, 0, 0},
    {183, "135.wav", 10, 0, 0},
    {184, "136.wav", 10, 0, 0},
    {255, "NOT_a_file", 0, 0, 0},
    {-1, nullptr, 0, 0, 0},
};

// The static copy is filled on the first call only; every later call, including both made by Init,
// returns the same array.
const s_data* SoundVorq::EffectiveTable() {
  static s_data table[kRecords];
  static bool built = false;
  if (!built) {
    int n = 0;
    // For each record, scans the rest of DATA for the same id and keeps the record only if none
    // follows. For id 161, the record naming 113.wav is skipped and the one naming 115.wav is
    // kept, at the earlier record's position in the order.
    for (int i = 0; DATA[i].id != -1; ++i) {
      bool later = false;
      for (int j = i + 1; DATA[j].id != -1 && !later; ++j) later = DATA[j].id == DATA[i].id;
      if (!later) table[n++] = DATA[i];
    }
    // DATA's last element must be the -1 terminator, so kRecords has to match the table's length.
    // It is placed right after the kept records; the zeroed slots after it are never reached.
    table[n] = DATA[kRecords - 1];
    built = true;
  }
  return table;
}

namespace {
// The player the rolling sound plays through (the one initialised last).
SoundVorq* active = nullptr;

// Loads the object's sample if needed, then starts it once or looped.
void start(int object, bool (CSound::*play)()) {
  // Needs both the framework's object for the id and an active player; with either missing, the
  // call is dropped silently.
  if (CSound* s = Sound65::Sound(object); s && active) {
    active->Load(object, false);
    (s->*play)();
  }
}
// The member-function pointer picks one-shot or looped play, so both share the same checks and
// load.
void playFromStart(int object) { start(object, &CSound::PlayFromStart); }
void loop(int object) { start(object, &CSound::PlayLoopedFromStart); }
void stop(int object) {
  // Before any Init has run there is no player, and stopping does nothing.
  if (active) active->Kill(object);
}
void killAll() {
  // Stops every id in the skate machine's object range, one at a time.
  for (int id = SkateMachine::kFirstObject; id <= SkateMachine::kLastObject; ++id) stop(id);
}
}  // namespace

void SoundVorq::Init() {
  // The pointer is file-wide, so the last SoundVorq to run Init receives every rolling-sound call,
  // including calls from another object's skate machine.
  active = this;
  skate.reset();
  skate.player = {playFromStart, loop, stop, killAll};
  // The framework only ever sees the de-duplicated table, so each repeated id resolves to its
  // later record.
  Sound65::Init(EffectiveTable());
  // Walks the same cached table and loads every action-29 record ahead of time, not waiting for
  // its first action.
  for (const s_data* d = EffectiveTable(); d->id != -1; ++d)
    if (d->action == 29) Load(d->id, false);
}

void SoundVorq::Action(int id, const s_data* d, int action) {
  // A null record is ignored for every action, including those the framework would handle.
  if (!d) return;
  switch (action) {
    case 27:
      // The rolling sound is stopped before the framework handles action 27 in its usual way.
      skate.stopSkating();
      Sound65::Action(id, d, action);
      break;
    // Swallowed here: these actions never reach the framework.
    case 35:
    case 36: break;
    case 38: skate.start(); break;
    case 39: skate.faster(); break;
    case 40: skate.slower(); break;
    // Actions 41-44 map to update codes 100-103; for example, action 43 gives 102.
    case 41: case 42: case 43: case 44: skate.update(100 + action - 41); break;
    case 48:
      // Stops the rolling sound's objects and then the skating state itself.
      skate.kill();
      skate.stopSkating();
      break;
    case 49:
      skate.kill();
      // Guarded because the callbacks are empty until Init has run. The skating flag is then
      // cleared directly, without stopSkating.
      if (skate.player.playFromStart) skate.player.playFromStart(219);
      skate.skating = 0;
      break;
    // Fades object 219, the same object that action 49 starts.
    case 50: AssignFade(219); break;
    case 51:
      skate.kill();
      // Instead of playing a sample, id 221 goes through the framework's base handling, which uses
      // 221's own record in the table.
      BaseAction(221);
      skate.skating = 0;
      break;
    // Actions 52 and 53 continue the update codes at 104 and 105.
    case 52: case 53: skate.update(104 + action - 52); break;
    // Every other action, including the sample and table actions, is left to the framework.
    default: Sound65::Action(id, d, action); break;
  }
}

}  // namespace vorq
