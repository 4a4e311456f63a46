/*
 * Turns one-byte sound commands into work on 256 sound objects. Init(table) files records in the
 * static sptable by id, and BaseAction looks a record up through Info and passes its action code
 * to the virtual Action, whose switch plays, pans, queues speech, streams music, fades, kills or
 * arms an end-of-sound trigger. Update steps the five fade slots and starts the next queued speech
 * once the current one has stopped. Triggers run outside Update: startTrigger registers the
 * sound's end event with NOF, and HandleNotifications, installed as the mixer's callout, calls
 * TriggerFrom on theSound for each ended one. The tables, shift slots, pause flag, failed-load
 * marks, speech queue and dispatcher are file-wide and shared by every player object.
 */
#include "Sound65.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "CSound.h"
#include "DFSound.h"
#include "debug.h"

const s_data* Sound65::sptable[kSounds] = {};
// Each shift slot holds the id of the sound that last took it with action 29 or 30; 0 reads as an
// empty slot.
int32_t Sound65::shift[kShiftSlots] = {};
int32_t Sound65::paused = 0;
// Set by each player's constructor, so the newest player is the one that receives dispatched
// triggers.
Sound65* theSound = nullptr;
TalkQueue TalkQ = {};
Notifund NOF;

namespace {

// Samples whose load failed: they stay unplayable without asking the disc again.
bool failedLoads[Sound65::kSounds] = {};

// Built on first use and kept for the life of the program, so a player
// constructed by another unit's static initialiser finds them ready.
CSound* soundObjects()
{
    static CSound* const sounds = new CSound[Sound65::kSounds];
    return sounds;
}

bool validId(int id)
{
    return id >= 0 && id < Sound65::kSounds;
}

// A fade starts at the sound's own attenuation and adds 1 every second Update, so from 0 dB it
// reaches this limit, and the sound is killed, after 160 Updates.
constexpr int kFadeLimit = 80;
// Music started with a non-zero argument is set (15 - level) x 2 down: level 15 gives 0, level 3
// gives 24.
constexpr int kMusicLevels = 15;
// Caps one callout at 40 handled events, so events that stay signalled cannot hold the mixer in
// the loop.
constexpr int kDispatchBound = 4 * Notifund::kSlots;

// At the program's end: the dispatcher is told to stop and its wake event,
// when there is one, is set and closed.
struct NotifundCleanUp {
    ~NotifundCleanUp()
    {
        NOF.flags = 1;
        if (NOF.initialised && EventState(NOF.events[0]) <= 1) {
            s_SetEvent(NOF.events[0]);
            s_CloseHandle(NOF.events[0]);
        }
    }
} notifundCleanUp;

}  // namespace

// ---- speech queue ----

void TalkQueue::Append(int32_t id)
{
    // When the queue is full, the oldest id is dropped by moving read on before writing. With read
    // 3 and count 16, read becomes 4, count 15, and the new id goes to (4 + 15) % 16 = 3, the slot
    // just freed.
    if (count == kCapacity) {
        read = (read + 1) % kCapacity;
        --count;
    }
    ids[(read + count) % kCapacity] = id;
    ++count;
}

int32_t TalkQueue::Take()
{
    // The 0 returned for an empty queue is what Update reads as no further speech.
    if (count == 0)
        return 0;
    const int32_t id = ids[read];
    read = (read + 1) % kCapacity;
    --count;
    return id;
}

// ---- the player ----

CSound* Sound65::Sound(int id)
{
    return validId(id) ? &soundObjects()[id] : nullptr;
}

Sound65::Sound65()
{
    // The newest player becomes the dispatch target; sptable is static, so constructing a player
    // also clears the records any other player filed.
    theSound = this;
    for (const s_data*& entry : sptable)
        entry = nullptr;
    // Stop inside Reset kills all 256 sounds and empties the speech queue, so building a player
    // silences whatever was playing.
    Sound65::Reset();
}

Sound65::~Sound65()
{
    // Only the registered player clears the pointer; destroying an older one leaves a newer
    // registration in place.
    if (theSound == this)
        theSound = nullptr;
}

void Sound65::Init()
{
    dfAssertFailed("0", "Brax/Libs/Sound65", 263);
}

