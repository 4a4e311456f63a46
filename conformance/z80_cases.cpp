// z80-cases [FOLDER]: runs every per-instruction case file of FOLDER (default:
// the project's own copy, conformance/z80; plain .json or gzip-compressed
// .json.gz) on the main processor, one instruction per case,
// and compares registers, memory and port writes under the mask and exclusion
// table of z80_case_table.cpp. Prints the failing cases per file and a last
// line "N passed, N failed, N skipped"; exits non-zero when a case fails or
// the folder holds no case file.
#include "casefile.h"
#include "z80.h"
#include "z80_case_table.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

// At most this many failing cases per file get a detail line; the printed count still includes all
// of them.
constexpr int kDetailsPerFile = 3;

// The 64 KiB address space the interpreter runs on is shared by every case; only the cells a case
// touched are cleared before the next case.
u8 memory[0x10000];
// writtenAddresses collects each address the instruction wrote, portReads holds the case's input
// values consumed in order through nextPortRead, and portWrites records each output as a port and
// value pair.
std::vector<u16> writtenAddresses;
std::vector<u8> portReads;
size_t nextPortRead;
std::vector<std::pair<u16, u8>> portWrites;

// Every write of the case board is a palette-window write (window = all of
// memory), which records the address.
void recordWrite(u16 address, u8) { writtenAddresses.push_back(address); }
// Serves the case's input values in order; once they run out, every further read yields 0xFF.
u8 portIn(u8) { return nextPortRead < portReads.size() ? portReads[nextPortRead++] : 0xFF; }
void portOut(u8 port, u8 value) { portWrites.emplace_back(port, value); }

// The combined effect of the rows that apply to one case: fields are ORed together and the masks
// ANDed, so the narrowest mask wins. The defaults compare everything.
struct Rules {
    std::uint32_t fields = 0;
    std::uint8_t flagMask = 0xFF;
    std::uint8_t rMask = 0xFF;
};

using simdjson::dom::array;
using simdjson::dom::element;

// A missing or non-integer member clears ok and yields 0, so a caller can read many members and
// check ok once.
long long member(element object, const char* key, bool& ok) {
    long long value = 0;
    if (!casefile::integer(object, key, value)) ok = false;
    return value;
}

// The array member `key` of `object`; false when it is missing or not an array.
bool arrayMember(element object, const char* key, array& out) {
    return object[key].get_array().get(out) == simdjson::SUCCESS;
}

// An [a, b] pair of integers.
bool integerPair(element pair, long long& a, long long& b) {
    array items;
    if (pair.get_array().get(items) != simdjson::SUCCESS || items.size() != 2) return false;
    auto it = items.begin();
    if (!casefile::integer(*it, a)) return false;
    ++it;
    return casefile::integer(*it, b);
}

// Runs one case line. setUp loads registers, memory and ports from "initial", rulesFor folds in
// the applicable rows, StepZ80 executes one instruction, and compare checks the result against
// "final". Read errors go to the caller's string held by reference.
class CaseRun {
public:
    CaseRun(element c, std::string& error) : case_(c), error_(error) {}

    // Runs the case; returns false with `error` set when the case cannot be read.
    bool run(const std::vector<const CaseExclusion*>& rows, std::string& mismatch) {
        element initial, final;
        if (case_["initial"].get(initial) != simdjson::SUCCESS || case_["final"].get(final) != simdjson::SUCCESS ||
            !initial.is_object() || !final.is_object())
            return readError("no initial or final state");
        // setUp runs even for a case that ends up skipped, so touched_ already lists this case's
        // RAM and the next setUp clears it.
        if (!setUp(initial)) return false;
        rules_ = rulesFor(rows, initial, final);
        if (rules_.fields & kFieldSkip) {
            skipped_ = true;
            return true;
        }
        StepZ80();
        // Written addresses are added to touched_ so the next case zeroes them too, not only the
        // addresses this case loaded.
        touched_.insert(touched_.end(), writtenAddresses.begin(), writtenAddresses.end());
        return compare(final, mismatch);
    }
    bool skipped() const { return skipped_; }

private:
    bool readError(const char* why) {
        error_ = why;
        return false;
    }

