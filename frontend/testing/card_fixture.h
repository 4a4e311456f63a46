// Test fixture for the memory-card units: a card folder and a disc folder
// with the three icons under a temporary directory, every unit at power-on.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

class CardFixture : public ::testing::Test {
protected:
    std::filesystem::path root, cards, disc;

    void SetUp() override;
    void TearDown() override;

public:
    // Card folders: formatted (marker), unformatted (folder only), none.
    void insertFormatted(int port);
    void insertUnformatted(int port);
    void removeCardFolder(int port);
    // Occupies the card so that `freeClusters` remain.
    void fillCard(int port, int freeClusters);
    std::filesystem::path saveDir(int port) const;
    std::vector<uint8_t> readFile(const std::filesystem::path& p) const;
    void writeFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) const;
    // Every file below `folder` (hidden ones too) by its path relative to it,
    // with its bytes; a folder maps to an empty entry ending in '/'.
    using Snapshot = std::map<std::string, std::vector<uint8_t>>;
    Snapshot snapshot(const std::filesystem::path& folder) const;
    // One line a file: its name and size, for failure messages.
    static std::string describe(const Snapshot& files);

    // Calls `step` until it stops answering 4; returns the last answer.
    int runUntilDone(const std::function<int()>& step, int limit = 100000);
    // Saves / loads the settings block through the storage layer.
    int saveBlock(int port, const uint8_t* block);
    int loadBlock(int port, uint8_t* block);
    // The card as a save cut off (its program killed) before its last step,
    // the rename of its temporary save file over the save file, leaves it:
    // the icons and the temporary file, no save file. True when it is so.
    bool saveAllButTheSaveFile(int port, const uint8_t* block);
};

// Icon images the fixture puts on the disc.
extern const std::vector<uint8_t> kStaticIcon, kCopyIcon, kDeleteIcon;