void Sound65::Init(const s_data* table)
{
    // A null table adds nothing; the walk stops at the first id -1.
    for (const s_data* d = table; d && d->id != -1; ++d) {
        // Out-of-range ids are skipped, and an entry already set (by an earlier record, an earlier
        // Init or Info's default fill) is kept, so the first record of an id wins.
        if (!validId(d->id) || sptable[d->id])
            continue;
        sptable[d->id] = d;
        // Load reads sptable, so the entry is stored first; the samples of action 2 are loaded as
        // raw PCM.
        if (d->action >= 1 && d->action <= 12)
            Load(d->id, d->action == 2);
    }
    Reset();
}

void Sound65::Reset()
{
    // Fades are abandoned rather than finished: Stop kills their sounds just after.
    for (fadedata& f : fades)
        EndFade(f);
    TalkQ.Empty();
    Stop();
    music = nullptr;
    speech = 0;
    paused = 0;
    // A pause left by the game (an unregistered opcode pauses it) must not
    // keep the reset board deaf.
    MasterPaused = 0;
    musicLevel = kMusicLevels;
    musicLevelFlag = 0;
    priorityLevel = 0;
}

void Sound65::DeInit()
{
    for (int id = 0; id < kSounds; ++id) {
        Sound(id)->DeInit();
        failedLoads[id] = false;  // a later Init looks for its samples again
    }
    // The sounds' events are gone: the dispatcher forgets them and frees its own.
    if (NOF.initialised && EventState(NOF.events[0]) <= 1)
        s_CloseHandle(NOF.events[0]);
    // The default dispatcher has initialised false, so the next Register runs Init and creates a
    // fresh wake event.
    NOF = Notifund();
}

void Sound65::Enabled(bool b)
{
    DFSound::Enable(b);
}

const char* Sound65::PathName()
{
    return "Sound\\";
}

const s_data* Sound65::Info(int id)
{
    if (!validId(id))
        return nullptr;
    const s_data* d = sptable[id];
    // The first lookup of an id without a record returns null but fills the entry with record 255,
    // so later commands of that id run the default record; if 255 itself has none, the entry stays
    // null.
    if (!d)
        sptable[id] = sptable[kDefaultRecord];
    return d;
}

void Sound65::BaseAction(int id)
{
    if (const s_data* d = Info(id))
        Action(id, d, d->action);
}

bool Sound65::samplePath(const s_data* d, char (&path)[kPathBytes])
{
    if (!d || !d->file.name)
        return false;
    // snprintf returns the full length it wanted, so a value of 256 or more means the path was cut
    // short and is refused.
    const int n = std::snprintf(path, sizeof path, "%s%s", PathName(), d->file.name);
    return n > 0 && n < kPathBytes;
}

void Sound65::Load(int id, bool pcm)
{
    CSound* s = Sound(id);
    // A loaded sample is not loaded again and a failed one is not retried, so a missing file is
    // reported once.
    if (!s || s->IsPlayable() || failedLoads[id])
        return;
    char path[kPathBytes];
    // An id without a record (or whose record names no file) has nothing to load.
    if (!samplePath(sptable[id], path)) {
        failedLoads[id] = true;
        return;
    }
    failedLoads[id] = !(pcm ? s->LoadPCM(path) : s->Load(path));
}

bool Sound65::ShouldPlay(const s_data* d) const
{
    return d && ShouldPlay(d->priority);
}

bool Sound65::ShouldPlay(int priority) const
{
    // At level 5 a record of priority 0 is refused and one of 10 passes; with DFSound disabled
    // nothing passes.
    return priority >= priorityLevel && DFSound::enabled;
}

void Sound65::Kill(int id)
{
    if (CSound* s = Sound(id))
        s->Kill();
}

void Sound65::UnFade(int id)
{
    UnFade(Sound(id));
}

void Sound65::AssignFade(int id)
{
    AssignFade(Sound(id));
}

void Sound65::AssignFade(CSound* s)
{
    if (!s)
        return;
    // A slot already fading this sound is reused, restarting its fade; otherwise the first free
    // slot is taken, and with all five busy the request is dropped. The fade starts from the
    // sound's current attenuation with countdown, period and step 1, and records the rewind count
    // to spot a restart.
    fadedata* slot = nullptr;
    for (fadedata& f : fades)
        if (f.sound == s)
            slot = &f;
    for (fadedata& f : fades)
        if (!slot && !f.sound)
            slot = &f;
    if (!slot)
        return;
    *slot = fadedata{s, s->GetVolume(), 1, kFadeLimit, 1, 1, s->RewindCount()};
}

