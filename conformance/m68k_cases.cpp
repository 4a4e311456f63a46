// m68k-cases [FOLDER]: runs the public per-instruction 68000 cases (default:
// the project's own copy, conformance/m68000; plain .json or gzip-compressed
// .json.gz) on the core
// (WUDDLE's 24-bit variant, which has no hooks) and compares registers, status
// register and memory under the mask-and-exclusion table. Cycle lengths are
// never compared: this core's costs differ from the chip's by design.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "casefile.h"
#include "generic68.h"
#include "m68k_exclusions.h"
#include "testboard68.h"

using namespace m68kcases;
namespace fs = std::filesystem;

namespace {

using simdjson::dom::array;
using simdjson::dom::element;

// Accepts only integers from 0 to 0xFFFFFFFF: -1 or 0x100000000 makes the whole state unreadable
// rather than being truncated into a register.
bool number(element v, uint32_t& out) {
  long long n = 0;
  if (!casefile::integer(v, n) || n < 0 || n > 0xFFFFFFFFLL) return false;
  out = uint32_t(n);
  return true;
}

// A missing key and a value that is not such an integer both return false, so every field read
// through this overload is mandatory.
bool number(element object, const char* key, uint32_t& out) {
  element v;
  return object[key].get(v) == simdjson::SUCCESS && number(v, out);
}

// A7 is not read: load and runCase rebuild it from usp or ssp according to the S bit. Prefetch
// must hold exactly two 16-bit words. RAM must be a list of [address, byte] pairs with 24-bit
// addresses and byte values. Any deviation rejects the whole state.
bool readState(element v, CpuState& s) {
  if (!v.is_object()) return false;
  static const char* kD[8] = {"d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7"};
  static const char* kA[7] = {"a0", "a1", "a2", "a3", "a4", "a5", "a6"};
  for (int i = 0; i < 8; ++i)
    if (!number(v, kD[i], s.d[i])) return false;
  for (int i = 0; i < 7; ++i)
    if (!number(v, kA[i], s.a[i])) return false;
  if (!number(v, "usp", s.usp) || !number(v, "ssp", s.ssp) || !number(v, "sr", s.sr) || !number(v, "pc", s.pc))
    return false;
  array pf;
  if (v["prefetch"].get_array().get(pf) != simdjson::SUCCESS || pf.size() != 2) return false;
  // The size check above keeps this index at 0 or 1.
  int i = 0;
  for (element word : pf) {
    uint32_t w;
    if (!number(word, w) || w > 0xFFFF) return false;
    s.prefetch[i++] = uint16_t(w);
  }
  array ram;
  if (v["ram"].get_array().get(ram) != simdjson::SUCCESS) return false;
  for (element e : ram) {
    array pair;
    uint32_t a, b;
    if (e.get_array().get(pair) != simdjson::SUCCESS || pair.size() != 2 ||
        !number(pair.at(0).value_unsafe(), a) || !number(pair.at(1).value_unsafe(), b) || a > 0xFFFFFF || b > 0xFF)
      return false;
    s.ram.push_back({a, uint8_t(b)});
  }
  return true;
}

// Reads one parsed case line; on failure `why` says what is wrong with it.
bool readCase(const casefile::CaseLine& line, const std::string& family, Case& c, std::string& why) {
  // Errors the reader found while parsing the line (for example bad JSON) are passed on as the
  // reason.
  if (!line.error.empty()) {
    why = line.error;
    return false;
  }
  std::string_view name;
  if (line.value["name"].get_string().get(name) != simdjson::SUCCESS) {
    why = "no case name";
    return false;
  }
  c.family = family;
  c.name = std::string(name);
  element initial, final;
  if (line.value["initial"].get(initial) != simdjson::SUCCESS || line.value["final"].get(final) != simdjson::SUCCESS ||
      !readState(initial, c.initial) || !readState(final, c.final)) {
    why = "bad initial or final state";
    return false;
  }
  bool addressError = false;
  // The flag is optional: absent or not a boolean counts as false.
  c.addressError = line.value["address_error"].get_bool().get(addressError) == simdjson::SUCCESS && addressError;
  // The first prefetch word is the instruction the core executes. It selects the handler checked
  // in main and the opcode fields read by the exclusion rows.
  c.opcode = c.initial.prefetch[0];
  return true;
}

// The mask wraps addresses into the 24-bit space: with pc 2, pc - 4 becomes 0xFFFFFE instead of
// indexing past the image.
void poke(uint32_t a, uint8_t b) { generic68::prog_space[a & 0xFFFFFF] = b; }

// Loads the initial state: A7 is the stack pointer of the mode the SR selects.
void load(const CpuState& s) {
  for (int i = 0; i < 8; ++i) generic68::reg68[i] = s.d[i];
  for (int i = 0; i < 7; ++i) generic68::reg68[8 + i] = s.a[i];
  generic68::reg68[15] = (s.sr & 0x2000) ? s.ssp : s.usp;
  generic68::USP = s.usp;
  std::fill(std::begin(generic68::pending), std::end(generic68::pending), 0u);
  generic68::loadSR(s.sr);
  // The case's pc points past the two prefetched words, so execution starts 4 bytes earlier. With
  // pc 0x1004, MPC is 0x1000 and the opcode bytes go to 0x1000-0x1001, high byte first. The RAM
  // list is written after them, so a listed byte at those addresses wins.
  generic68::MPC = s.pc - 4;
  poke(s.pc - 4, uint8_t(s.prefetch[0] >> 8));
  poke(s.pc - 3, uint8_t(s.prefetch[0]));
  poke(s.pc - 2, uint8_t(s.prefetch[1] >> 8));
  poke(s.pc - 1, uint8_t(s.prefetch[1]));
  for (auto& [a, b] : s.ram) poke(a, b);
}

std::string hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", v);
  return buf;
}

