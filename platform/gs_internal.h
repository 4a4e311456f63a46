// Pieces shared by the GS stand-in's units (memory, packet interpreter,
// double buffer and picture). Not for use outside platform/.
#pragma once
#include <cstddef>
#include <cstdint>

#include "gs.h"

// GIF path input: quadwords as the DMA channel delivers them.
void gsGifInput(const Qword* data, size_t quadwords);
// Drops an unfinished GIF tag or image transfer.
void gsResetGifPath();
// Power-on registers and path.
void gsResetRegisters();
// Reads the pixels of the local-to-host transfer the registers describe.
// Returns the bytes delivered (short when the area leaves GS memory).
size_t gsReadTransfer(void* data, size_t bytes);
// One register write, as a GIF packet's A+D form makes it.
void gsWriteRegister(uint32_t address, uint64_t value);
uint64_t gsRegisterValue(uint32_t address);

// Maps or re-creates GS memory; `fresh` forces new zeroed memory.
void gsMapMemory(bool fresh);
// Every byte of GS memory zero again, without writing them where the memory
// file allows.
void gsZeroMemory();

// Bytes per pixel of a pixel format as stored in GS memory (0 = unsupported).
uint32_t gsBytesPerPixel(uint32_t format);

// The movie player's field: shows `picture` (640 x 448, bytes red, green,
// blue, 255; null keeps the picture as it is) and ends the field as a
// vertical blank does (paced in a window, hostFieldEnded).
void gsShowMovieField(const uint32_t* picture);
// In a window: whether the next field's time has come. Headless: never.
bool gsFieldDue();