void Sound65::UnFade(CSound* s)
{
    if (!s)
        return;
    for (fadedata& f : fades) {
        if (f.sound != s)
            continue;
        // A sound not restarted since its fade began is killed, so UnFade stops the fading sound
        // instead of restoring its volume; a restarted one keeps playing.
        if (f.rewindMark == s->RewindCount())
            s->Kill();
        EndFade(f);
    }
}

void Sound65::EndFade(fadedata& f)
{
    f.sound = nullptr;
    f.attenuation = 0;
    f.countdown = 0;
    f.period = 0;
}

void Sound65::KillMusic()
{
    if (music)
        music->Kill();
    music = nullptr;
}

void Sound65::FadeMusic(int id)
{
    // -1 fades whatever music is set, any other id only when it is the current music; clearing
    // music makes TuneNumber read 0 while the old tune fades.
    if (id == -1 || (music && music == Sound(id))) {
        AssignFade(music);
        music = nullptr;
    }
}

int Sound65::TuneNumber() const
{
    // The pointer difference is the index in the object array; no music and music on sound 0 both
    // give 0.
    return music ? int(music - soundObjects()) : 0;
}

void Sound65::Volume(unsigned id, unsigned v)
{
    // Ids past 255 map to 256, which Sound rejects. v is capped at 16 and scaled by 25/16: 1 gives
    // 1, 8 gives 200 >> 4 = 12, 15 gives 23, 16 gives 25.
    if (CSound* s = Sound(int(id < unsigned(kSounds) ? id : unsigned(kSounds))))
        s->Volume(int((v > 16 ? 16 : v) * 25 >> 4));
}

void Sound65::Pause()
{
    // While paused is set, Update returns at once and the dispatcher starts no triggers.
    paused = 1;
    MasterPaused = 1;
    for (int id = 0; id < kSounds; ++id)
        Sound(id)->Pause();
}

void Sound65::Unpause()
{
    MasterPaused = 0;
    paused = 0;
    for (int id = 0; id < kSounds; ++id)
        Sound(id)->Resume();
}

void Sound65::Stop()
{
    // speech is left set; Update clears it once that sound has stopped.
    TalkQ.Empty();
    for (int id = 0; id < kSounds; ++id)
        Sound(id)->Kill();
}

void Sound65::TriggerFrom(int id, int mark)
{
    CSound* s = Sound(id);
    // The trigger fires only for the playing it was registered for: an unchanged rewind count, a
    // sound in the started state and a record whose argument names the follower.
    if (s && s->RewindCount() == mark && s->PlayState() == CSound::kStarted && sptable[id])
        BaseAction(sptable[id]->argument);
}

void Sound65::stepFades()
{
    for (fadedata& f : fades) {
        if (!f.sound)
            continue;
        if (f.sound->RewindCount() != f.rewindMark) {
            EndFade(f);  // restarted: the new playing is not faded
            continue;
        }
        // Countdown starts at 1 with period 1, so the volume moves on every second call: 1 to 0
        // skips, 0 to -1 steps and reloads 1.
        if (--f.countdown > -1)
            continue;
        f.countdown = f.period;
        f.attenuation += f.step;
        f.sound->Volume(f.attenuation);
        // From 0 dB with step 1 the kill comes on the 160th call.
        if (f.attenuation >= f.limit) {
            f.sound->Kill();
            EndFade(f);
        }
    }
}

void Sound65::Update()
{
    if (paused)
        return;
    stepFades();
    if (!speech)
        return;
    // At most one queued id is started per Update, and only after the current speech has stopped.
    if (Sound(speech) && Sound(speech)->IsGoing())
        return;
    speech = 0;
    if (const int32_t next = TalkQ.Take())
        BaseAction(next);
}

void Sound65::playOnce(int id, const s_data* d)
{
    if (!ShouldPlay(d))
        return;
    // Load does nothing for a sample already loaded or already failed.
    Load(id, false);
    Sound(id)->PlayFromStart();
}

void Sound65::playLooped(int id, const s_data* d)
{
    if (!ShouldPlay(d))
        return;
    Load(id, false);
    Sound(id)->PlayLoopedFromStart();
}

