/*
 * Assembles PDP-11 style source text into a byte image at a 16-bit origin by running the same
 * one-pass Assembler twice. Each statement loses its comment, binds its labels to the current
 * address, and is then a constant assignment, a directive or an instruction from kMnemonics, whose
 * operands operand() turns into six-bit mode/register fields plus extra words. Expressions are
 * read left to right from numbers, symbols and ".". The first pass reads unknown symbols as 0 and
 * skips branch range checks so labels get their addresses; the second starts from those symbols
 * and fails on unknown names or out-of-reach branches.
 */
#include "asmT11.h"

#include <cctype>
#include <sstream>
#include <stdexcept>

#include "encoder.h"  // trim, upper

namespace asmT11 {

// Raises std::out_of_range through map::at for a missing name; the name is looked up in the
// upper() form that labels and constants are stored under.
int32_t Program::symbol(const std::string& name) const { return symbols.at(encoder::upper(name)); }

// Packs byte pairs low byte first, zero-filling the high half of an odd last byte: {0x34, 0x12,
// 0x56} gives {0x1234, 0x0056}.
std::vector<uint16_t> Program::words() const {
  std::vector<uint16_t> w((bytes.size() + 1) / 2, 0);
  for (size_t i = 0; i < bytes.size(); ++i) w[i / 2] = uint16_t(w[i / 2] | bytes[i] << (8 * (i & 1)));
  return w;
}

namespace {

using encoder::trim;
using encoder::upper;

struct Mnemonic {
  const char* name;
  uint16_t opcode;
  enum Form { Double, Single, RegisterDestination, Return, Sob, Branch, TrapNumber, Plain } form;
};

// Opcodes in octal, as the PDP-11 lists them.
constexpr Mnemonic kMnemonics[] = {
    {"MOV", 0010000, Mnemonic::Double},   {"MOVB", 0110000, Mnemonic::Double},
    {"CMP", 0020000, Mnemonic::Double},   {"CMPB", 0120000, Mnemonic::Double},
    {"BIT", 0030000, Mnemonic::Double},   {"BITB", 0130000, Mnemonic::Double},
    {"BIC", 0040000, Mnemonic::Double},   {"BICB", 0140000, Mnemonic::Double},
    {"BIS", 0050000, Mnemonic::Double},   {"BISB", 0150000, Mnemonic::Double},
    {"ADD", 0060000, Mnemonic::Double},   {"SUB", 0160000, Mnemonic::Double},
    {"XOR", 0074000, Mnemonic::RegisterDestination}, {"JSR", 0004000, Mnemonic::RegisterDestination},
    {"CLR", 0005000, Mnemonic::Single},   {"CLRB", 0105000, Mnemonic::Single},
    {"COM", 0005100, Mnemonic::Single},   {"COMB", 0105100, Mnemonic::Single},
    {"INC", 0005200, Mnemonic::Single},   {"INCB", 0105200, Mnemonic::Single},
    {"DEC", 0005300, Mnemonic::Single},   {"DECB", 0105300, Mnemonic::Single},
    {"NEG", 0005400, Mnemonic::Single},   {"NEGB", 0105400, Mnemonic::Single},
    {"ADC", 0005500, Mnemonic::Single},   {"ADCB", 0105500, Mnemonic::Single},
    {"SBC", 0005600, Mnemonic::Single},   {"SBCB", 0105600, Mnemonic::Single},
    {"TST", 0005700, Mnemonic::Single},   {"TSTB", 0105700, Mnemonic::Single},
    {"ROR", 0006000, Mnemonic::Single},   {"RORB", 0106000, Mnemonic::Single},
    {"ROL", 0006100, Mnemonic::Single},   {"ROLB", 0106100, Mnemonic::Single},
    {"ASR", 0006200, Mnemonic::Single},   {"ASRB", 0106200, Mnemonic::Single},
    {"ASL", 0006300, Mnemonic::Single},   {"ASLB", 0106300, Mnemonic::Single},
    {"SWAB", 0000300, Mnemonic::Single},  {"SXT", 0006700, Mnemonic::Single},
    {"MFPS", 0106700, Mnemonic::Single},  {"MTPS", 0106400, Mnemonic::Single},
    {"JMP", 0000100, Mnemonic::Single},   {"RTS", 0000200, Mnemonic::Return},
    {"SOB", 0077000, Mnemonic::Sob},
    {"BR", 0000400, Mnemonic::Branch},    {"BNE", 0001000, Mnemonic::Branch},
    {"BEQ", 0001400, Mnemonic::Branch},   {"BGE", 0002000, Mnemonic::Branch},
    {"BLT", 0002400, Mnemonic::Branch},   {"BGT", 0003000, Mnemonic::Branch},
    {"BLE", 0003400, Mnemonic::Branch},   {"BPL", 0100000, Mnemonic::Branch},
    {"BMI", 0100400, Mnemonic::Branch},   {"BHI", 0101000, Mnemonic::Branch},
    {"BLOS", 0101400, Mnemonic::Branch},  {"BVC", 0102000, Mnemonic::Branch},
    {"BVS", 0102400, Mnemonic::Branch},   {"BCC", 0103000, Mnemonic::Branch},
    {"BHIS", 0103000, Mnemonic::Branch},  {"BCS", 0103400, Mnemonic::Branch},
    {"BLO", 0103400, Mnemonic::Branch},
    {"EMT", 0104000, Mnemonic::TrapNumber}, {"TRAP", 0104400, Mnemonic::TrapNumber},
    {"HALT", 0000000, Mnemonic::Plain},   {"WAIT", 0000001, Mnemonic::Plain},
    {"RTI", 0000002, Mnemonic::Plain},    {"BPT", 0000003, Mnemonic::Plain},
    {"IOT", 0000004, Mnemonic::Plain},    {"RESET", 0000005, Mnemonic::Plain},
    {"RTT", 0000006, Mnemonic::Plain},    {"NOP", 0000240, Mnemonic::Plain},
    {"CLC", 0000241, Mnemonic::Plain},    {"CLV", 0000242, Mnemonic::Plain},
    {"CLZ", 0000244, Mnemonic::Plain},    {"CLN", 0000250, Mnemonic::Plain},
    {"CCC", 0000257, Mnemonic::Plain},    {"SEC", 0000261, Mnemonic::Plain},
    {"SEV", 0000262, Mnemonic::Plain},    {"SEZ", 0000264, Mnemonic::Plain},
    {"SEN", 0000270, Mnemonic::Plain},    {"SCC", 0000277, Mnemonic::Plain},
};

// An encoded operand: its six-bit field and, for some modes, one extra word
// (PC-relative words are completed once the word's address is known).
struct Operand {
  // Mode in bits 3-5 and register in bits 0-2, ORed into the instruction at bits 0-5 or 6-11.
  uint16_t field = 0;
  bool hasWord = false;
  // For a relative operand this is the absolute target; emitOperandWord subtracts the address
  // after the word.
  int32_t word = 0;
  bool relative = false;
};

class Assembler {
public:
  // final selects the pass: when false, unknown symbols read as 0, branch reach goes unchecked and
  // rebinding a label to another address fails; when true, unknown symbols and out-of-reach
  // branches fail and labels may be rebound.
  Assembler(uint16_t origin, const std::map<std::string, int32_t>& predefined, bool final)
      : origin_(origin), final_(final), symbols_(predefined) {}

