// Where things sit on the menu's pictures: the bonus pages' category strip and
// the pad picture of the loading screen with its thirteen label boxes. The
// art tool draws the pictures from the same tables the menus read.
#pragma once
#include <cstdint>

// Bonus page categories.
enum VivudPage : int32_t { VivudInterviews = 0, VivudTrivia = 1, VivudGallery = 2, VivudHistory = 3 };

// One entry of the bonus pages' category strip: x and width in 1/720 of the
// art width.
struct BonusIcon {
    uint8_t category;
    int32_t x, width;
};
constexpr int kBonusIconCount = 4;
extern const BonusIcon bonusicon[kBonusIconCount];
// The strip: 39 rows at panel row 420.
constexpr int kBonusStripRow = 420;
constexpr int kBonusStripRows = 39;

// Icon and strip x positions are in 1/720 of the picture width.
constexpr int kArtUnits = 720;
// The art pictures: 640 pixels wide, panels of 480 rows.
constexpr int kArtWidth = 640;
constexpr int kArtPanelRows = 480;
// Rows of the bonus picture: the lit category strip starts at row 961, the
// unlit one lies in the bonus screen panel (rows 480 to 959).
constexpr int kVivudLitStripRow = 961;
constexpr int kVivudUnlitStripRow = 480 + kBonusStripRow;
// The menu panel's box on the art, where the preview shows.
constexpr int kPreviewBoxX0 = 160, kPreviewBoxY0 = 100, kPreviewBoxX1 = 480, kPreviewBoxY1 = 340;

// The loading screen's pad picture: a label box per control, 112 x 64.
struct ControlBox {
    int32_t width, height;
};
constexpr ControlBox ControlBoxSize = {112, 64};
constexpr int kControlPictureEntries = 13;
// Control masks (ControlBits) of the pictured controls, ended by 0.
extern const uint64_t ControlPictureID[kControlPictureEntries + 1];
// Top-left corner of each control's label box, ended by (0, 0).
extern const int32_t ControlPicturePos[kControlPictureEntries + 1][2];
// Centre of the loading screen's "Loading" line.
constexpr int32_t LoadingPos[2] = {320, 444};
