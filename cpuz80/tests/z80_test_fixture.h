// Test fixture of the Z80 interpreter: a 64 KB main space without write
// protection, a 64 KB sound space, port and palette recorders, and helpers to
// place code, run one instruction or run a slice list.
#pragma once

#include "z80.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

class Z80Fixture : public ::testing::Test {
protected:
    // Heap arrays of exactly 64 KB, so the sanitizers catch any access past them.
    static inline std::vector<u8> memory;
    static inline std::vector<u8> sound;
    static inline std::vector<std::pair<u16, u8>> paletteWrites;
    static inline std::vector<std::pair<u8, u8>> portWrites;
    static inline std::vector<u8> portsRead;
    static inline u8 portValue;

    std::vector<IRQslice> slices;

    void SetUp() override {
        ResetZ80Interpreter();
        memory.assign(0x10000, 0);
        sound.assign(0x10000, 0);
        paletteWrites.clear();
        portWrites.clear();
        portsRead.clear();
        portValue = 0;
        z80MainMemory = memory.data();
        z80SoundMemory = sound.data();
        z80PortIn = [](u8 port) {
            portsRead.push_back(port);
            return portValue;
        };
        z80PortOut = [](u8 port, u8 value) { portWrites.emplace_back(port, value); };
        PowerUpZ80();
        PowerUpSoundZ80();
    }

    static void put(u16 at, std::initializer_list<u8> bytes) {
        for (u8 b : bytes) memory[at++] = b;
    }
    static void putSound(u16 at, std::initializer_list<u8> bytes) {
        for (u8 b : bytes) sound[at++] = b;
    }
    static u16 word(const std::vector<u8>& space, u16 at) {
        return u16(space[at] | space[u16(at + 1)] << 8);
    }

    // Places code at `pc`, runs exactly one instruction and returns its T-states.
    static i32 stepAt(u16 pc, std::initializer_list<u8> code) {
        put(pc, code);
        mainZ80.regPC = pc;
        return StepZ80();
    }

    // Runs one pass of RunZ80 over the given slices.
    void runSlices(std::initializer_list<IRQslice> list) {
        slices.assign(list);
        slices.push_back({0, 0});
        IRQsequence = slices.data();
        RunZ80();
    }

    static void expectSameState(const Z80State& a, const Z80State& b) {
        EXPECT_EQ(a.regA, b.regA);
        EXPECT_EQ(a.regF, b.regF);
        EXPECT_EQ(a.regB, b.regB);
        EXPECT_EQ(a.regC, b.regC);
        EXPECT_EQ(a.regD, b.regD);
        EXPECT_EQ(a.regE, b.regE);
        EXPECT_EQ(a.regAp, b.regAp);
        EXPECT_EQ(a.regBp, b.regBp);
        EXPECT_EQ(a.regCp, b.regCp);
        EXPECT_EQ(a.regDp, b.regDp);
        EXPECT_EQ(a.regEp, b.regEp);
        EXPECT_EQ(a.regHL, b.regHL);
        EXPECT_EQ(a.regHLp, b.regHLp);
        EXPECT_EQ(a.regIX, b.regIX);
        EXPECT_EQ(a.regIY, b.regIY);
        EXPECT_EQ(a.regSP, b.regSP);
        EXPECT_EQ(a.regPC, b.regPC);
        EXPECT_EQ(a.regI, b.regI);
        EXPECT_EQ(a.regR, b.regR);
        EXPECT_EQ(ComposeAlternateF(a), ComposeAlternateF(b));
        EXPECT_EQ(a.savedTstates, b.savedTstates);
    }

    static void setBC(u16 v) { mainZ80.regB = u8(v >> 8), mainZ80.regC = u8(v); }
    static void setDE(u16 v) { mainZ80.regD = u8(v >> 8), mainZ80.regE = u8(v); }
    static u16 bc() { return u16(mainZ80.regB << 8 | mainZ80.regC); }
    static u16 de() { return u16(mainZ80.regD << 8 | mainZ80.regE); }
};

// Flag bits of F.
constexpr u8 kFlagS = 0x80, kFlagZ = 0x40, kFlagH = 0x10, kFlagPV = 0x04, kFlagN = 0x02, kFlagC = 0x01;
