/*
 * Expands compact row descriptions into the sound-record tables the sample players take. Each Row
 * covers ids first to last with one action, argument and priority, and gives its file as a name, a
 * prefix plus the three-digit id, a stem plus a letter, or a sound id. Expanded builds records in
 * row order, not id order, and adds an end record. Each accessor keeps its Expanded in a
 * function-local static, so expansion happens once and the returned pointers stay valid for the
 * rest of the program.
 */
#include "SampleTables.h"

#include <cstdio>
#include <memory>

namespace {

// One row of a table's description: records for the ids first to last.
struct Row {
  // kind selects how record() fills the file field; only kNumbered and kLettered write into the
  // per-record name buffer.
  enum Kind { kNoFile, kName, kNumbered, kLettered, kSoundId };
  int first, last;
  Kind kind;
  const char* text;  // the member (kName), the name before the id (kNumbered) or before the letter (kLettered)
  int soundId;       // kSoundId: the id the action uses, kept in the file field
  int action, argument, priority;
};

// Records without a file.
constexpr Row none(int first, int last, int action, int argument, int priority = 0) {
  // text stays null and soundId 0, since this kind has no file; priority defaults to 0.
  return {first, last, Row::kNoFile, nullptr, 0, action, argument, priority};
}
constexpr Row named(int id, const char* member, int action, int argument = 0, int priority = 0) {
  return {id, id, Row::kName, member, 0, action, argument, priority};
}
// Members named by the id in three digits: prefix + "nnn" + ".wav".
constexpr Row numbered(const char* prefix, int first, int last, int action, int argument = 0, int priority = 0) {
  // With prefix "GKSND" and id 24 the member is "GKSND024.wav"; an empty prefix gives "009.wav"
  // for id 9.
  return {first, last, Row::kNumbered, prefix, 0, action, argument, priority};
}
// Members stem + "a", "b", ... + ".wav" over consecutive ids.
constexpr Row lettered(const char* stem, int first, int last, int action, int argument = 0) {
  // The letter counts from first: stem "GKSND054" over 161 to 168 gives "GKSND054a.wav" to
  // "GKSND054h.wav". Priority is always 0.
  return {first, last, Row::kLettered, stem, 0, action, argument, 0};
}
// A sound id in the file field (group base, record to trigger, sound to kill).
constexpr Row withId(int id, int soundId, int action, int argument) {
  // Always a single id, with no name and priority 0.
  return {id, id, Row::kSoundId, nullptr, soundId, action, argument, 0};
}
// Every table lists this row last, so record 255 comes just before the end record.
constexpr Row kDefault = named(255, "NOT_a_file", 0);

constexpr const char* kGK = "GKSND";
// Records follow the row order, so ids need not ascend: 46, 158 and 47 come out in that order. Ids
// such as 3 to 11 have no row and so no record. Rows 0, 1 and 2 give one record each, making id 12
// the fourth record.
constexpr Row kGras[] = {
    none(0, 0, 27, 0), none(1, 1, 24, 60), none(2, 2, 24, 0),
    named(12, "S_12.wav", 14), none(13, 13, 18, 12), named(14, "S_14.wav", 14), none(15, 15, 18, 14),
    named(16, "S_16.wav", 14), none(17, 17, 18, 16), named(18, "S_18.wav", 14), none(19, 19, 18, 18),
    named(20, "S_20.wav", 14), none(21, 21, 18, 20), named(22, "S_22.wav", 14), none(23, 23, 18, 22),
    numbered(kGK, 24, 24, 19), none(25, 25, 20, 24), numbered(kGK, 26, 26, 19, 0, 61), none(27, 27, 20, 26),
    numbered(kGK, 28, 28, 19, 0, 61), none(29, 29, 20, 28), numbered(kGK, 30, 30, 19, 0, 61), none(31, 31, 20, 30),
    named(32, "S_ATTR.wav", 19, 0, 61), none(33, 33, 20, 32), named(34, "S_HSCR.wav", 19, 0, 61),
    none(35, 35, 20, 34), named(36, "S_INT.wav", 19), none(37, 37, 20, 36), named(38, "S_LEVS.wav", 19),
    none(39, 39, 20, 38), numbered(kGK, 40, 40, 5), none(41, 41, 15, 40), numbered(kGK, 42, 42, 3),
    none(43, 43, 15, 42), numbered(kGK, 44, 44, 3), none(45, 45, 15, 44),
    named(46, "GKSND046s.wav", 32, 158), named(158, "GKSND046l.wav", 5), withId(47, 158, 16, 46),
    numbered(kGK, 48, 53, 3), withId(54, 161, 34, 8), lettered("GKSND054", 161, 168, 4),
    numbered(kGK, 55, 59, 3), none(60, 60, 15, 59), numbered(kGK, 61, 63, 3),
    withId(64, 189, 34, 10), lettered("S_TBNK", 189, 198, 4), named(65, "S_WBNK.wav", 3),
    withId(66, 169, 34, 10), lettered("GKSND066", 169, 178, 4),
    withId(67, 179, 34, 10), lettered("GKSND067", 179, 188, 4), numbered(kGK, 68, 71, 3),
    named(72, "GKSND072s.wav", 32, 159), named(159, "GKSND072l.wav", 5), withId(73, 72, 16, 159),
    numbered(kGK, 74, 75, 3), numbered(kGK, 76, 76, 5), none(77, 77, 18, 76),
    numbered(kGK, 78, 78, 38, 0), numbered(kGK, 79, 79, 38, 1), numbered(kGK, 80, 88, 3),
    numbered(kGK, 89, 89, 13), numbered(kGK, 90, 90, 3), none(91, 91, 15, 90), none(99, 99, 18, 89),
    numbered(kGK, 100, 106, 3), none(107, 107, 39, 199), withId(199, 200, 40, 7),
    lettered("S_EFLR", 200, 207, 33, 199), withId(108, 200, 41, 7), numbered(kGK, 109, 110, 3),
    numbered(kGK, 111, 111, 11, 110), numbered(kGK, 112, 113, 3), none(114, 114, 36, 0), none(115, 115, 37, 0),
    numbered(kGK, 116, 116, 4, 0, 63), numbered(kGK, 117, 130, 3), numbered(kGK, 131, 132, 13),
    numbered(kGK, 133, 139, 3), numbered(kGK, 140, 140, 13), numbered(kGK, 141, 141, 11, 140),
    numbered(kGK, 142, 142, 13), none(143, 143, 15, 142), numbered(kGK, 144, 157, 10), kDefault,
};

// The empty prefix gives bare three-digit names. Id 34 is named "033.wav", so ids 33 and 34 share
// a member, and the row 25 to 30 yields six fileless records.
constexpr Row kHexw[] = {
    none(0, 0, 27, 0), none(1, 1, 24, 60), none(2, 2, 24, 0), numbered("", 9, 9, 19, 0, 5), none(10, 10, 18, 9),
    named(11, "011intro.wav", 36, 220, 5), named(12, "012intro.wav", 36, 221, 5),
    named(13, "013intro.wav", 36, 222, 5), none(14, 14, 35, 0), none(15, 15, 37, 0),
    numbered("", 16, 16, 19, 0, 53), none(17, 17, 18, 16), numbered("", 18, 18, 19, 0, 53), none(19, 19, 18, 18),
    numbered("", 20, 20, 19, 5, 0), none(21, 21, 18, 20), numbered("", 22, 22, 19, 0, 55), none(23, 23, 38, 0),
    none(25, 30, 38, 0), numbered("", 31, 31, 5), none(32, 32, 15, 31), numbered("", 33, 33, 3),
    named(34, "033.wav", 3), none(35, 35, 15, 34), numbered("", 36, 36, 39), none(37, 37, 39, 0),
    numbered("", 38, 38, 39), none(39, 39, 39, 0), numbered("", 40, 40, 39), none(41, 41, 39, 0),
    numbered("", 42, 44, 3), none(45, 45, 15, 44), numbered("", 46, 46, 3), none(47, 47, 15, 46),
    named(48, "48intro.wav", 40, 0), none(49, 49, 40, 1), none(50, 50, 40, 2), none(51, 51, 40, 3),
    named(52, "52dropoff.wav", 40, 4), none(53, 53, 40, 5), named(54, "54intro.wav", 40, 0),
    none(55, 55, 40, 1), none(56, 56, 40, 2), none(57, 57, 40, 3), named(58, "58dropoff.wav", 40, 4),
    none(59, 59, 40, 5), numbered("", 60, 70, 3), none(71, 71, 18, 70), numbered("", 72, 77, 3),
    none(78, 78, 15, 77), numbered("", 79, 80, 3), numbered("", 81, 81, 3, 0, 61), numbered("", 82, 82, 3, 0, 53),
    numbered("", 83, 86, 3), numbered("", 88, 88, 3, 0, 54), numbered("", 89, 91, 3, 0, 52),
    numbered("", 92, 92, 5), none(93, 93, 15, 92), none(94, 94, 24, 52), numbered("", 95, 144, 10),
    named(220, "011music.wav", 19), named(221, "012music.wav", 19), named(222, "013music.wav", 19),
    named(223, "020music.wav", 19), named(230, "idle.wav", 3), named(231, "eng01.wav", 3),
    named(232, "eng02.wav", 3), named(233, "eng03.wav", 3), named(234, "deng01.wav", 3),
    named(235, "deng02.wav", 3), named(236, "deng03.wav", 3), named(237, "higear.wav", 3), kDefault,
};

constexpr const char* kH = "H";
// Odd ids 49, 51 and 53 are listed before the even ids 48 to 54, and the records keep that order.
// The last numbered row alone gives 128 records, ids 93 to 220.
constexpr Row kHolmg[] = {
    none(0, 0, 27, 0), none(1, 1, 26, 0), none(2, 2, 25, 0), numbered(kH, 9, 34, 3), none(35, 37, 17, 34),
    numbered(kH, 38, 39, 3), none(40, 42, 17, 39), numbered(kH, 43, 43, 3), none(44, 46, 17, 43),
    numbered(kH, 47, 47, 5), none(49, 49, 17, 47), none(51, 51, 17, 47), none(53, 53, 17, 47),
    none(48, 48, 15, 47), none(50, 50, 15, 47), none(52, 52, 15, 47), none(54, 54, 15, 47),
    numbered(kH, 55, 55, 4, 0, 63), none(56, 58, 17, 55), numbered(kH, 59, 59, 3), none(60, 62, 17, 59),
    numbered(kH, 63, 65, 3), numbered(kH, 66, 66, 19, 0, 61), none(67, 67, 21, 0), numbered(kH, 68, 71, 19),
    none(72, 72, 21, 0), numbered(kH, 73, 80, 3), numbered(kH, 81, 91, 10), numbered(kH, 93, 220, 10), kDefault,
};

constexpr const char* kL = "L";
// Prefix "L" gives names such as "L008.wav"; id 69 uses its own member name instead.
constexpr Row kGleddo[] = {
    none(0, 0, 27, 0), none(1, 1, 26, 0), none(2, 2, 25, 0),
    numbered(kL, 8, 8, 19), none(9, 9, 20, 8), numbered(kL, 10, 10, 19), none(11, 11, 20, 10),
    numbered(kL, 12, 12, 19), none(13, 13, 20, 12), numbered(kL, 14, 14, 19), none(15, 15, 20, 14),
    numbered(kL, 16, 16, 19), none(17, 17, 20, 16), numbered(kL, 20, 20, 19), none(21, 21, 20, 20),
    numbered(kL, 22, 22, 19), none(23, 23, 20, 22), numbered(kL, 24, 24, 19), none(25, 25, 20, 24),
    numbered(kL, 26, 27, 19, 0, 62), numbered(kL, 28, 30, 19, 0, 61), numbered(kL, 31, 56, 3),
    numbered(kL, 57, 57, 5), none(58, 59, 15, 57), numbered(kL, 60, 63, 3), none(64, 64, 15, 63),
    numbered(kL, 65, 65, 4, 0, 63), numbered(kL, 66, 67, 3), none(68, 68, 15, 67), named(69, "L069df.wav", 3),
    none(70, 70, 15, 69), numbered(kL, 71, 71, 5), none(72, 72, 15, 71), numbered(kL, 73, 73, 5),
    none(74, 74, 15, 73), numbered(kL, 75, 75, 5), none(76, 76, 15, 75), numbered(kL, 77, 77, 5),
    none(78, 78, 15, 77), numbered(kL, 79, 79, 5), none(80, 80, 15, 79), numbered(kL, 81, 81, 5),
    none(82, 82, 15, 81), numbered(kL, 83, 83, 3), numbered(kL, 84, 88, 6), numbered(kL, 89, 89, 7),
    numbered(kL, 90, 96, 3), kDefault,
};

// A table expanded once from its rows; it lives for the whole program, so
// the records may point at its names.
class Expanded {
public:
  // Sixteen bytes hold the longest generated name here, such as "GKSND054a.wav" (13 characters and
  // the terminator); snprintf truncates anything longer.
  static constexpr int kNameBytes = 16;

