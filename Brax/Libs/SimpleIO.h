// Loading ROM, graphics and EEPROM images from the program's resource archive
// (or from a table of images in memory), and closing archive members without
// cancelling a stream's read.
#pragma once
#include <cstdint>

// Reads `size` bytes of the archive member `name` into `buffer`; 1 when all of
// them arrived, else 0 (a missing member, or a short one: its bytes are in
// the buffer). A missing member prints a line when `musthave` is set (unless
// the archive layer has said why it is missing), a short one always.
int fload(const char* name, void* buffer, int size, int musthave);
// The boards' images are not written back to files: 0.
int fsave(const char* name, const void* buffer, int size);

// One image in memory.
struct FloadSource {
    const char* name;
    const uint8_t* data;
    uint32_t length;  // bytes at data
};
// The table fload_from_memory searches (kept by pointer, not copied).
void set_fload_source(const FloadSource* entries, int count);
// Copies the first entry named exactly `name` into `buffer`, at most `size`
// bytes and never more than the entry holds; 1 when its length is `size`.
// No such entry: 0, or the assertion stop when `musthave` is set.
int fload_from_memory(const char* name, void* buffer, int size, int musthave);

// bin_close for the framework: closing any member would cancel the archive's
// one asynchronous read (a stream's refill), so an outstanding read is
// waited for first. Every member the framework opens is closed through here.
int closeArchiveMember(int handle);

// Power-on state for tests: no load source.
void simpleioResetToPowerOn();
