// Working state of the 6809 interpreter while Run6809 runs: working copies
// of the registers, the lazily evaluated flags, memory routing and indexed
// address decoding. Internal to this folder.
#pragma once

#include <cstdint>

#include "cpu6809.h"
#include "lazy_flags.h"

namespace core6809 {

struct Core : lazyflags::LazyFlags {
    uint8_t* base;  // block base the program counter was last re-based on
    uint16_t pc;    // 6809 program counter; fetches read base[pc] and wrap at 64 KB
    int32_t count;
    uint16_t d;
    uint16_t rx, ry, ru, rs;
    uint8_t dp;
    int32_t freeSteps;  // zero-cost opcodes since the last slice boundary

    uint16_t& x() { return rx; }
    uint16_t& y() { return ry; }
    uint16_t& u() { return ru; }
    uint16_t& s() { return rs; }
    // Index registers by post-byte code (0 X, 1 Y, 2 U, 3 S). Kept as
    // separate values, not an array, so they can live in host registers.
    template <int R>
    uint16_t& index() { return R == 0 ? rx : R == 1 ? ry : R == 2 ? ru : rs; }
    uint16_t index(int code) const
    {
        switch (code & 3) {
        case 0: return rx;
        case 1: return ry;
        case 2: return ru;
        default: return rs;
        }
    }
    void setIndex(int code, uint16_t v)
    {
        switch (code & 3) {
        case 0: rx = v; break;
        case 1: ry = v; break;
        case 2: ru = v; break;
        default: rs = v; break;
        }
    }
    uint8_t a() const { return uint8_t(d >> 8); }
    uint8_t b() const { return uint8_t(d); }
    void setA(uint8_t v) { d = uint16_t((d & 0x00FF) | (v << 8)); }
    void setB(uint8_t v) { d = uint16_t((d & 0xFF00) | v); }

    // ---- state transfer -------------------------------------------------
    void load()
    {
        base = cpu6809.asmBasePC;
        pc = uint16_t(cpu6809.regPC - cpu6809.asmBasePC);
        count = cpu6809.COUNT;
        d = cpu6809.regD;
        rx = cpu6809.regX;
        ry = cpu6809.regY;
        ru = cpu6809.regU;
        rs = cpu6809.regSP;
        dp = cpu6809.regDP;
        setCC(cpu6809.regFI);
        freeSteps = 0;
    }
    void store()
    {
        cpu6809.asmBasePC = base;
        cpu6809.regPC = base + pc;
        cpu6809.COUNT = count;
        cpu6809.regD = d;
        cpu6809.regX = rx;
        cpu6809.regY = ry;
        cpu6809.regU = ru;
        cpu6809.regSP = rs;
        cpu6809.regDP = dp;
        cpu6809.regFI = cc();
    }

    // ---- memory routing -------------------------------------------------
    static uint8_t read8(uint16_t a) { return bus6809.blockBase[a >> 11][a]; }
    static uint16_t read16(uint16_t a)
    {
        return uint16_t(read8(a) << 8 | read8(uint16_t(a + 1)));
    }
    uint8_t fetch8() { return base[pc++]; }
    uint16_t fetch16()
    {
        uint16_t hi = base[pc++];
        return uint16_t(hi << 8 | base[pc++]);
    }
    void rebase(uint16_t target)
    {
        base = bus6809.blockBase[target >> 11];
        pc = target;
    }
    // Handlers see only COUNT; afterwards the program counter follows any
    // re-mapping of its block.
    void beforeHandler() { cpu6809.COUNT = count; }
    void afterHandler()
    {
        count = cpu6809.COUNT;
        rebase(pc);
    }
    void write8(uint16_t a, uint8_t v)
    {
        if (a >= 0xC000) {
            beforeHandler();
            bus6809.DeviceHandler[a - 0xC000](a, v);
            afterHandler();
        } else {
            bus6809.VideoBase[a] = v;
        }
    }
    // The route is chosen once, on the first address: a write at 0xBFFF
    // puts its low byte at VideoBase + 0xC000, and one at 0xFFFF sends its
    // low byte to the extra handler entry 0x4000 with address 0.
    void write16(uint16_t a, uint16_t w)
    {
        if (a >= 0xC000) {
            beforeHandler();
            bus6809.DeviceHandler[a - 0xC000](a, uint8_t(w >> 8));
            bus6809.DeviceHandler[a - 0xC000 + 1](uint16_t(a + 1), uint8_t(w));
            afterHandler();
        } else {
            bus6809.VideoBase[a] = uint8_t(w >> 8);
            bus6809.VideoBase[a + 1] = uint8_t(w);
        }
    }

