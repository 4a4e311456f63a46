#include "menu_layout.h"

const BonusIcon bonusicon[kBonusIconCount] = {
    {VivudInterviews, 120, 140}, {VivudTrivia, 270, 100}, {VivudGallery, 390, 90}, {VivudHistory, 520, 100}};

const uint64_t ControlPictureID[kControlPictureEntries + 1] = {
    0x20,      // Select
    0x200000,  // Square
    0x2000000, // R2
    0x800000,  // R1
    0x100000,  // Triangle
    0x80000,   // Circle
    0x40000,   // Cross
    0x3C000,   // right stick
    0x10,      // Start
    0x3C00,    // left stick
    0x3C0,     // d-pad
    0x400000,  // L1
    0x1000000, // L2
    0};

const int32_t ControlPicturePos[kControlPictureEntries + 1][2] = {
    {115, 18}, {243, 18}, {371, 18}, {500, 46}, {500, 129}, {500, 212}, {500, 297},
    {388, 370}, {254, 369}, {117, 370}, {28, 281}, {28, 191}, {28, 100}, {0, 0}};