// Runs one case; returns the differences (empty when it passes).
std::string runCase(const Case& c, const Deviation& dev) {
  load(c.initial);
  // Only the writes made by this case's instruction may be checked against the expected bytes.
  testboard68::writes.clear();
  generic68::clocks = 0;  // one instruction, then clockdown ends the frame
  generic68::ongo();

  std::ostringstream diff;
  auto check = [&](const char* what, uint32_t got, uint32_t want) {
    if (got != want) diff << " " << what << " " << hex(got) << " want " << hex(want);
  };
  const CpuState& f = c.final;
  const uint32_t ign = dev.ignoreRegisters;
  static const char* kD[8] = {"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7"};
  static const char* kA[7] = {"A0", "A1", "A2", "A3", "A4", "A5", "A6"};
  // Each register has its own ignore bit, kRegD0 << i for Dn and kRegA0 << i for An, set by the
  // exclusion rows.
  for (int i = 0; i < 8; ++i)
    if (!(ign & (kRegD0 << i))) check(kD[i], generic68::reg68[i], f.d[i]);
  for (int i = 0; i < 7; ++i)
    if (!(ign & (kRegA0 << i))) check(kA[i], generic68::reg68[8 + i], f.a[i]);
  // In the final mode A7 is the active stack pointer. USP is checked separately only in supervisor
  // mode, where A7 holds SSP instead.
  const bool supervisor = f.sr & 0x2000;
  if (!(ign & kRegA7)) check("A7", generic68::reg68[15], supervisor ? f.ssp : f.usp);
  if (supervisor && !(ign & kRegUsp)) check("USP", generic68::USP, f.usp);
  // Compared with the same 4-byte offset load applied, so a 2-byte instruction ending at pc 0x1006
  // must leave MPC at 0x1002.
  if (!(ign & kRegPc)) check("PC", generic68::MPC, f.pc - 4);
  // Masked bits are cleared on both sides: ignoreSr 4 (Z) gives mask 0xFFFB.
  const uint32_t srMask = 0xFFFF & ~dev.ignoreSr;
  check("SR", generic68::assembleSR() & srMask, f.sr & srMask);

  // Memory: every byte of the final list, and no write outside the listed bytes.
  std::map<uint32_t, uint8_t> expected;
  // Final bytes override initial ones. Initial addresses stay in the map, so rewriting a listed
  // byte is not a stray write. The prefetch bytes are not listed, so a write there is reported.
  for (auto& [a, b] : c.initial.ram) expected[a] = b;
  for (auto& [a, b] : f.ram) expected[a] = b;
  if (!dev.ignoreMemory) {
    // These addresses need no mask: readState rejected any above 0xFFFFFF.
    for (auto& [a, b] : f.ram)
      if (generic68::prog_space[a] != b)
        diff << " mem[" << hex(a).substr(2) << "] " << int(generic68::prog_space[a]) << " want " << int(b);
    for (const testboard68::Write& w : testboard68::writes)
      for (int i = 0; i < w.size; ++i) {
        const uint32_t a = (w.address + i) & 0xFFFFFF;
        if (!expected.count(a)) diff << " stray write at " << hex(a).substr(2);
      }
  }
  // Leave the image clean for the next case.
  for (auto& [a, b] : expected) generic68::prog_space[a] = 0;
  // Written bytes are cleared too, so a stray write cannot leak into a later case's memory check.
  for (const testboard68::Write& w : testboard68::writes)
    for (int i = 0; i < w.size; ++i) generic68::prog_space[(w.address + i) & 0xFFFFFF] = 0;
  // These are the four bytes load poked at pc - 4 to pc - 1.
  for (int i = 4; i >= 1; --i) generic68::prog_space[(c.initial.pc - i) & 0xFFFFFF] = 0;
  return diff.str();
}

}  // namespace