  void statement(const std::string& rawLine, int lineNumber);
  Program take() {
    Program p;
    p.origin = origin_;
    p.bytes = std::move(bytes_);
    p.symbols = std::move(symbols_);
    return p;
  }
  std::map<std::string, int32_t>& symbols() { return symbols_; }

private:
  [[noreturn]] void fail(const std::string& why) const {
    // Every error names the statement's line number and its trimmed text.
    throw std::runtime_error("asmT11: line " + std::to_string(line_) + ": " + why + ": " + text_);
  }
  uint16_t here() const { return uint16_t(origin_ + bytes_.size()); }
  void emitByte(int32_t v) { bytes_.push_back(uint8_t(v)); }
  void emitWord(int32_t v) {
    emitByte(v);
    emitByte(v >> 8);
  }

  int32_t number(const std::string& t) const;
  int32_t term(const std::string& t) const;
  int32_t expression(const std::string& text) const;
  int registerNumber(const std::string& t) const;
  Operand operand(const std::string& text) const;
  // Called right after the instruction word and any earlier operand word, so here() is this word's
  // own address: at 0x100 with target 0x120 the word holds 0x120 - 0x102 = 0x1E.
  void emitOperandWord(const Operand& o) {
    if (!o.hasWord) return;
    // A relative word holds the target minus the address after the word.
    emitWord(o.relative ? o.word - int32_t(here() + 2) : o.word);
  }
  void instruction(const Mnemonic& m, const std::vector<std::string>& args);
  void directive(const std::string& name, const std::string& rest, const std::vector<std::string>& args);
  int32_t branchOffset(const std::string& target, int lo, int hi, int scale);