void Sound65::startMusic(int id, const s_data* d, bool loop)
{
    if (!ShouldPlay(d))
        return;
    // The previous music stream is ended before the new sound becomes music, whether or not its
    // path builds.
    if (music)
        music->KillStream();
    CSound* s = Sound(id);
    music = s;
    char path[kPathBytes];
    if (samplePath(d, path))
        s->StreamMusic(path, loop);
    // An argument of 0 plays at full volume and keeps later level commands (22) off this tune; a
    // non-zero one applies the level now and on each change.
    if (d->argument == 0) {
        s->Volume(0);
        musicLevelFlag = 0;
    } else {
        musicLevelFlag = 1;
        s->Volume((kMusicLevels - musicLevel) * 2);
    }
}

void Sound65::startTrigger(int id, const s_data* d, bool preloadArgument)
{
    CSound* s = Sound(id);
    // This sound and its follower are killed before the priority check, so a refused trigger still
    // silences both.
    s->Kill();
    Kill(d->argument);
    if (!ShouldPlay(d))
        return;
    Load(id, false);
    if (preloadArgument)
        Load(d->argument, false);
    // The sound is played before Register, so the rewind count stored is that of this playing and
    // TriggerFrom matches only its end.
    s->MakeNotifier();
    // Goes through the virtual Action, so a game class that overrides code 4 handles the start.
    Action(id, d, 4);
    NOF.Register(s, id);
}

void Sound65::Action(int id, const s_data* d, int action)
{
    CSound* s = Sound(id);
    if (!s || !d)
        return;
    const int arg = d->argument;
    switch (action) {
    // Codes 2, 3 and 4 play alike; 2 differs only in loading raw PCM during Init.
    case 2:
    case 3:
    case 4: playOnce(id, d); break;
    case 5: playLooped(id, d); break;
    case 6:
    case 7:
    case 8:
    case 9:
        // Pan left (6, 8) or right (7, 9), then once (6, 7) or looped (8, 9).
        Load(id, false);
        (action & 1) ? s->PanRight() : s->PanLeft();
        // Pan is set before any priority check, so a refused sound keeps it; the nested call goes
        // through the virtual Action.
        Action(id, d, action <= 7 ? 4 : 5);
        break;
    case 10:
        if (!ShouldPlay(d))
            break;
        // With no speech current the sound plays and becomes current; otherwise the id waits in
        // TalkQ, 16 deep with the oldest dropped.
        if (speech == 0) {
            Action(id, d, 4);
            speech = id;
        } else {
            TalkQ.Append(id);
        }
        break;
    case 11:
        Kill(arg);
        Action(id, d, 4);
        break;
    // Restarts a one-shot stream at full volume without making it the music, so TuneNumber and
    // FadeMusic(-1) leave it alone.
    case 13:
        if (ShouldPlay(d)) {
            s->KillStream();
            UnFade(id);
            s->Volume(0);
            char path[kPathBytes];
            if (samplePath(d, path))
                s->StreamMusic(path, false);
        }
        break;
    case 14: startMusic(id, d, true); break;
    case 15: Kill(arg); break;
    case 16:
        // file.id here is a second sound id rather than a name.
        Kill(arg);
        Kill(d->file.id);
        break;
    // The argument runs as a new command through Info, so ids past 255 are ignored.
    case 17: BaseAction(arg); break;
    case 18: AssignFade(arg); break;
    case 19: startMusic(id, d, false); break;
    case 20: FadeMusic(arg); break;
    case 21: KillMusic(); break;
    case 22:
        // Levels above 15 would amplify the music: limit them.
        musicLevel = arg < 0 ? 0 : arg > kMusicLevels ? kMusicLevels : arg;
        if (music && musicLevelFlag)
            music->Volume((kMusicLevels - musicLevel) * 2);
        break;
    case 23:
        // speech stays set until Update sees the sound stopped.
        if (speech)
            Kill(speech);
        TalkQ.Empty();
        break;
    case 24: priorityLevel = arg; break;
    case 25: priorityLevel = 0; break;
    case 26: priorityLevel = 60; break;
    case 27:
        TalkQ.Empty();
        Stop();
        break;
    case 28:
        TalkQ.Empty();
        // With speech 0 no speech is current and sound 0 is spared; otherwise sound 0 is killed
        // too.
        for (int other = 0; other < kSounds; ++other)
            if (other != speech)
                Kill(other);
        break;
    case 29:
    case 30:
        // A valid slot kills its previous occupant and records this id before the priority check;
        // an out-of-range slot skips the bookkeeping but the sound still plays.
        if (arg >= 0 && arg < kShiftSlots) {
            if (shift[arg])
                Kill(shift[arg]);
            shift[arg] = id;
        }
        action == 29 ? playLooped(id, d) : playOnce(id, d);
        break;
    case 31:
        // The slot keeps the id after the fade starts.
        if (arg >= 0 && arg < kShiftSlots && shift[arg])
            AssignFade(shift[arg]);
        break;
    // 32 also loads the follower now; 33 leaves it to load when it starts.
    case 32: startTrigger(id, d, true); break;
    case 33: startTrigger(id, d, false); break;
    case 34: {
        // One of the ids base to base + arg - 1 at random, each killed first;
        // ids past 255 do not exist.
        const int base = d->file.id;
        const int span = arg < 0 ? 0 : arg > kSounds ? kSounds : arg;
        // k lies in 0 to span - 1: with span 4 and a random byte of 200, 200 x 4 >> 8 = 3 picks
        // base + 3.
        const int k = ((std::rand() & 255) * span) >> 8;
        for (int other = base; other < base + span; ++other)
            Kill(other);
        BaseAction(base + k);
        break;
    }
    default: break;  // 0, 1, 12 and the game classes' own codes
    }
}