    bool setUp(element s) {
        bool ok = true;
        // Zeroing only the previously touched cells keeps memory zero outside what the current
        // case loads, without clearing 64 KiB for each case.
        for (u16 a : touched_) memory[a] = 0;
        touched_.clear();
        Z80State& z = mainZ80;
        z = Z80State{};
        z.regA = u8(member(s, "a", ok));
        z.regF = u8(member(s, "f", ok));
        z.regB = u8(member(s, "b", ok));
        z.regC = u8(member(s, "c", ok));
        z.regD = u8(member(s, "d", ok));
        z.regE = u8(member(s, "e", ok));
        // Both reads share ok, so a missing h or l still fails the setup.
        z.regHL = u16(member(s, "h", ok) << 8 | member(s, "l", ok));
        z.regI = u8(member(s, "i", ok));
        // Only bit 7 of R is loaded, the one bit the every-case R row leaves compared.
        z.regR = u8(member(s, "r", ok) & 0x80);
        z.regIX = u16(member(s, "ix", ok));
        z.regIY = u16(member(s, "iy", ok));
        z.regSP = u16(member(s, "sp", ok));
        z.regPC = u16(member(s, "pc", ok));
        long long af = member(s, "af_", ok);
        z.regAp = u8(af >> 8);
        SplitAlternateF(z, u8(af));
        long long bc = member(s, "bc_", ok), de = member(s, "de_", ok);
        z.regBp = u8(bc >> 8);
        z.regCp = u8(bc);
        z.regDp = u8(de >> 8);
        z.regEp = u8(de);
        z.regHLp = u16(member(s, "hl_", ok));
        // One status bit stands for interrupts enabled; the case's iff2 is not loaded.
        EmulatorZ80SysStat = member(s, "iff1", ok) ? 1 : 0;
        if (!ok) return readError("missing register in the initial state");
        if (!loadMemory(s)) return false;

        portReads.clear();
        nextPortRead = 0;
        portWrites.clear();
        expectedWrites_.clear();
        element ports;
        // The ports list is optional. Each entry is [port, value, direction]: "r" entries become
        // the input queue in order, and any other direction is an expected write that comparePorts
        // checks in order.
        if (case_["ports"].get(ports) == simdjson::SUCCESS) {
            array list;
            if (ports.get_array().get(list) != simdjson::SUCCESS) return readError("bad ports list");
            for (element p : list) {
                array entry;
                long long port = 0, value = 0;
                std::string_view direction;
                if (p.get_array().get(entry) != simdjson::SUCCESS || entry.size() != 3 ||
                    !casefile::integer(entry.at(0).value_unsafe(), port) ||
                    !casefile::integer(entry.at(1).value_unsafe(), value) ||
                    entry.at(2).get_string().get(direction) != simdjson::SUCCESS)
                    return readError("bad port entry");
                if (direction == "r") portReads.push_back(u8(value));
                else expectedWrites_.emplace_back(u16(port), u8(value));
            }
        }
        // Cleared here so writes left from the previous case are not compared against this one.
        writtenAddresses.clear();
        return true;
    }

    bool loadMemory(element s) {
        array ram;
        if (!arrayMember(s, "ram", ram)) return readError("no ram list");
        for (element cell : ram) {
            long long address = 0, value = 0;
            // Addresses outside 0..0xFFFF are rejected before indexing memory; the value is
            // truncated to 8 bits.
            if (!integerPair(cell, address, value) || address < 0 || address > 0xFFFF)
                return readError("bad ram entry");
            u16 a = u16(address);
            memory[a] = u8(value);
            touched_.push_back(a);
        }
        return true;
    }

    // Conditional rows apply only when their condition holds. With final b=0 and c=0, for example,
    // the LDIR/LDDR row is left out, so H, N and P/V are compared.
    Rules rulesFor(const std::vector<const CaseExclusion*>& rows, element initial, element final) {
        Rules r;
        bool ok = true;
        bool iffDiffer = member(initial, "iff1", ok) != member(initial, "iff2", ok);
        bool countNotZero = member(final, "b", ok) != 0 || member(final, "c", ok) != 0;
        for (const CaseExclusion* row : rows) {
            if (row->when == CaseCondition::InterruptFlagsDiffer && !iffDiffer) continue;
            if (row->when == CaseCondition::CountNotZero && !countNotZero) continue;
            r.fields |= row->fields;
            r.flagMask &= row->flagMask;
            r.rMask &= row->rMask;
        }
        return r;
    }

    void check(std::string& mismatch, std::uint32_t field, const char* name, long long expected, long long got,
               long long mask = 0xFFFF) {
        // Only the first mismatch is kept, since later checks return once it is set. The default
        // mask 0xFFFF compares 16-bit values in full and 8-bit registers in all 8 bits.
        if ((rules_.fields & field) || (expected & mask) == (got & mask) || !mismatch.empty()) return;
        char text[96];
        std::snprintf(text, sizeof text, "%s expected 0x%llX got 0x%llX", name, expected & mask, got & mask);
        mismatch = text;
    }

