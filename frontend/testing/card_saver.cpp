// card-saver: saves generations of a recognisable settings block on the
// memory card of port 0 (TAK_CARDS), for the test that kills it mid-save.
//
//   card-saver loop FIRST [COUNT [STOP]]
//                                  saves generations FIRST, FIRST + 1, ...
//                                  (COUNT of them, or until killed; -1 = no
//                                  end); prints "ready" first, "step N" after
//                                  each step of the card script (one a frame,
//                                  as the menu runs them) and "saved N" after
//                                  each save; after step STOP it stops itself
//                                  (SIGSTOP) until it is continued
//   card-saver look                starts as a program does (the cards are
//                                  seen) and prints "status N" for port 0
//   card-saver check               loads the save as a program start does,
//                                  prints "loaded N" when it is generation N
//                                  intact (else "damaged" or "missing", status
//                                  1), then saves generation N + 1
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "memcard.h"
#include "settings_block.h"
#include "storage.h"

namespace {

// Generation in the first four bytes, every other byte derived from it and
// its position, so a block mixed from two generations is seen.
void fillBlock(uint8_t* block, uint32_t generation)
{
    std::memcpy(block, &generation, 4);
    uint32_t x = generation * 2654435761u + 1;
    for (int i = 4; i < kSaveBufferSize; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        block[i] = uint8_t(x);
    }
}

bool intact(const uint8_t* block, uint32_t& generation)
{
    static uint8_t expected[kSaveBufferSize];
    std::memcpy(&generation, block, 4);
    fillBlock(expected, generation);
    return std::memcmp(block, expected, kSaveBufferSize) == 0;
}

bool announceSteps = false;
long steps = 0;
long stopAfter = -1;

int finish(int result)
{
    while (result == kStorageBusy) {
        result = StorageUpdate();
        if (announceSteps) {
            std::printf("step %ld\n", ++steps);
            std::fflush(stdout);
            if (steps == stopAfter)
                std::raise(SIGSTOP);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }
    return result;
}

bool save(uint32_t generation)
{
    static uint8_t block[kSaveBufferSize];
    fillBlock(block, generation);
    if (finish(StorageSave(0, block, kSaveBufferSize)) != kStorageDone) {
        std::printf("failed %u\n", generation);
        return false;
    }
    std::printf("saved %u\n", generation);
    std::fflush(stdout);
    return true;
}

int check()
{
    if (!(StorageStatus(0, kSaveBufferSize) & StorageFilePresent)) {
        std::printf("missing\n");
        return 1;
    }
    static uint8_t block[kSaveBufferSize];
    uint32_t generation = 0;
    if (finish(StorageLoad(0, block, kSaveBufferSize)) != kStorageDone || !intact(block, generation)) {
        std::printf("damaged\n");
        return 1;
    }
    std::printf("loaded %u\n", generation);
    return save(generation + 1) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    StorageInit();
    hostCardSetLatency(0);
    if (mode == "check")
        return check();
    if (mode == "look") {
        std::printf("status %d\n", StorageStatus(0, kSaveBufferSize));
        return 0;
    }
    if (mode != "loop" || argc < 3) {
        std::printf("usage: card-saver loop FIRST [COUNT [STOP]] | card-saver check | card-saver look\n");
        return 2;
    }
    uint32_t generation = uint32_t(std::strtoul(argv[2], nullptr, 10));
    long count = argc > 3 ? std::strtol(argv[3], nullptr, 10) : -1;
    stopAfter = argc > 4 ? std::strtol(argv[4], nullptr, 10) : -1;
    announceSteps = true;
    std::printf("ready\n");
    std::fflush(stdout);
    for (; count != 0; --count, ++generation)
        if (!save(generation))
            return 1;
    return 0;
}
