/*
 * Holds the mask and exclusion rows and decides whether a row covers a case file whose stem is a
 * space-separated byte list ending in the last opcode byte. exclusionCovers splits the stem at its
 * last space and matches the part before it against the row's '|'-separated prefixes, or lets any
 * stem through for "*". It then parses the final token as a hex byte and walks the row's
 * space-separated lastBytes tokens through tokenMatches. A token that cannot be read fills the
 * error string, and the walk stops there, so a malformed row is reported rather than read as no
 * match.
 */
#include "z80_case_table.h"

namespace {

// With these values as masks, every bit of F or R is compared; the runner ANDs the masks of all
// applying rows, so only a row with a narrower mask reduces the comparison.
constexpr std::uint8_t kAllFlags = 0xFF, kAllR = 0xFF;
// Bit positions in the F register, used to build flagMask values; a row lists the bits still
// compared, so ~(kS | kPV) drops S and P/V from the comparison and keeps the rest.
constexpr std::uint8_t kS = 0x80, kZ = 0x40, kH = 0x10, kPV = 0x04, kN = 0x02, kC = 0x01;
// The seven 8-bit main registers as one field set, used by the DD/FD CB row to drop all of them at
// once.
constexpr std::uint32_t kMainRegisters = kFieldA | kFieldB | kFieldC | kFieldD | kFieldE | kFieldH | kFieldL;

// Value of one hex digit in either letter case, or -1 for any other character so callers can
// reject the whole token.
int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// "4c" -> 0x4C; -1 when it is not two hex digits.
int parseHexByte(std::string_view s) {
    // The length must be exactly 2, so "4" or "04c" never parse as a byte, and the halves of a
    // range are checked the same way.
    if (s.size() != 2 || hexDigit(s[0]) < 0 || hexDigit(s[1]) < 0) return -1;
    return hexDigit(s[0]) * 16 + hexDigit(s[1]);
}

// One token of a lastBytes list against a byte.
bool tokenMatches(std::string_view token, int byte, std::string& error) {
    // Returns false both for a non-match and for an unreadable token; only a non-empty error tells
    // them apart, which exclusionCovers relies on.
    if (token == "*") return true;
    if (token.size() == 8) {  // bit pattern, most significant bit first
        for (int i = 0; i < 8; ++i) {
            char ch = token[i];
            // Character i tests bit 7-i: "01---110" against 0x46 (0100 0110) matches on bits 7, 6,
            // 2, 1 and 0, while 0x86 fails at bit 7.
            int bit = (byte >> (7 - i)) & 1;
            if (ch == '-') continue;
            // The character check comes after earlier bits are compared, so a bad character is
            // only reported when every bit before it matched.
            if (ch != '0' && ch != '1') {
                error = "bad bit pattern " + std::string(token);
                return false;
            }
            if (bit != ch - '0') return false;
        }
        return true;
    }
    // An inclusive "lo-hi" range: "40-7f" matches 0x40 and 0x7F but not 0x80. Eight-character
    // patterns are tested first, so the two forms do not overlap.
    if (token.size() == 5 && token[2] == '-') {
        int first = parseHexByte(token.substr(0, 2)), last = parseHexByte(token.substr(3, 2));
        if (first < 0 || last < 0) {
            error = "bad range " + std::string(token);
            return false;
        }
        return byte >= first && byte <= last;
    }
    // Anything else must be a single hex byte; a bad one sets error, and -1 never equals a byte in
    // 0..255, so the result is false.
    int value = parseHexByte(token);
    if (value < 0) error = "bad byte " + std::string(token);
    return value == byte;
}

}  // namespace

