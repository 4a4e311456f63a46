// Compact 6809 encoder for tests, benchmarks and the demo-disc tool (Debian
// has no 6809 assembler). Motorola syntax, one instruction per call:
//   Asm6809 a(0x1000);
//   a("LDA #$12"); a("STA <$40"); a("LDX $C000"); a("LDB [,X++]");
//   a.label("loop"); a("DECB"); a("BNE loop"); a("PSHS A,B,X");
// Memory operands are extended unless prefixed '<' (direct). Indexed offsets
// pick the shortest form; '<' forces 8 bits, '>' 16 bits. "n,PCR" takes a
// raw offset. Undefined codes are written with byte()/bytes().
#pragma once

#include "encoder.h"

namespace encoder {

class Asm6809 : public Encoder {
public:
    using Encoder::Encoder;

    Asm6809& operator()(const std::string& line);

private:
    static const Row* find(const std::string& m);
    bool inherent(const std::string& m);
    bool branch(const std::string& m, const std::string& op);
    static int registerCode(const std::string& r);
    static std::vector<std::string> list(const std::string& op);
    bool registers(const std::string& m, const std::string& op);
    static int indexRegister(const std::string& r);
    void indexed(std::string op, const std::string& line);
};

}  // namespace encoder