  template <size_t N>
  explicit Expanded(const Row (&rows)[N]) {
    // One record per id of each row: a row 81 to 91 adds 11, and kDefault adds 1.
    int count = 0;
    for (const Row& row : rows) count += row.last - row.first + 1;
    // One more slot than there are records, for the end record. names gets one buffer per record,
    // used only by generated names.
    records = std::make_unique<s_data[]>(size_t(count) + 1);
    names = std::make_unique<char[][kNameBytes]>(size_t(count));
    int n = 0;
    for (const Row& row : rows)
      for (int id = row.first; id <= row.last; ++id, ++n) records[size_t(n)] = record(row, id, names[n]);
    // The id -1 end record is what SoundTableRecords stops at.
    records[size_t(n)] = {-1, nullptr, 0, 0, 0};
  }
  const s_data* table() const { return records.get(); }

private:
  static s_data record(const Row& row, int id, char* name) {
    // Left default-constructed for kNoFile; the tests expect such records to have a null name and
    // id 0.
    s_file file;
    switch (row.kind) {
      case Row::kNoFile: break;
      case Row::kName: file = row.text; break;
      // The file field carries a sound id instead of a name: GRAS id 47 holds 158.
      case Row::kSoundId: file = s_file(row.soundId); break;
      case Row::kNumbered:
        std::snprintf(name, kNameBytes, "%s%03d.wav", row.text, id);
        // Points into the Expanded's own name storage, which lives as long as the table.
        file = name;
        break;
      case Row::kLettered:
        std::snprintf(name, kNameBytes, "%s%c.wav", row.text, char('a' + id - row.first));
        file = name;
        break;
    }
    // Every id in a row gets the same action, argument and priority.
    return {id, file, row.action, row.argument, row.priority};
  }

  std::unique_ptr<s_data[]> records;
  // Fixed-size rows of kNameBytes, one per record, freed only with the Expanded.
  std::unique_ptr<char[][kNameBytes]> names;
};

}  // namespace

const s_data* GrasSoundTable() {
  // Built on the first call; later calls return the same pointer. A function-local static is
  // initialised once, even when first calls run at the same time.
  static const Expanded table(kGras);
  return table.table();
}

const s_data* HexwSoundTable() {
  static const Expanded table(kHexw);
  return table.table();
}

const s_data* GleddoSoundTable() {
  static const Expanded table(kGleddo);
  return table.table();
}

const s_data* HolmgSoundTable() {
  static const Expanded table(kHolmg);
  return table.table();
}

// Counts the records before id -1; a null table gives 0 without being read.
int SoundTableRecords(const s_data* table) {
  int n = 0;
  while (table && table[n].id != -1) ++n;
  return n;
}