    // ---- stack ----------------------------------------------------------
    void push16(uint16_t& sp, uint16_t v)
    {
        sp = uint16_t(sp - 2);
        write16(sp, v);
    }
    void push8(uint16_t& sp, uint8_t v)
    {
        sp = uint16_t(sp - 1);
        write8(sp, v);
    }
    uint16_t pull16(uint16_t& sp)
    {
        uint16_t v = read16(sp);
        sp = uint16_t(sp + 2);
        return v;
    }
    uint8_t pull8(uint16_t& sp)
    {
        uint8_t v = read8(sp);
        sp = uint16_t(sp + 1);
        return v;
    }

    // Pushes the entire state on S with E set: from S upwards CC, A, B, DP,
    // X, Y, U, PC. Two bytes at a time through the 16-bit write.
    void pushEntireState()
    {
        fi |= 0x80;
        uint8_t ccNow = cc();
        uint16_t pcNow = pc;
        push16(s(), pcNow);
        push16(s(), u());
        push16(s(), y());
        push16(s(), x());
        push16(s(), uint16_t(b() << 8 | dp));
        push16(s(), uint16_t(ccNow << 8 | a()));
    }
    // Interrupt acceptance costs no cycles.
    void acceptInterrupt()
    {
        pushEntireState();
        fi |= 0x10;
        rebase(read16(0xFFF8));
    }
    // Delivery points (ANDCC, PULS, PULU, RTI) accept a waiting interrupt
    // once I is clear.
    void deliverPending()
    {
        if (cpu6809.MISSED_INTERRUPT && !(fi & 0x10)) {
            cpu6809.MISSED_INTERRUPT = 0;
            acceptInterrupt();
        }
    }

    // ---- indexed addressing ---------------------------------------------
    // Decodes the post byte at pc; returns the effective address and leaves
    // the extra cycles in ticks. Undefined modes 7, A and E give address 0,
    // no extra cycles and no offset bytes.
    [[gnu::always_inline]] uint16_t indexed(unsigned& ticks)
    {
        uint8_t post = fetch8();
        int code = post >> 5;
        uint16_t reg = index(code);
        if (!(post & 0x80)) {
            ticks = 1;
            return uint16_t(reg + ((post & 0x1F) ^ 0x10) - 0x10);
        }
        uint16_t ea;
        unsigned t;
        switch (post & 0x0F) {
        case 0x0: ea = reg; setIndex(code, uint16_t(reg + 1)); t = 2; break;
        case 0x1: ea = reg; setIndex(code, uint16_t(reg + 2)); t = 3; break;
        case 0x2: ea = uint16_t(reg - 1); setIndex(code, ea); t = 2; break;
        case 0x3: ea = uint16_t(reg - 2); setIndex(code, ea); t = 3; break;
        case 0x4: ea = reg; t = 0; break;
        case 0x5: ea = uint16_t(reg + int8_t(b())); t = 1; break;
        case 0x6: ea = uint16_t(reg + int8_t(a())); t = 1; break;
        case 0x8: ea = uint16_t(reg + int8_t(fetch8())); t = 1; break;
        case 0x9: ea = uint16_t(reg + fetch16()); t = 4; break;
        case 0xB: ea = uint16_t(reg + d); t = 4; break;
        case 0xC: { int8_t o = int8_t(fetch8()); ea = uint16_t(pc + o); t = 1; break; }
        case 0xD: { uint16_t o = fetch16(); ea = uint16_t(pc + o); t = 5; break; }
        case 0xF: ea = fetch16(); t = 2; break;
        default: ticks = 0; return 0;
        }
        if (post & 0x10) {
            ea = read16(ea);
            t += 3;
        }
        ticks = t;
        return ea;
    }
};

}  // namespace core6809