    bool compare(element s, std::string& mismatch) {
        bool ok = true;
        const Z80State& z = mainZ80;
        auto want = [&](const char* key) { return member(s, key, ok); };
        check(mismatch, kFieldA, "a", want("a"), z.regA);
        check(mismatch, kFieldF, "f", want("f"), z.regF, rules_.flagMask);
        check(mismatch, kFieldB, "b", want("b"), z.regB);
        check(mismatch, kFieldC, "c", want("c"), z.regC);
        check(mismatch, kFieldD, "d", want("d"), z.regD);
        check(mismatch, kFieldE, "e", want("e"), z.regE);
        check(mismatch, kFieldH, "h", want("h"), z.regHL >> 8);
        check(mismatch, kFieldL, "l", want("l"), z.regHL & 0xFF);
        check(mismatch, kFieldI, "i", want("i"), z.regI);
        // R has no field bit and is always compared, but through rMask, which the every-case row
        // narrows to 0x80.
        check(mismatch, 0, "r", want("r"), z.regR, rules_.rMask);
        check(mismatch, kFieldIX, "ix", want("ix"), z.regIX);
        check(mismatch, kFieldIY, "iy", want("iy"), z.regIY);
        check(mismatch, kFieldSP, "sp", want("sp"), z.regSP);
        check(mismatch, kFieldPC, "pc", want("pc"), z.regPC);
        // F' is compared under the same flag mask as F while A' stays fully compared; with
        // flagMask 0xD7 the mask is 0xFFD7.
        check(mismatch, kFieldAFp, "af_", want("af_"), z.regAp << 8 | ComposeAlternateF(z),
              0xFF00 | rules_.flagMask);
        check(mismatch, kFieldBCp, "bc_", want("bc_"), z.regBp << 8 | z.regCp);
        check(mismatch, kFieldDEp, "de_", want("de_"), z.regDp << 8 | z.regEp);
        check(mismatch, kFieldHLp, "hl_", want("hl_"), z.regHLp);
        check(mismatch, kFieldIFF1, "iff1", want("iff1"), EmulatorZ80SysStat & 1);
        // A missing final register makes the case unreadable rather than a mismatch.
        if (!ok) return readError("missing register in the final state");
        // RAM and ports are left out entirely when a row drops them, as the HALT row does for RAM.
        if (!(rules_.fields & kFieldRAM)) compareMemory(s, mismatch);
        if (!(rules_.fields & kFieldPorts)) comparePorts(mismatch);
        return true;
    }

    // Compares every listed final cell, then requires each written address to appear in that list.
    // A write to an unlisted address is a mismatch even when the value written is 0.
    void compareMemory(element s, std::string& mismatch) {
        array ram;
        if (!arrayMember(s, "ram", ram)) {
            readError("no final ram list");
            return;
        }
        std::vector<u16> listed;
        for (element cell : ram) {
            long long address = 0, value = 0;
            // A malformed final cell is skipped rather than reported.
            if (!integerPair(cell, address, value)) continue;
            u16 a = u16(address);
            listed.push_back(a);
            // With kFieldPushedF, the cell at the final SP holds the F byte stored by PUSH AF, so
            // it is compared under the flag mask; every other cell compares all 8 bits.
            bool pushedF = (rules_.fields & kFieldPushedF) && a == mainZ80.regSP;
            check(mismatch, 0, ("ram[" + std::to_string(a) + "]").c_str(), value, memory[a],
                  pushedF ? rules_.flagMask : 0xFF);
        }
        for (u16 a : writtenAddresses) {
            if (std::find(listed.begin(), listed.end(), a) == listed.end() && mismatch.empty())
                mismatch = "unexpected write at " + std::to_string(a);
        }
    }

    void comparePorts(std::string& mismatch) {
        if (!mismatch.empty()) return;
        // The count is compared first and reported before any value; the writes are then compared
        // pairwise in order.
        if (portWrites.size() != expectedWrites_.size()) {
            mismatch = std::to_string(portWrites.size()) + " port writes, expected " +
                       std::to_string(expectedWrites_.size());
            return;
        }
        // With kFieldPortHigh only the low byte of the port address is compared, so 0x12FE and
        // 0x34FE both compare as 0xFE.
        u16 portMask = (rules_.fields & kFieldPortHigh) ? 0x00FF : 0xFFFF;
        for (size_t i = 0; i < portWrites.size(); ++i) {
            check(mismatch, 0, "port", expectedWrites_[i].first & portMask, portWrites[i].first & portMask);
            check(mismatch, 0, "port value", expectedWrites_[i].second, portWrites[i].second);
        }
    }

    element case_;
    std::string& error_;
    Rules rules_;
    bool skipped_ = false;
    std::vector<std::pair<u16, u8>> expectedWrites_;
    // Static so the addresses of one case carry over into the next CaseRun, whose setUp zeroes
    // them.
    static std::vector<u16> touched_;
};

std::vector<u16> CaseRun::touched_;

struct Totals {
    long long passed = 0, failed = 0, skipped = 0;
};