  uint16_t origin_;
  bool final_;
  std::map<std::string, int32_t> symbols_;
  std::vector<uint8_t> bytes_;
  uint16_t start_ = 0;  // "." of the current statement
  int line_ = 0;
  std::string text_;
};

// Splits at commas outside double quotes, keeping the quotes in the pieces. A blank string gives
// no arguments, while a trailing comma gives a last empty one: "A," becomes {"A", ""}.
std::vector<std::string> splitArguments(const std::string& s) {
  std::vector<std::string> out;
  std::string current;
  bool quoted = false;
  for (char c : s) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) {
      out.push_back(trim(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!trim(current).empty() || !out.empty()) out.push_back(trim(current));
  return out;
}

// Reads 'c as its character code, 0x... as hex, a leading 0 as octal (017 is 15) and anything else
// as decimal, rejecting any digit not below the base and values over 0xFFFFFF; there is no sign.
int32_t Assembler::number(const std::string& t) const {
  if (t.size() == 2 && t[0] == '\'') return uint8_t(t[1]);
  int base = 10;
  size_t at = 0;
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'X' || t[1] == 'x')) {
    base = 16;
    at = 2;
  } else if (t.size() > 1 && t[0] == '0') {
    base = 8;
    at = 1;
  }
  int64_t v = 0;
  for (size_t i = at; i < t.size(); ++i) {
    const int c = std::toupper(static_cast<unsigned char>(t[i]));
    const int digit = std::isdigit(c) ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : 99;
    if (digit >= base) fail("bad number '" + t + "'");
    v = v * base + digit;
    if (v > 0xFFFFFF) fail("number out of range '" + t + "'");
  }
  return int32_t(v);
}

int32_t Assembler::term(const std::string& raw) const {
  const std::string t = trim(raw);
  if (t.empty()) fail("missing value");
  // "." is the address where the current statement began, not where emission has reached.
  if (t == ".") return start_;
  if (std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '\'') return number(t);
  const auto it = symbols_.find(upper(t));
  if (it != symbols_.end()) return it->second;
  if (final_) fail("unknown symbol '" + t + "'");
  return 0;  // a forward reference: its size does not depend on its value
}

// Applies operators strictly left to right with no precedence: 2+3*4 is (2+3)*4 = 20. Only a minus
// at the very start is unary; in 3*-2 the minus meets an empty term and fails with missing value.
int32_t Assembler::expression(const std::string& text) const {
  const std::string s = trim(text);
  int32_t value = 0;
  char pending = '+';
  std::string current;
  auto apply = [&](void) {
    const int32_t v = term(current);
    switch (pending) {
      case '+': value += v; break;
      case '-': value -= v; break;
      case '*': value *= v; break;
      case '&': value &= v; break;
      default: value |= v; break;
    }
    current.clear();
  };
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    // A character after an apostrophe is a character literal, so '+ is the value of + and not an
    // operator.
    const bool quotedChar = i > 0 && s[i - 1] == '\'';
    if (!quotedChar && (c == '+' || c == '-' || c == '*' || c == '&' || c == '|')) {
      if (trim(current).empty() && i == 0 && c == '-') {  // a leading minus
        pending = '-';
        continue;
      }
      apply();
      pending = c;
    } else {
      current += c;
    }
  }
  apply();
  return value;
}

int Assembler::registerNumber(const std::string& raw) const {
  const std::string t = upper(trim(raw));
  if (t == "SP") return 6;
  if (t == "PC") return 7;
  if (t.size() == 2 && t[0] == 'R' && t[1] >= '0' && t[1] <= '7') return t[1] - '0';
  return -1;
}