// ---- end-of-sound dispatcher ----

void Notifund::Init()
{
    // The first call, or the first after a reset to the default, clears the table and puts the
    // wake event in slot 0, so registered sounds take slots 1 to 9.
    if (!initialised) {
        *this = Notifund();
        events[0] = s_CreateEvent(nullptr, 0, 0, nullptr);
        count = 1;
        flags = 1;
        initialised = true;
    }
    // ResetDS removes the callout at every game start: install it again.
    DFSound::SetNotificationCallout(HandleNotifications);
}

void Notifund::Register(CSound* s, int id)
{
    const EventHandle ev = s ? s->NotEvent() : 0;
    if (!ev)
        return;  // no event: the sound cannot tell its end
    Init();
    const bool wake = EventState(events[0]) <= 1;
    // With all ten slots used the sound is not registered; only the wake event is set.
    if (count >= kSlots) {
        if (wake)
            s_SetEvent(events[0]);
        return;
    }
    // A sound already registered keeps its slot and takes the new rewind count, so re-arming a
    // trigger uses no extra slot.
    for (int i = 1; i < count; ++i) {
        if (events[i] == ev) {
            marks[i] = s->RewindCount();
            return;
        }
    }
    events[count] = ev;
    ids[count] = id;
    marks[count] = s->RewindCount();
    ++count;
    // Slot 0's id is 0, which the dispatcher skips, so setting it runs no trigger.
    if (wake)
        s_SetEvent(events[0]);
}

void Notifund::HandleNotifications(void*)
{
    // Only events that exist are waited on (a closed one would stop the program).
    EventHandle live[kSlots];
    int slotOf[kSlots];
    int n = 0;
    // The list is rebuilt on each callout, so sounds registered since the last one are included.
    for (int i = 0; i < NOF.count && i < kSlots; ++i) {
        if (EventState(NOF.events[i]) <= 1) {
            live[n] = NOF.events[i];
            slotOf[n++] = i;
        }
    }
    for (int round = 0; round < kDispatchBound; ++round) {
        // A negative result ends the callout; otherwise it is an index in live, mapped back to the
        // table slot through slotOf.
        const int i = s_WaitForMultipleObjects(unsigned(n), live, 0, 0);
        if (i < 0)
            return;
        const int slot = slotOf[i];
        // Ended sounds are ignored while paused, and slot 0's id 0 is skipped.
        if (!Sound65::paused && NOF.ids[slot] != 0 && theSound)
            theSound->TriggerFrom(NOF.ids[slot], NOF.marks[slot]);
    }
}

void sound65ResetToPowerOn()
{
    for (int id = 0; id < Sound65::kSounds; ++id) {
        CSound* s = Sound65::Sound(id);
        s->DeInit();
        // The array from soundObjects is not reallocated, so each object is destroyed and rebuilt
        // in place and pointers to it stay valid.
        s->~CSound();
        new (s) CSound();
    }
    for (const s_data*& entry : Sound65::sptable)
        entry = nullptr;
    for (int32_t& id : Sound65::shift)
        id = 0;
    for (bool& failed : failedLoads)
        failed = false;
    Sound65::paused = 0;
    TalkQ.Empty();
    // theSound is left as it is, so a live player stays registered.
    NOF = Notifund();
}
