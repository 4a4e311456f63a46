// Condition codes held as five working values, shared by the 6809 and the
// 6800 interpreters (both use the same CC layout and the same encodings).
// Each value keeps a raw result; its flag is read only when needed:
//   H: bit 4   N: bit 7   Z: low 8 bits all zero
//   V: value outside -32768..32767   C: bit 8
// E, F (6809) and I live in fi; the other bits of fi are ignored.
// Internal to this folder.
#pragma once

#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>

namespace lazyflags {

enum class Rmw { Neg, Com, Lsr, Ror, Asr, Asl, Rol, Dec, Inc, Tst, Clr };

// Operations of the 8-bit accumulator family.
enum class Alu8 { Sub, Cmp, Sbc, And, Bit, Ld, St, Eor, Adc, Or, Add };

// Opcode groups laid out alike on both processors: the low nibble of each
// operation (accumulator family 0x80 + nibble, single-operand group
// NEGA 0x40 + nibble).
template <class Op>
struct Slot {
    Op op;
    int nibble;
};
constexpr Slot<Alu8> Alu8Group[] = {{Alu8::Sub, 0x0}, {Alu8::Cmp, 0x1}, {Alu8::Sbc, 0x2}, {Alu8::And, 0x4},
                                    {Alu8::Bit, 0x5}, {Alu8::Ld, 0x6},  {Alu8::St, 0x7},  {Alu8::Eor, 0x8},
                                    {Alu8::Adc, 0x9}, {Alu8::Or, 0xA},  {Alu8::Add, 0xB}};
constexpr Slot<Rmw> RmwGroup[] = {{Rmw::Neg, 0x0}, {Rmw::Com, 0x3}, {Rmw::Lsr, 0x4}, {Rmw::Ror, 0x6},
                                  {Rmw::Asr, 0x7}, {Rmw::Asl, 0x8}, {Rmw::Rol, 0x9}, {Rmw::Dec, 0xA},
                                  {Rmw::Inc, 0xC}, {Rmw::Tst, 0xD}, {Rmw::Clr, 0xF}};

// Calls bindOne(std::integral_constant<size_t, i>) for every slot of a
// group, so that its operation can be a template argument.
template <const auto& GROUP, class F>
constexpr void forEachSlot(F bindOne)
{
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (bindOne(std::integral_constant<std::size_t, I>{}), ...);
    }(std::make_index_sequence<std::size(GROUP)>{});
}

struct LazyFlags {
    uint8_t fi;
    int32_t fh, fn, fz, fv, fc;

    bool flagH() const { return (fh >> 4) & 1; }
    bool flagN() const { return (fn >> 7) & 1; }
    bool flagZ() const { return (fz & 0xFF) == 0; }
    bool flagV() const { return uint32_t(fv + 32768) > 0xFFFF; }
    bool flagC() const { return (fc >> 8) & 1; }
    int carryIn() const { return flagC(); }

    uint8_t cc() const
    {
        return uint8_t((fi & 0xD0) | (flagH() << 5) | (flagN() << 3) | (flagZ() << 2) |
                       (flagV() << 1) | int(flagC()));
    }
    void setCC(uint8_t c)
    {
        fi = c;
        fh = c >> 1;
        fn = c << 4;
        fz = ~c & 4;
        fv = (c & 2) << 24;
        fc = c << 8;
    }

    // Branch conditions 0..15 in opcode order (BRA, BRN, BHI, BLS, BCC,
    // BCS, BNE, BEQ, BVC, BVS, BPL, BMI, BGE, BLT, BGT, BLE).
    bool condition(int cond) const
    {
        switch (cond) {
        case 0x0: return true;
        case 0x1: return false;
        case 0x2: return !flagC() && !flagZ();
        case 0x3: return flagC() || flagZ();
        case 0x4: return !flagC();
        case 0x5: return flagC();
        case 0x6: return !flagZ();
        case 0x7: return flagZ();
        case 0x8: return !flagV();
        case 0x9: return flagV();
        case 0xA: return !flagN();
        case 0xB: return flagN();
        case 0xC: return flagN() == flagV();
        case 0xD: return flagN() != flagV();
        case 0xE: return !flagZ() && flagN() == flagV();
        default: return flagZ() || flagN() != flagV();
        }
    }

    // 8-bit results: signed sums and differences keep their low byte as the
    // result, and x256 shows any signed overflow in V.
    uint8_t add8(uint8_t a, uint8_t b, int carry)
    {
        int32_t sum = int8_t(a) + int8_t(b) + carry;
        fz = fn = sum;
        fv = sum * 256;
        fc = a + b + carry;
        fh = (a & 15) + (b & 15) + carry;
        return uint8_t(sum);
    }
    // Leaves H alone; the 6809 adds its own H rule.
    uint8_t sub8(uint8_t a, uint8_t b, int carry)
    {
        int32_t diff = int8_t(a) - int8_t(b) - carry;
        fz = fn = diff;
        fv = diff * 256;
        fc = a - b - carry;
        return uint8_t(diff);
    }
    uint8_t logic8(uint8_t v)
    {
        fz = fn = v;
        fv = 0;
        return v;
    }

    // 16-bit results: N from bit 15, Z from both bytes.
    void nz16(int32_t result)
    {
        fn = result >> 8;
        fz = ((result >> 8) | result) & 0xFF;
    }
    uint16_t load16(uint16_t v)
    {
        nz16(v);
        fv = 0;
        return v;
    }
    uint16_t add16(uint16_t a, uint16_t b)
    {
        int32_t sum = a + b;
        fv = int16_t(a) + int16_t(b);
        fc = sum >> 8;
        nz16(sum);
        return uint16_t(sum);
    }
    // N, Z and V of a 16-bit difference; C is left to the caller.
    uint16_t compare16(uint16_t a, uint16_t b)
    {
        int32_t diff = a - b;
        fv = int16_t(a) - int16_t(b);
        nz16(diff);
        return uint16_t(diff);
    }
    uint16_t sub16(uint16_t a, uint16_t b)
    {
        fc = (a - b) >> 8;
        return compare16(a, b);
    }

    // Single-operand operations: result, N, Z, C and the V rules the two
    // processors share (NEG always clears V here). Each interpreter adds
    // its own H and shift-V rules.
    template <Rmw OP>
    uint8_t modify(uint8_t v)
    {
        int32_t res;
        switch (OP) {
        case Rmw::Neg: res = -int32_t(v); fv = 0; fc = v ? 0x100 : 0; break;
        case Rmw::Com: res = uint8_t(~v); fv = 0; fc = 0x100; break;
        case Rmw::Lsr: res = v >> 1; fc = v << 8; break;
        case Rmw::Ror: res = (v >> 1) | (carryIn() << 7); fc = v << 8; break;
        case Rmw::Asr: res = (v >> 1) | (v & 0x80); fc = v << 8; break;
        case Rmw::Asl: res = v << 1; fc = res; break;
        case Rmw::Rol: res = (v << 1) + carryIn(); fc = res; break;
        case Rmw::Dec: res = v - 1; fv = 256 * (int8_t(v) - 1); break;
        case Rmw::Inc: res = v + 1; fv = 256 * (int8_t(v) + 1); break;
        case Rmw::Tst: res = v; fv = 0; break;
        case Rmw::Clr: res = 0; fv = 0; fc = 0; break;
        }
        fn = fz = res;
        return uint8_t(res);
    }
};

}  // namespace lazyflags