// Tries the forms in a fixed order: register (mode 0), #value, @#address, @Rn, the parenthesised
// forms, then a bare address. For example 4(R5) gives mode 6, field 065 and an extra word 4.
Operand Assembler::operand(const std::string& raw) const {
  std::string t = trim(raw);
  if (t.empty()) fail("missing operand");
  Operand o;
  if (const int reg = registerNumber(t); reg >= 0) {
    o.field = uint16_t(reg);
    return o;
  }
  if (t[0] == '#') {
    // #value is mode 2 on PC, and @#address below is mode 3 on PC: the next word is the value or
    // the absolute address.
    o.field = 027;
    o.hasWord = true;
    o.word = expression(t.substr(1));
    return o;
  }
  const bool deferred = t[0] == '@';
  if (deferred) t = trim(t.substr(1));
  if (deferred && !t.empty() && t[0] == '#') {
    o.field = 037;
    o.hasWord = true;
    o.word = expression(t.substr(1));
    return o;
  }
  if (deferred) {
    if (const int reg = registerNumber(t); reg >= 0) {  // @Rn is (Rn)
      o.field = uint16_t(010 | reg);
      return o;
    }
  }
  const size_t open = t.rfind('(');
  if (open != std::string::npos) {
    const size_t close = t.find(')', open);
    if (close == std::string::npos) fail("bad operand");
    const int reg = registerNumber(t.substr(open + 1, close - open - 1));
    if (reg < 0) fail("bad register");
    const std::string before = trim(t.substr(0, open)), after = trim(t.substr(close + 1));
    int mode;
    // (Rn)+ is mode 2 and -(Rn) mode 4; a leading @ adds one to each, giving 3 and 5.
    if (after == "+" && before.empty()) {
      mode = deferred ? 3 : 2;
    } else if (after.empty() && before == "-") {
      mode = deferred ? 5 : 4;
    } else if (after.empty() && before.empty()) {
      if (deferred) {  // @(Rn) is @0(Rn)
        mode = 7;
        o.hasWord = true;
      } else {
        mode = 1;
      }
    } else if (after.empty()) {
      // X(Rn) is mode 6, or 7 with @, and X becomes the extra word.
      mode = deferred ? 7 : 6;
      o.hasWord = true;
      o.word = expression(before);
    } else {
      fail("bad operand");
    }
    o.field = uint16_t(mode << 3 | reg);
    return o;
  }
  // A bare address: PC-relative (deferred with @).
  o.field = deferred ? 077 : 067;
  // 067 is mode 6 on PC and 077 mode 7, so the stored target is made relative when emitted.
  o.hasWord = true;
  o.relative = true;
  o.word = expression(t);
  return o;
}

// The displacement counts from the address after the one-word instruction, in words, times scale
// (-1 for SOB). At 0x100, BR to 0xFC gives delta 0xFC - 0x102 = -6 and offset -3; SOB to 0xF0
// gives -18 / 2 * -1 = 9. Only the final pass rejects odd deltas or offsets outside lo..hi, since
// forward targets read as 0 in the first.
int32_t Assembler::branchOffset(const std::string& target, int lo, int hi, int scale) {
  const int32_t delta = expression(target) - int32_t(start_ + 2);
  const int32_t offset = delta / 2 * scale;
  if (final_ && ((delta & 1) || offset < lo || offset > hi)) fail("branch out of reach");
  return offset;
}

void Assembler::instruction(const Mnemonic& m, const std::vector<std::string>& args) {
  auto need = [&](size_t n) {
    if (args.size() != n) fail("expected " + std::to_string(n) + " operand(s)");
  };
  switch (m.form) {
    case Mnemonic::Double: {
      need(2);
      const Operand s = operand(args[0]), d = operand(args[1]);
      // The source word goes out before the destination word, each made relative to its own
      // address. MOV #5,R1 is 010000 | 027 << 6 | 1 = 012701 followed by 5.
      emitWord(m.opcode | s.field << 6 | d.field);
      emitOperandWord(s);
      emitOperandWord(d);
      return;
    }
    case Mnemonic::RegisterDestination: {
      need(2);
      const int reg = registerNumber(args[0]);
      if (reg < 0) fail("first operand must be a register");
      const Operand d = operand(args[1]);
      // XOR and JSR put the register in bits 6-8 and the full operand in bits 0-5.
      emitWord(m.opcode | reg << 6 | d.field);
      emitOperandWord(d);
      return;
    }
    case Mnemonic::Single: {
      need(1);
      const Operand d = operand(args[0]);
      emitWord(m.opcode | d.field);
      emitOperandWord(d);
      return;
    }
    case Mnemonic::Return: {
      need(1);
      const int reg = registerNumber(args[0]);
      if (reg < 0) fail("operand must be a register");
      emitWord(m.opcode | reg);
      return;
    }
    case Mnemonic::Sob: {
      need(2);
      const int reg = registerNumber(args[0]);
      if (reg < 0) fail("first operand must be a register");
      // SOB counts back only: offset = (address after SOB - target) / 2.
      const int32_t offset = branchOffset(args[1], 0, 63, -1);
      emitWord(m.opcode | reg << 6 | (offset & 077));
      return;
    }
    case Mnemonic::Branch:
      need(1);
      // The signed word offset goes in the low byte: -3 becomes 0xFD.
      emitWord(m.opcode | (branchOffset(args[0], -128, 127, 1) & 0xFF));
      return;
    case Mnemonic::TrapNumber: {
      const int32_t n = args.empty() ? 0 : expression(args[0]);
      if (args.size() > 1 || n < 0 || n > 255) fail("trap number 0-255");
      emitWord(m.opcode | n);
      return;
    }
    case Mnemonic::Plain:
      need(0);
      emitWord(m.opcode);
      return;
  }
}

