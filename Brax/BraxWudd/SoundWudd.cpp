/*
 * Builds WUDDLE's sample table at compile time from lists of ids grouped by action, and Init hands
 * it to Sound65. The records go in a fixed order: stop-all, two priority records, then the
 * play-once, loop, stream, music, kill and fade groups, then a record with id 255 and a
 * terminating record with id -1 and no file. The table size is checked at compile time against the
 * 145 records that DATA declares.
 */
#include "SoundWudd.h"

#include <iterator>

#include "SampleNames.h"

namespace {

using enum SoundWudd::Action;

constexpr NumberedSampleNames<156> kNames;

// Ids played by one action, as ranges (first, last).
struct Span {
  int first, last;
};
// Each span is inclusive at both ends, so {10, 13} gives four ids.
constexpr Span kPlayOnceIds[] = {{4, 4},   {10, 13}, {17, 17}, {19, 31}, {33, 41},  {45, 47},   {50, 50},
                                 {53, 53}, {56, 60}, {67, 67}, {70, 73}, {76, 76},  {79, 89},   {92, 108},
                                 {133, 133}, {141, 154}};
constexpr int kLoopIds[] = {43, 54, 61, 65, 68, 74, 77, 90, 109, 112, 131};
constexpr int kStreamIds[] = {49, 52};
constexpr Span kMusicIds[] = {{111, 111}, {113, 128}, {134, 134}, {136, 139}};
// {id, the id it acts on}
constexpr Span kKills[] = {{32, 31}, {48, 46}, {55, 54}, {64, 61}, {66, 65},
                           {69, 68}, {75, 74}, {78, 77}, {91, 90}};
constexpr Span kFades[] = {{16, 13},  {42, 41},   {44, 43},   {51, 52},  {110, 109},
                           {129, 128}, {132, 131}, {135, 134}, {140, 136}};

// Counts the ids of inclusive spans: {19, 31} alone counts 13.
template <size_t N>
constexpr int spanCount(const Span (&spans)[N]) {
  int n = 0;
  for (const Span& s : spans) n += s.last - s.first + 1;
  return n;
}

// Three leading records, each group's ids, and two closing records: 3 + 87 + 11 + 2 + 22 + 9 + 9 +
// 2 = 145.
constexpr int kRecords = 3 + spanCount(kPlayOnceIds) + int(std::size(kLoopIds)) + int(std::size(kStreamIds)) +
                         spanCount(kMusicIds) + int(std::size(kKills)) + int(std::size(kFades)) + 2;
// Fails the build if the id lists and the declared size of DATA stop agreeing.
static_assert(kRecords == 145);

constexpr std::array<s_data, kRecords> makeTable() {
  std::array<s_data, kRecords> table{};
  size_t n = 0;
  // Records are filled in call order, so the order of the add calls below is the order in the
  // table; the fifth field is always 0.
  auto add = [&](int id, const char* file, int32_t action, int32_t argument) {
    table[n++] = s_data{id, file, action, argument, 0};
  };
  add(0, kNames.plain[0], kStopAll, 0);
  add(1, kNames.plain[1], kPriority, 60);
  add(2, kNames.plain[2], kPriority, 0);
  for (const Span& s : kPlayOnceIds)
    for (int id = s.first; id <= s.last; ++id) add(id, kNames.plain[id], kPlayOnce, 0);
  // Looped ids take their file name from the looped list rather than the plain one.
  for (int id : kLoopIds) add(id, kNames.looped[id], kLoop, 0);
  for (int id : kStreamIds) add(id, kNames.plain[id], kStream, 0);
  for (const Span& s : kMusicIds)
    for (int id = s.first; id <= s.last; ++id) add(id, kNames.plain[id], kMusicOnce, 0);
  // A kill or fade record is listed under its own id, and its argument is the id it acts on.
  for (const Span& k : kKills) add(k.first, kNames.plain[k.first], kKill, k.last);
  for (const Span& f : kFades) add(f.first, kNames.plain[f.first], kFade, f.last);
  add(255, "NOT_a_file", 0, 0);
  // The -1 id with a null file ends the table.
  add(-1, nullptr, 0, 0);
  return table;
}

}  // namespace

const std::array<s_data, 145> SoundWudd::DATA = makeTable();

// Sound65 receives a pointer to the first record and relies on the -1 record to find the end.
void SoundWudd::Init() { Sound65::Init(DATA.data()); }

const char* SoundWudd::PathName() { return "..\\..\\..\\..\\Sound\\Wuddle\\"; }