// Exit codes: 2 when no case files are found, 1 on any failure or malformed case, 0 otherwise.
int main(int argc, char** argv) {
  // m68k-cases [-v] [FOLDER]: -v also lists every skipped case.
  bool verbose = false;
  std::string folder = TAK_TESTDATA "/m68000";
  // -v may appear anywhere; if several folders are given, the last one is used.
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "-v") verbose = true;
    else folder = argv[i];
  }
  const std::vector<fs::path> files = casefile::listCaseFiles(folder);
  if (files.empty()) {
    std::printf("m68k-cases: no case files in %s\n", folder.c_str());
    return 2;
  }

  generic68::powerOn(Program68::Wuddle);
  testboard68::reset();
  testboard68::settings.sliceCycles = 0;

  int passed = 0, failed = 0, skipped = 0, malformed = 0;
  std::map<std::string, int> skips, masks;
  for (const fs::path& file : files) {
    // The file stem is the family name that the exclusion rows match by prefix.
    const std::string family = casefile::caseFileStem(file);
    const std::string fileName = file.filename().string();
    casefile::CaseReader in(file);
    casefile::CaseLine line;
    while (in.next(line)) {
      Case c;
      std::string why;
      // A bad line is counted and reported, and reading continues with the next line.
      if (!readCase(line, family, c, why)) {
        std::printf("m68k-cases: malformed case at %s line %d: %s\n", fileName.c_str(), line.number, why.c_str());
        ++malformed;
        continue;
      }
      // Opcodes with no handler are routed to the unregistered-opcode row and skipped instead of
      // run.
      const bool registered = generic68::em_optable[c.opcode] != generic68::nothing;
      const Deviation dev = deviationFor(c, registered);
      if (dev.skip) {
        ++skipped;
        ++skips[dev.skip];
        if (verbose) std::printf("skip %s: %s (%s)\n", family.c_str(), c.name.c_str(), dev.skip);
        continue;
      }
      // Every row that applied is counted. For a skipped case only the skipping row is tallied (in
      // skips), because the loop continued before this point.
      for (const char* row : dev.rows) ++masks[row];
      const std::string diff = runCase(c, dev);
      if (diff.empty()) {
        ++passed;
      } else {
        ++failed;
        std::printf("FAIL %s: %s [%s]:%s\n", family.c_str(), c.name.c_str(), generic68::em_opnames[c.opcode],
                    diff.c_str());
      }
    }
    // A read error adds one malformed count for the file, after its readable lines have run.
    if (!in.readError().empty()) {
      std::printf("m68k-cases: %s: %s\n", fileName.c_str(), in.readError().c_str());
      ++malformed;
    }
  }
  // Keys of skips and masks are row family names (d.skip and d.rows both hold them), so this
  // lookup finds each row's reason. Any other key gives "".
  auto reasonOf = [](const std::string& family) {
    for (const ExclusionRow& row : exclusionTable())
      if (family == row.family) return row.reason;
    return "";
  };
  for (auto& [row, n] : skips) std::printf("skipped %5d  %s: %s\n", n, row.c_str(), reasonOf(row));
  for (auto& [row, n] : masks) std::printf("masked  %5d  %s: %s\n", n, row.c_str(), reasonOf(row));
  if (malformed) std::printf("m68k-cases: %d malformed cases\n", malformed);
  // Malformed cases are added to the failed total here, matching the exit code.
  std::printf("%d passed, %d failed, %d skipped\n", passed, failed + malformed, skipped);
  return (failed || malformed) ? 1 : 0;
}
