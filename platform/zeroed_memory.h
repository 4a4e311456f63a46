// Memory that starts zeroed and costs nothing until it is touched: the host
// hands out its pages, zeroed, on first use. Large emulated memories (a CPU's
// address space, the IOP's and the SPU2's memory) live here, so that the
// parts a program never uses take no room. Zeroing them again (a reset to
// power-on) writes only the pages in memory, which the next power-on mostly
// touches again; the others stay untaken. In the
// sanitizer build it is a plain heap block, whose bounds the sanitizer checks.
#pragma once
#include <cstddef>
#include <cstdint>

class ZeroedMemory {
public:
    ZeroedMemory() = default;
    explicit ZeroedMemory(size_t bytes) { allocate(bytes); }
    ~ZeroedMemory() { release(); }
    ZeroedMemory(const ZeroedMemory&) = delete;
    ZeroedMemory& operator=(const ZeroedMemory&) = delete;

    // Replaces what is held by `bytes` zeroed bytes. Ends the program with one
    // line when the host has no memory left.
    void allocate(size_t bytes);
    // Every byte zero again.
    void zero();
    // The same but for the `keptBytes` bytes from `keptFrom`, which hold what
    // they held: an owner that rewrites them whole keeps their pages.
    void zeroExcept(size_t keptFrom, size_t keptBytes);
    void release();

    // False in the sanitizer build, whose blocks are written when zeroed.
    static bool pagesOnDemand();

    uint8_t* data() const { return bytes; }
    size_t size() const { return length; }

private:
    void zeroRange(size_t from, size_t to);

    uint8_t* bytes = nullptr;
    size_t length = 0;
};