// clang-format off
const CaseExclusion kCaseExclusions[] = {
    // Every case.
    {"*", "*", kFieldWZ, kAllFlags, kAllR, CaseCondition::Always,
     "no MEMPTR: the hidden address latch is not modelled"},
    {"*", "*", kFieldP | kFieldQ, kAllFlags, kAllR, CaseCondition::Always,
     "no Q/P latches: F bits 5 and 3 never come from them"},
    {"*", "*", 0, static_cast<std::uint8_t>(~0x28), kAllR, CaseCondition::Always,
     "F bits 5 and 3 are always 0 (F and F')"},
    {"*", "*", 0, kAllFlags, 0x80, CaseCondition::Always,
     "R is not counted by fetches: only bit 7, which LD R,A keeps, is compared"},
    {"*", "*", kFieldIFF2 | kFieldIM | kFieldEI, kAllFlags, kAllR, CaseCondition::Always,
     "one interrupt-enable bit (status bit 0, compared with iff1): no IFF2, no interrupt mode, no EI delay"},
    {"*", "*", kFieldPortHigh, kAllFlags, kAllR, CaseCondition::Always,
     "ports are 8 bits wide: only the low byte of the port address exists"},

    // Unprefixed.
    {"|dd|fd", "76", kFieldPC | kFieldSP | kFieldRAM, kAllFlags, kAllR, CaseCondition::Always,
     "HALT does not wait: it pushes the next address and continues at 0x0066"},

    {"|dd|fd", "f5", kFieldPushedF, static_cast<std::uint8_t>(~0x28), kAllR, CaseCondition::Always,
     "F bits 5 and 3 are always 0, also in the F that PUSH AF stores"},

    // CB and the index forms of CB.
    {"cb", "40-7f", 0, static_cast<std::uint8_t>(~(kS | kPV)), kAllR, CaseCondition::Always,
     "BIT leaves S and P/V unchanged"},
    {"dd cb __|fd cb __", "01---110", 0, static_cast<std::uint8_t>(~(kS | kPV)), kAllR, CaseCondition::Always,
     "BIT leaves S and P/V unchanged"},
    {"dd cb __|fd cb __", "-----0-- -----10- -----111", kMainRegisters | kFieldF | kFieldIX | kFieldIY | kFieldRAM,
     kAllFlags, kAllR, CaseCondition::Always,
     "DD/FD CB with a register target works on that register only (the chip works on (IX+d) and copies into it)"},

    // DD and FD.
    {"dd|fd", "eb", kFieldD | kFieldE | kFieldH | kFieldL | kFieldIX | kFieldIY, kAllFlags, kAllR,
     CaseCondition::Always, "DD/FD EB exchange DE with IX/IY (the chip ignores the prefix)"},

    // ED.
    {"ed", "45 4d", kFieldIFF1, kAllFlags, kAllR, CaseCondition::InterruptFlagsDiffer,
     "RETN and RETI leave the interrupt state alone (the chip copies IFF2 into IFF1)"},
    {"ed", "57", 0, static_cast<std::uint8_t>(~kPV), kAllR, CaseCondition::InterruptFlagsDiffer,
     "LD A,I reports the interrupt-enable bit in P/V (the chip reports IFF2)"},
    {"ed", "5f", kFieldA, kH | kN | kC, kAllR, CaseCondition::Always,
     "LD A,R takes bits 0-6 from the T-state counter, so A, S, Z and P/V differ"},
    {"ed", "b0 b8", 0, static_cast<std::uint8_t>(~(kH | kPV | kN)), kAllR, CaseCondition::CountNotZero,
     "LDIR and LDDR set H, N and P/V only when BC reaches 0"},
    {"ed", "a2 a3 aa ab b2 b3 ba bb", 0, kZ, kAllR, CaseCondition::Always,
     "block I/O instructions set only N (always 1) and Z (from B)"},
    {"ed", "4c 54 5c 64 6c 74 7c", kFieldA | kFieldF, kAllFlags, kAllR, CaseCondition::Always,
     "undefined ED codes do nothing (the chip repeats NEG)"},
    {"ed", "55 5d 65 6d 75 7d", kFieldPC | kFieldSP | kFieldIFF1, kAllFlags, kAllR, CaseCondition::Always,
     "undefined ED codes do nothing (the chip repeats RETN)"},
    {"ed", "70", kFieldF, kAllFlags, kAllR, CaseCondition::Always,
     "undefined ED codes do nothing (the chip sets the flags from an input)"},
    {"ed", "71", kFieldPorts, kAllFlags, kAllR, CaseCondition::Always,
     "undefined ED codes do nothing (the chip outputs 0)"},
};
// clang-format on
const std::size_t kCaseExclusionCount = sizeof kCaseExclusions / sizeof kCaseExclusions[0];

bool exclusionCovers(const CaseExclusion& row, std::string_view stem, std::string& error) {
    std::string_view prefixes = row.prefixes;
    bool prefixMatches = prefixes == "*";
    std::string_view last = stem;
    if (!prefixMatches) {
        // Everything before the last space is the file prefix. "dd cb __ 46" gives prefix "dd cb
        // __" and last byte "46", and a stem with no space, such as "76", has the empty prefix.
        size_t space = stem.rfind(' ');
        std::string_view filePrefix = space == std::string_view::npos ? std::string_view{} : stem.substr(0, space);
        last = space == std::string_view::npos ? stem : stem.substr(space + 1);
        while (true) {
            // Each alternative is compared whole, and the last runs to the end because substr with
            // npos takes the rest. "|dd|fd" yields "", "dd" and "fd", so it covers "76" and "dd
            // 76" but not "ed 76".
            size_t bar = prefixes.find('|');
            if (prefixes.substr(0, bar) == filePrefix) prefixMatches = true;
            if (bar == std::string_view::npos) break;
            prefixes.remove_prefix(bar + 1);
        }
    } else {
        // For "*" rows the last token is still taken after the final space, so such a row covers
        // every file whose last token is a hex byte.
        size_t space = stem.rfind(' ');
        if (space != std::string_view::npos) last = stem.substr(space + 1);
    }
    if (!prefixMatches) return false;
    int byte = parseHexByte(last);
    // A last token that is not a hex byte makes the row not apply, and no error is set, because
    // the fault lies in the file name rather than the row.
    if (byte < 0) return false;
    std::string_view list = row.lastBytes;
    while (!list.empty()) {
        size_t space = list.find(' ');
        std::string_view token = list.substr(0, space);
        if (tokenMatches(token, byte, error)) return true;
        // Checked after each token so that the first unreadable token ends the walk with false and
        // leaves its message in error.
        if (!error.empty()) return false;
        if (space == std::string_view::npos) break;
        list.remove_prefix(space + 1);
    }
    return false;
}
