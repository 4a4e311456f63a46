// asmT11: a compact T-11 (PDP-11) assembler for our own test programs (no
// assembler for this processor exists in Debian). Shared by the interpreter's
// tests, the benchmark, the board's tests and the demo-disc tool.
//
//   asmT11::Program p = asmT11::assemble(R"(
//           COUNT = 10
//   start:  MOV   #COUNT, R0
//   loop:   ADD   R0, @#0x200
//           SOB   R0, loop
//           BR    .
//   )", 0x1000);
//   p.bytes       // little-endian words from the origin
//   p.symbol("loop")
//
// Syntax, one statement a line, ';' starts a comment, case does not matter:
//   labels "name:" (several may precede a statement); constants "NAME = expr";
//   numbers in decimal, 0x hexadecimal or 0-prefixed octal (0177700), 'c for
//   a character; "." is the address of the statement; expressions combine
//   terms left to right with + - * & | (no precedence, no parentheses);
//   registers R0-R7, SP, PC; operands Rn (Rn) (Rn)+ @(Rn)+ -(Rn) @-(Rn) X(Rn)
//   @X(Rn) @(Rn) @Rn #n @#a a @a (the last two PC-relative);
//   directives .word .byte .ascii "text" .asciz "text" .even .blkw n .blkb n
//   .org a (forward only, zero-filled).
// A statement that cannot be encoded (unknown mnemonic or symbol, a branch out
// of reach, a bad operand) throws std::runtime_error naming the line.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace asmT11 {

struct Program {
  uint16_t origin = 0;
  std::vector<uint8_t> bytes;
  std::map<std::string, int32_t> symbols;  // labels and constants, upper case

  // Value of a label or constant (throws std::out_of_range when unknown).
  int32_t symbol(const std::string& name) const;
  uint16_t end() const { return uint16_t(origin + bytes.size()); }
  std::vector<uint16_t> words() const;
};

// Assembles `source` at `origin`; `predefined` symbols are known from the start.
Program assemble(const std::string& source, uint16_t origin,
                 const std::map<std::string, int32_t>& predefined = {});

}  // namespace asmT11