void Assembler::directive(const std::string& name, const std::string& rest, const std::vector<std::string>& args) {
  if (name == ".WORD") {
    for (const std::string& a : args) emitWord(expression(a));
  } else if (name == ".BYTE") {
    for (const std::string& a : args) emitByte(expression(a));
  } else if (name == ".ASCII" || name == ".ASCIZ") {
    // Uses the whole rest so the quoted text is one piece; characters between the outer quotes are
    // copied as they are, with no escapes.
    const std::string t = trim(rest);
    if (t.size() < 2 || t.front() != '"' || t.back() != '"') fail("expected a quoted text");
    for (size_t i = 1; i + 1 < t.size(); ++i) emitByte(uint8_t(t[i]));
    if (name == ".ASCIZ") emitByte(0);
  } else if (name == ".EVEN") {
    // Pads when an odd number of bytes has been emitted, so alignment is relative to the origin.
    if (bytes_.size() & 1) emitByte(0);
  } else if (name == ".BLKW" || name == ".BLKB") {
    // BLKW n reserves 2n zero bytes and BLKB n reserves n, at most 0x10000.
    const int32_t n = expression(rest) * (name == ".BLKW" ? 2 : 1);
    if (n < 0 || n > 0x10000) fail("bad block size");
    bytes_.insert(bytes_.end(), size_t(n), 0);
  } else if (name == ".ORG") {
    const int32_t target = expression(rest);
    // Moves only forward, zero-filling up to the target, and no further than 0x10000 bytes past
    // the origin.
    if (target < here() || target > origin_ + 0x10000) fail(".org must move forward");
    bytes_.resize(size_t(target - origin_), 0);
  } else {
    fail("unknown directive");
  }
}

void Assembler::statement(const std::string& rawLine, int lineNumber) {
  line_ = lineNumber;
  text_ = trim(rawLine);
  std::string s = rawLine;
  bool quoted = false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '"') quoted = !quoted;
    // A ';' outside double quotes starts a comment unless it follows an apostrophe, where it is
    // the character literal.
    if (s[i] == ';' && !quoted && !(i > 0 && s[i - 1] == '\'')) {
      s.resize(i);
      break;
    }
  }
  s = trim(s);
  // Fixed before anything is emitted so that "." in later values of the same statement, such as a
  // second .WORD item, still means the statement's first byte.
  start_ = here();
  // Labels.
  for (;;) {
    // Takes labels one after another, so A: B: NOP binds both to one address. A colon after a
    // quote, or text before it holding spaces, commas or operand characters, is not a label.
    const size_t colon = s.find(':');
    if (colon == std::string::npos || s.find('"') < colon) break;
    const std::string label = upper(trim(s.substr(0, colon)));
    if (label.empty() || label.find_first_of(" \t,#@()") != std::string::npos) break;
    const auto it = symbols_.find(label);
    // Only the first pass checks for a second binding; in the final pass each label is already
    // present from the first pass's symbols.
    if (it != symbols_.end() && it->second != here() && !final_) fail("label defined twice");
    symbols_[label] = here();
    s = trim(s.substr(colon + 1));
  }
  if (s.empty()) return;
  // Constants.
  if (const size_t eq = s.find('='); eq != std::string::npos && s.find('"') == std::string::npos) {
    // A statement with '=' and no quote assigns a constant when reached; its first-pass value is
    // already a known symbol during the final pass.
    symbols_[upper(trim(s.substr(0, eq)))] = expression(s.substr(eq + 1));
    return;
  }
  const size_t space = s.find_first_of(" \t");
  const std::string name = upper(s.substr(0, space));
  const std::string rest = space == std::string::npos ? "" : trim(s.substr(space));
  const std::vector<std::string> args = splitArguments(rest);
  if (name[0] == '.') {
    directive(name, rest, args);
    return;
  }
  for (const Mnemonic& m : kMnemonics)
    if (name == m.name) {
      instruction(m, args);
      return;
    }
  fail("unknown mnemonic");
}

Program pass(const std::string& source, uint16_t origin, const std::map<std::string, int32_t>& symbols,
             bool final) {
  Assembler a(origin, symbols, final);
  std::istringstream in(source);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) a.statement(line, ++number);
  return a.take();
}

}  // namespace

Program assemble(const std::string& source, uint16_t origin, const std::map<std::string, int32_t>& predefined) {
  // Every statement's size is known from its text, so a first pass finds the
  // labels and a second one encodes with all of them known.
  const Program first = pass(source, origin, predefined, false);
  // The second pass starts from the first's symbols, which hold the predefined ones plus each
  // label and constant found.
  return pass(source, origin, first.symbols, true);
}

}  // namespace asmT11