// Collects the covering rows once per file. An unreadable row prints its index and stops, and
// runFile counts that as one failure.
bool rowsFor(const std::string& stem, std::vector<const CaseExclusion*>& rows) {
    rows.clear();
    for (size_t i = 0; i < kCaseExclusionCount; ++i) {
        std::string error;
        bool covers = exclusionCovers(kCaseExclusions[i], stem, error);
        if (!error.empty()) {
            std::fprintf(stderr, "z80-cases: table row %zu: %s\n", i, error.c_str());
            return false;
        }
        if (covers) rows.push_back(&kCaseExclusions[i]);
    }
    return true;
}

// Each case line counts once as passed, skipped or failed; a line whose name cannot be read is
// named by its line number. A reader error after the last line adds one more failure.
void runFile(const std::filesystem::path& path, Totals& totals) {
    std::string stem = casefile::caseFileStem(path);
    std::vector<const CaseExclusion*> rows;
    if (!rowsFor(stem, rows)) {
        ++totals.failed;
        return;
    }
    const std::string fileName = path.filename().string();
    casefile::CaseReader in(path);
    if (!in.opened()) {
        std::printf("%s: cannot open\n", fileName.c_str());
        ++totals.failed;
        return;
    }
    std::string failures;
    int failedHere = 0;
    casefile::CaseLine line;
    while (in.next(line)) {
        std::string error = line.error, mismatch;
        bool ok = error.empty();
        std::string_view name;
        std::string caseName = ok && line.value["name"].get_string().get(name) == simdjson::SUCCESS
                                   ? std::string(name)
                                   : "line " + std::to_string(line.number);
        CaseRun run(line.value, error);
        if (ok) ok = run.run(rows, mismatch);
        // Skipping is tested before the mismatch, because a skipped case never ran and its
        // mismatch is empty.
        if (ok && run.skipped()) {
            ++totals.skipped;
            continue;
        }
        if (!ok) mismatch = "unreadable case: " + error;
        if (mismatch.empty()) {
            ++totals.passed;
            continue;
        }
        ++totals.failed;
        if (failedHere++ < kDetailsPerFile) failures += "\n  " + caseName + ": " + mismatch;
    }
    if (!in.readError().empty()) {
        ++totals.failed;
        if (failedHere++ < kDetailsPerFile) failures += "\n  " + in.readError();
    }
    if (failedHere) std::printf("%s: %d failed%s\n", fileName.c_str(), failedHere, failures.c_str());
}

// Parts of a case the interpreter has no counterpart for; each must be left
// out by a row that applies to every file, so the table says why.
bool unmodelledFieldsHaveRows() {
    // These fields have no counterpart in the interpreter, so unconditional rows with prefix "*"
    // must drop them; otherwise main stops with exit code 2 before reading any case.
    constexpr std::uint32_t unmodelled = kFieldWZ | kFieldP | kFieldQ | kFieldIFF2 | kFieldIM | kFieldEI;
    std::uint32_t excluded = 0;
    for (size_t i = 0; i < kCaseExclusionCount; ++i)
        if (std::string_view(kCaseExclusions[i].prefixes) == "*" &&
            kCaseExclusions[i].when == CaseCondition::Always)
            excluded |= kCaseExclusions[i].fields;
    if ((excluded & unmodelled) == unmodelled) return true;
    std::fprintf(stderr, "z80-cases: fields 0x%X are not modelled and have no row\n",
                 unsigned(unmodelled & ~excluded));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "z80-cases: usage: z80-cases [FOLDER]\n");
        return 2;
    }
    if (!unmodelledFieldsHaveRows()) return 2;
    const std::filesystem::path folder = argc == 2 ? argv[1] : TAK_TESTDATA "/z80";
    const std::vector<std::filesystem::path> files = casefile::listCaseFiles(folder);
    if (files.empty()) {
        std::fprintf(stderr, "z80-cases: no case files in %s\n", folder.c_str());
        return 1;
    }

    // Connects the interpreter to the case board: this memory as main memory, no ROM boundary, and
    // the port hooks feeding the case queues. PowerUpZ80 runs after the hooks are set.
    ResetZ80Interpreter();
    z80MainMemory = memory;
    ROMBoundary = 0;
    ColourBase = 0;
    ColourSize = 0;  // every address is in the window: the write recorder sees all writes
    z80PaletteWrite = recordWrite;
    z80PortIn = portIn;
    z80PortOut = portOut;
    PowerUpZ80();

    Totals totals;
    for (const auto& path : files) runFile(path, totals);
    std::printf("%lld passed, %lld failed, %lld skipped\n", totals.passed, totals.failed, totals.skipped);
    // Exits with 1 when any case, row or file failed; usage and table errors have already returned
    // 2.
    return totals.failed ? 1 : 0;
}
