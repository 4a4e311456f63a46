// Test board for the 6809 interpreter: every block base on RAM, a recording
// write handler on the I/O page, the video counter at 0xCB00 and the
// interrupt PIAs at 0xC80C/0xC80E as on most 6809 boards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cpu6800.h"
#include "cpu6809.h"
#include "encode6809.h"
#include "ops6809.h"

namespace test6809 {

constexpr uint8_t E = 0x80, F = 0x40, H = 0x20, I = 0x10, N = 0x08, Z = 0x04, V = 0x02, C = 0x01;

struct Write {
    uint16_t address;
    uint8_t value;
    int32_t count;  // COUNT as the handler saw it
    bool operator==(const Write&) const = default;
};

inline std::vector<Write>& writes()
{
    static std::vector<Write> log;
    return log;
}

// Stores like a battery-backed cell and records the call.
inline void recordWrite(uint16_t address, uint8_t value)
{
    writes().push_back({address, value, cpu6809.COUNT});
    RAM[address] = value;
}

struct Regs {
    uint8_t a, b;
    uint16_t x, y, u, s;
    uint8_t dp, cc;
};

class Board6809 : public ::testing::Test {
protected:
    static constexpr uint16_t Origin = 0x1000;
    static constexpr uint16_t ScanLineAddress = 0xCB00;

    void SetUp() override
    {
        ClearMachineMemory();
        PowerOn6809();
        PowerOn6800();
        writes().clear();
        for (auto& h : bus6809.DeviceHandler)
            h = recordWrite;
        bus6809.ScanLine = RAM + ScanLineAddress;
        bus6809.InterruptPIA = RAM + 0xC80C;
        bus6809.InterruptPIA2 = RAM + 0xC80E;
        cpu6809.regSP = 0x8000;
        Rebase6809(Origin);
    }

    // Encodes lines at an address and points the program counter there.
    void program(const std::vector<std::string>& lines, uint16_t at = Origin)
    {
        encoder::Asm6809 a(at);
        for (const auto& line : lines)
            a(line);
        a.loadInto(RAM);
        Rebase6809(at);
    }

    // Runs exactly one instruction that costs cycles (zero-cost ones before
    // it included) and returns its cost: with COUNT 0 the instruction runs,
    // the slice ends and every line is an exit.
    int step()
    {
        std::fill(std::begin(bus6809.FrameExit), std::end(bus6809.FrameExit), 1);
        cpu6809.COUNT = 0;
        Run6809();
        return 256 - cpu6809.COUNT;
    }
    int steps(int n)
    {
        int total = 0;
        for (int i = 0; i < n; ++i)
            total += step();
        return total;
    }

    static void setRegs(const Regs& r)
    {
        cpu6809.regD = uint16_t(r.a << 8 | r.b);
        cpu6809.regX = r.x;
        cpu6809.regY = r.y;
        cpu6809.regU = r.u;
        cpu6809.regSP = r.s;
        cpu6809.regDP = r.dp;
        cpu6809.regFI = r.cc;
    }
    static void expectRegs(const Regs& r)
    {
        EXPECT_EQ(cpu6809.regD >> 8, r.a) << "A";
        EXPECT_EQ(cpu6809.regD & 0xFF, r.b) << "B";
        EXPECT_EQ(cpu6809.regX, r.x) << "X";
        EXPECT_EQ(cpu6809.regY, r.y) << "Y";
        EXPECT_EQ(cpu6809.regU, r.u) << "U";
        EXPECT_EQ(cpu6809.regSP, r.s) << "S";
        EXPECT_EQ(cpu6809.regDP, r.dp) << "DP";
        EXPECT_EQ(cpu6809.regFI, r.cc) << "CC";
    }
    static uint16_t pc() { return Current6809PC(); }
    static uint16_t word(uint16_t a) { return uint16_t(RAM[a] << 8 | RAM[uint16_t(a + 1)]); }
    static void setWord(uint16_t a, uint16_t v)
    {
        RAM[a] = uint8_t(v >> 8);
        RAM[uint16_t(a + 1)] = uint8_t(v);
    }
};

}  // namespace test6809
