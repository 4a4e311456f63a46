// 6800/6803 sound-processor interpreter.
//
// Run6800() is pulled once per 48000 Hz output sample: it runs the processor
// for 149/8 cycles (894,000 cycles a second, the remainder carried in
// eighths), and returns one signed 16-bit sample built from the converter
// cell SRAM 0x0400 and the speech integrator driven by bit 3 of 0x0401.
//
// Two command-delivery modes, chosen by cpu6800.trap:
//   -1  6809 boards: SoundIndex/AltSoundIndex form a two-deep mailbox
//       (63 = empty); one command per call is put at SRAM 0x0402 and the
//       program enters the 0xFFF8 handler at once.
//   other values: 6803 board. SoundIndex < 63 flags a non-empty queue in RAM
//       (head 0xD27E, tail 0xD27F, entries 0xD280..0xD2FF); while I is clear
//       one entry per call is delivered through a stacked interrupt, its low
//       five bits go to *sound6803.CommandRegister, and every landed store at
//       address `trap` calls sound6803.PortTrap.
// Stores at 0xB000 and above are dropped (the program image is read-only).
//
// The state is grouped in two global structs (cpu6800, sound6803) under its
// documented field names: the sound Z80 of the Z80 boards has registers of
// the same names (sregPC, sregSP, ...), which loose globals would clash with.
#pragma once

#include <cstdint>

#include "machine_memory.h"

struct CPU6800State {
    int64_t sregPC;       // 0 requests a power-on at the next call
    int32_t sCOUNT;       // budget in eighths of a cycle; 32 bits so it cannot wrap
    uint16_t sregD;       // A high byte, B low byte
    uint16_t sregX;
    uint16_t sregSP;
    uint8_t sregFI;       // H 0x20 I 0x10 N 8 Z 4 V 2 C 1; bits 6, 7 as last loaded
    int32_t trap;         // -1: 6809-board mode; else the port-trap address
    int16_t cvsd;         // speech integrator, -16384..16384
    uint8_t SoundIndex;   // pending command (63 = none)
    uint8_t AltSoundIndex;
};

// State of the 6803 board kept beside the interpreter. The explosion sample
// positions are offsets into the board's main image, never host addresses.
struct Sound6803State {
    uint8_t prev3;          // port 2 history of the board's port trap
    int32_t NMIdivider;     // samples since the last non-maskable interrupt
    int32_t ExplosionTable; // offset of the explosion data minus 32768
    int32_t explosion;      // offset of the sample now playing
    int32_t ecount;         // output samples left; 0 = none
    void (*PortTrap)();     // called after a landed store at `trap`; may be null
    uint8_t* CommandRegister;  // receives a delivered command's low five bits
};

extern CPU6800State cpu6800;
extern Sound6803State sound6803;

// SRAM cell where the 6803 board leaves the offset of its explosion data
// (32 bits, little-endian); read at power-on before memory is cleared.
constexpr uint16_t ExplosionBaseCell = 0x0810;
void SetExplosionBaseCell(uint32_t offset);

int Run6800();

// Interrupt entry between calls (the 6803 board's non-maskable interrupt uses
// vector 0xFFFC): pushes CC, B, A, X, PC below SP, sets I, jumps through the
// vector.
void Interrupt6800(uint16_t vector);

// Budget of the calls that ran only skipped opcodes: after this many in one
// call each further one is charged a cycle, so no program can hang the host.
constexpr int Run6800FreeStepLimit = 4096;

// True when the opcode is executed as an instruction, false when skipped.
bool Opcode6800Defined(uint8_t opcode);

// Power-on state: registers and budget zero, CC 0xFF, trap -1, cvsd -16384,
// mailbox empty, the 6803 board state cleared, no port trap.
void PowerOn6800();
