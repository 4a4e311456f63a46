// The sample tables of GRAS, HEXW and HOLMG: their sizes and order, the
// expanded member names and the records that carry the programs' own actions.
#include "SampleTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// Linear scan up to the end record that returns the first record with the id, or null. The table
// must not be null, since its first id is read at once.
const s_data* find(const s_data* table, int id) {
  for (; table->id != -1; ++table)
    if (table->id == id) return table;
  return nullptr;
}

// Every table checked must have its expected size and a unique id per record. Record 255
// "NOT_a_file" with action 0 must sit just before the end.
TEST(SampleTables, SizesOrderAndTheDefaultRecord) {
  struct Case {
    const char* what;
    const s_data* table;
    int records;
    // third is checked against table[3] and last against the record before the default. The
    // default sits at records - 1 because SoundTableRecords leaves out the end record.
    int third, last;  // ids of the fourth record and of the record before the default
  };
  // For GRAS, rows 0, 1 and 2 give one record each, so table[3] is id 12.
  const Case kCases[] = {
      {"GRAS", GrasSoundTable(), 192, 12, 157},
      {"HEXW", HexwSoundTable(), 150, 9, 237},
      {"HOLMG", HolmgSoundTable(), 215, 9, 220},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // ASSERT so that the indexes below stay inside the table.
    ASSERT_EQ(SoundTableRecords(c.table), c.records);
    EXPECT_EQ(c.table[3].id, c.third);
    EXPECT_EQ(c.table[c.records - 2].id, c.last);
    const s_data& fallback = c.table[c.records - 1];
    EXPECT_EQ(fallback.id, 255);
    EXPECT_STREQ(fallback.file.name, "NOT_a_file");
    EXPECT_EQ(fallback.action, 0);
    // The set catches any id produced twice, for example by two rows covering the same id.
    std::set<int> ids;
    for (const s_data* d = c.table; d->id != -1; ++d) EXPECT_TRUE(ids.insert(d->id).second) << "id " << d->id << " twice";
  }
  // A null table counts as 0 rather than being read.
  EXPECT_EQ(SoundTableRecords(nullptr), 0);
}

TEST(SampleTables, TellingRows) {
  struct Case {
    const char* table;
    int id;
    const char* file;  // member name, or null
    int soundId;       // the id in the file field, when file is null
    int action, argument, priority;
  };
  // The cases take both ends of lettered ranges, every row kind, and records whose ids come out of
  // order in their table.
  constexpr Case kCases[] = {
      {"GRAS", 24, "GKSND024.wav", 0, 19, 0, 0},   {"GRAS", 25, nullptr, 0, 20, 24, 0},
      {"GRAS", 26, "GKSND026.wav", 0, 19, 0, 61},  {"GRAS", 12, "S_12.wav", 0, 14, 0, 0},
      {"GRAS", 46, "GKSND046s.wav", 0, 32, 158, 0}, {"GRAS", 158, "GKSND046l.wav", 0, 5, 0, 0},
      {"GRAS", 47, nullptr, 158, 16, 46, 0},       {"GRAS", 54, nullptr, 161, 34, 8, 0},
      {"GRAS", 161, "GKSND054a.wav", 0, 4, 0, 0},  {"GRAS", 168, "GKSND054h.wav", 0, 4, 0, 0},
      {"GRAS", 189, "S_TBNKa.wav", 0, 4, 0, 0},    {"GRAS", 198, "S_TBNKj.wav", 0, 4, 0, 0},
      {"GRAS", 73, nullptr, 72, 16, 159, 0},       {"GRAS", 78, "GKSND078.wav", 0, 38, 0, 0},
      {"GRAS", 79, "GKSND079.wav", 0, 38, 1, 0},   {"GRAS", 107, nullptr, 0, 39, 199, 0},
      {"GRAS", 199, nullptr, 200, 40, 7, 0},       {"GRAS", 200, "S_EFLRa.wav", 0, 33, 199, 0},
      {"GRAS", 207, "S_EFLRh.wav", 0, 33, 199, 0}, {"GRAS", 108, nullptr, 200, 41, 7, 0},
      {"GRAS", 114, nullptr, 0, 36, 0, 0},         {"GRAS", 116, "GKSND116.wav", 0, 4, 0, 63},
      {"GRAS", 144, "GKSND144.wav", 0, 10, 0, 0},  {"GRAS", 99, nullptr, 0, 18, 89, 0},
      {"HEXW", 9, "009.wav", 0, 19, 0, 5},         {"HEXW", 11, "011intro.wav", 0, 36, 220, 5},
      {"HEXW", 20, "020.wav", 0, 19, 5, 0},        {"HEXW", 27, nullptr, 0, 38, 0, 0},
      {"HEXW", 34, "033.wav", 0, 3, 0, 0},         {"HEXW", 33, "033.wav", 0, 3, 0, 0},
      {"HEXW", 52, "52dropoff.wav", 0, 40, 4, 0},  {"HEXW", 89, "089.wav", 0, 3, 0, 52},
      {"HEXW", 95, "095.wav", 0, 10, 0, 0},        {"HEXW", 144, "144.wav", 0, 10, 0, 0},
      {"HEXW", 223, "020music.wav", 0, 19, 0, 0},  {"HEXW", 237, "higear.wav", 0, 3, 0, 0},
      {"HOLMG", 0, nullptr, 0, 27, 0, 0},          {"HOLMG", 9, "H009.wav", 0, 3, 0, 0},
      {"HOLMG", 36, nullptr, 0, 17, 34, 0},        {"HOLMG", 47, "H047.wav", 0, 5, 0, 0},
      {"HOLMG", 51, nullptr, 0, 17, 47, 0},        {"HOLMG", 54, nullptr, 0, 15, 47, 0},
      {"HOLMG", 55, "H055.wav", 0, 4, 0, 63},      {"HOLMG", 67, nullptr, 0, 21, 0, 0},
      {"HOLMG", 93, "H093.wav", 0, 10, 0, 0},      {"HOLMG", 220, "H220.wav", 0, 10, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.table << " " << c.id);
    // Any name other than GRAS or HEXW falls to HOLMG.
    const s_data* table = std::strcmp(c.table, "GRAS") == 0   ? GrasSoundTable()
                          : std::strcmp(c.table, "HEXW") == 0 ? HexwSoundTable()
                                                              : HolmgSoundTable();
    const s_data* d = find(table, c.id);
    // A fatal failure ends the test here, so d is never null below.
    ASSERT_NE(d, nullptr);
    // A null file means a fileless or sound-id record. Both have a null name, and the id field
    // holds the sound id or 0.
    if (c.file) {
      EXPECT_STREQ(d->file.name, c.file);
    } else {
      EXPECT_EQ(d->file.name, nullptr);
      EXPECT_EQ(d->file.id, c.soundId);
    }
    EXPECT_EQ(d->action, c.action);
    EXPECT_EQ(d->argument, c.argument);
    EXPECT_EQ(d->priority, c.priority);
  }
  // Ids without a record: they fall back to record 255 in the player.
  for (int id : {3, 11, 92, 98}) EXPECT_EQ(find(GrasSoundTable(), id), nullptr) << id;
  // HEXW has records for 23 and for 25 to 30, but none for 24.
  EXPECT_EQ(find(HexwSoundTable(), 24), nullptr);
  // HOLMG's ranges jump from 91 to 93.
  EXPECT_EQ(find(HolmgSoundTable(), 92), nullptr);
  // HOLMG's last numbered range ends at 220, so 221 has no record.
  EXPECT_EQ(find(HolmgSoundTable(), 221), nullptr);
}

}  // namespace
