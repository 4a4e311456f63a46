// Compact 6800/6803 encoder for tests, benchmarks and the demo-disc tool, in the style of the
// 6809 encoder: Motorola syntax, one instruction per call.
//   Asm6800 a(0xF000);
//   a("LDAA #$80"); a("STAA $0400"); a("LDAB <$10"); a("STAA 5,X");
//   a.label("loop"); a("DECB"); a("BNE loop");
// Memory operands are extended unless prefixed '<' (direct); "n,X" is
// indexed with an unsigned 8-bit offset.
#pragma once

#include "encoder.h"

namespace encoder {

class Asm6800 : public Encoder {
public:
    using Encoder::Encoder;

    Asm6800& operator()(const std::string& line);

private:
    static const Row* find(const std::string& m);
    bool inherent(const std::string& m);
    bool branch(const std::string& m, const std::string& op);
};

}  // namespace encoder
