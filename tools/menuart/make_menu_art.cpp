// make-menu-art: draws the pictures the front end compiles in.
//
//   make-menu-art <menu_art.cpp> <vivud_art.cpp> [preview folder]
//
// menu_art.cpp holds MainMenuArt (640 x 1440: the backdrop, the selection
// screen with every icon unlit, the same with every icon lit, each 480 rows)
// and LoadingScreen (640 x 480: the pad picture whose label boxes the loading
// screen fills). vivud_art.cpp holds VivudBitmap (640 x 1000: the bonus
// backdrop, the bonus screen with its category strip unlit, and the lit strip
// from row 961). The icons sit where the icon table puts them, the strip and
// the label boxes where the menus' layout tables do, and every word is drawn
// with the front end's own font. With a preview folder, each picture is also
// written there as a PNG.
#include <cstdio>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

#include "canvas.h"
#include "game_table.h"
#include "generated_source.h"
#include "menu_layout.h"
#include "png_file.h"
#include "text.h"

using menuart::Canvas;
using menuart::Rgb;

namespace {

constexpr int W = kArtWidth;
constexpr int P = kArtPanelRows;

// ---- the selection screen ----------------------------------------------------

// Palette of MainMenuArt.
enum MenuColour : uint8_t {
    kBlack = 0,
    kSide = 1,         // 1-48: the side columns, dark to light
    kSideCount = 48,
    kBand = 49,        // 49-96: the centre band, light to warmer
    kBandCount = 48,
    kTileDim = 97,     // 97-120: unlit tile of icon entry k
    kTileLit = 121,    // 121-144: lit tile of icon entry k
    kWhite = 145,
    kInk = 146,
    kTileEdge = 147,
    kLitEdge = 148,
    kTitle = 149,
    kTitleShadow = 150,
    kDimText = 151,
    kOrnament = 152,
};

// Short lines naming each game on its icon, narrow enough for the icon.
struct IconLabel {
    int game;
    const char* lines[4];
};
constexpr IconLabel kIconLabels[] = {
    {0, {"Plin", "set"}},          {1, {"Vel", "quard"}},         {2, {"Vel", "quard", "II"}},
    {3, {"Frane"}},                {4, {"Kal", "tivor"}},         {5, {"Mur", "gaste"}},
    {6, {"Drupo!"}},               {7, {"Vor", "than"}},          {8, {"Frane", "2"}},
    {10, {"Brim", "mo"}},          {11, {"Qiv", "Gos", "sin"}},   {12, {"Skel", "mor"}},
    {13, {"Mor", "vek's", "Dun", "len"}}, {15, {"Vorq\xB0"}},     {16, {"Holm", "gard"}},
    {17, {"ZOFF"}},                {18, {"Gled", "do", "Per", "risk"}}, {19, {"Tum", "brick"}},
    {20, {"Tiv", "very"}},         {21, {"Hex", "win", "dro", "ves"}}, {22, {"Crun", "del"}},
    {23, {"Drom", "quil", "lan"}}, {24, {"Wud", "dle"}},          {25, {"Gras", "kel", "lons"}},
};

const IconLabel& labelOf(int game)
{
    for (const IconLabel& label : kIconLabels)
        if (label.game == game)
            return label;
    return kIconLabels[0];
}

void setColours(Canvas& art, std::initializer_list<std::pair<int, Rgb>> colours)
{
    for (const auto& [index, colour] : colours)
        art.setColour(index, colour);
}

// A colour of the hue wheel, at `level` / 255 brightness.
Rgb hue(int step, int steps, int level, int floor)
{
    const int h = step * 6 * 256 / steps;
    const int sector = h / 256, f = h % 256;
    int r = 0, g = 0, b = 0;
    switch (sector % 6) {
    case 0: r = 255, g = f, b = 0; break;
    case 1: r = 255 - f, g = 255, b = 0; break;
    case 2: r = 0, g = 255, b = f; break;
    case 3: r = 0, g = 255 - f, b = 255; break;
    case 4: r = f, g = 0, b = 255; break;
    default: r = 255, g = 0, b = 255 - f; break;
    }
    auto scale = [&](int c) { return uint8_t(floor + (c * (level - floor)) / 255); };
    return Rgb{scale(r), scale(g), scale(b)};
}

void menuPalette(Canvas& art)
{
    art.ramp(kSide, kSideCount, Rgb{12, 8, 40}, Rgb{24, 78, 120});
    art.ramp(kBand, kBandCount, Rgb{252, 244, 216}, Rgb{226, 204, 160});
    for (int k = 0; k < kIconCount; ++k) {
        art.setColour(kTileDim + k, hue(k * 7 % kIconCount, kIconCount, 120, 30));
        art.setColour(kTileLit + k, hue(k * 7 % kIconCount, kIconCount, 255, 150));
    }
    setColours(art, {
        {kWhite, {255, 255, 255}},
        {kInk, {24, 18, 36}},
        {kTileEdge, {70, 70, 96}},
        {kLitEdge, {255, 244, 140}},
        {kTitle, {190, 70, 20}},
        {kTitleShadow, {120, 100, 70}},
        {kDimText, {200, 200, 220}},
        {kOrnament, {180, 150, 100}},
    });
}

// Icon rectangle of entry k in picture pixels.
struct Box {
    int x, y, w, h;
};
Box iconBox(int k)
{
    return Box{icon[k].x * W / kArtUnits, icon[k].y, icon[k].w * W / kArtUnits, icon[k].h};
}

// One icon: a rounded tile with the game's name, lit or unlit.
void drawIcon(Canvas& art, int top, int k, bool lit, bool silhouette)
{
    const Box b = iconBox(k);
    const int x = b.x + 2, y = top + b.y + 2, w = b.w - 4, h = b.h - 4;
    if (silhouette) {
        art.roundedBox(x + 3, y + 3, w - 6, h - 6, 5, uint8_t(kSide + 4));
        return;
    }
    art.roundedBox(x, y, w, h, 6, lit ? kLitEdge : kTileEdge);
    art.roundedBox(x + 2, y + 2, w - 4, h - 4, 5, uint8_t((lit ? kTileLit : kTileDim) + k));
    const IconLabel& label = labelOf(icon[k].game);
    int lines = 0;
    while (lines < 4 && label.lines[lines])
        ++lines;
    // Four lines sit closer together to fit the shortest icons.
    const int spacing = lines > 3 ? 14 : 16;
    int ty = y + h / 2 - lines * spacing / 2 - 2;
    for (int i = 0; i < lines; ++i, ty += spacing)
        art.text(label.lines[i], x + w / 2, ty, lit ? kInk : kDimText, 1);
}

// The layout shared by the three panels: dark side columns, a light centre
// band with the title, and an ornament below the menu panel.
void drawSelectionBase(Canvas& art, int top, bool dim)
{
    const int shade = dim ? 0 : 14;
    for (int y = 0; y < P; ++y) {
        const int s = kSide + shade + y * (kSideCount - 15) / P;
        art.fill(0, top + y, W, 1, uint8_t(s));
    }
    const int bandX = 140, bandW = W - 2 * bandX;
    art.verticalRamp(bandX, top, bandW, P, dim ? kBand + 20 : kBand, dim ? 28 : kBandCount - 20);
    art.fill(bandX - 3, top, 3, P, kOrnament);
    art.fill(bandX + bandW, top, 3, P, kOrnament);
    art.text("Tolven Arcade Keepsakes", W / 2 + 1, top + 9, kTitleShadow, 1, 2);
    art.text("Tolven Arcade Keepsakes", W / 2, top + 8, kTitle, 1, 2);
    for (int x = bandX + 20; x < bandX + bandW - 20; x += 12)
        art.disc(x, top + 352, 2, kOrnament);
    art.text("Arcade boards of the nineteen-eighties", W / 2, top + 420, kTitleShadow, 1);
}

Canvas mainMenuArt()
{
    Canvas art(W, 3 * P);
    menuPalette(art);
    drawSelectionBase(art, 0, true);
    drawSelectionBase(art, P, false);
    drawSelectionBase(art, 2 * P, false);
    for (int k = 0; k < kIconCount; ++k) {
        drawIcon(art, 0, k, false, true);
        drawIcon(art, P, k, false, false);
        drawIcon(art, 2 * P, k, true, false);
    }
    return art;
}

// ---- the bonus pages ---------------------------------------------------------

enum VivudColour : uint8_t {
    kVivudSide = 1,  // 1-48
    kPage = 49,      // 49-96: the page, light
    kTab = 97,
    kTabLit = 98,
    kTabEdge = 99,
    kTabLitEdge = 100,
    kVivudInk = 101,
    kVivudTitle = 102,
    kVivudShadow = 103,
    kVivudOrnament = 104,
    kVivudPale = 105,
};

constexpr const char* kCategoryNames[kBonusIconCount] = {"Interviews", "Trivia", "Gallery", "History"};

void vivudPalette(Canvas& art)
{
    art.ramp(kVivudSide, 48, Rgb{40, 8, 20}, Rgb{130, 60, 40});
    art.ramp(kPage, 48, Rgb{250, 246, 232}, Rgb{232, 220, 190});
    setColours(art, {
        {kTab, {110, 80, 60}},
        {kTabLit, {255, 210, 90}},
        {kTabEdge, {70, 40, 30}},
        {kTabLitEdge, {255, 250, 210}},
        {kVivudInk, {30, 20, 10}},
        {kVivudTitle, {255, 220, 120}},
        {kVivudShadow, {60, 20, 10}},
        {kVivudOrnament, {190, 140, 80}},
        {kVivudPale, {230, 200, 170}},
    });
}

void drawTab(Canvas& art, int stripTop, int category, bool lit)
{
    const BonusIcon& tab = bonusicon[category];
    const int x = tab.x * W / kArtUnits, w = tab.width * W / kArtUnits;
    art.roundedBox(x + 2, stripTop + 2, w - 4, kBonusStripRows - 4, 7, lit ? kTabLitEdge : kTabEdge);
    art.roundedBox(x + 4, stripTop + 4, w - 8, kBonusStripRows - 8, 6, lit ? kTabLit : kTab);
    art.text(kCategoryNames[tab.category], x + w / 2, stripTop + 11, lit ? kVivudInk : kVivudPale, 1);
}

void drawBonusBase(Canvas& art, int top, bool dim)
{
    for (int y = 0; y < P; ++y)
        art.fill(0, top + y, W, 1, uint8_t(kVivudSide + (dim ? 0 : 12) + y * 30 / P));
    art.roundedBox(60, top + 40, W - 120, 366, 10, kVivudOrnament);
    art.verticalRamp(64, top + 44, W - 128, 358, dim ? kPage + 24 : kPage, dim ? 24 : 40);
    art.text("BONUS MATERIAL", W / 2 + 1, top + 5, kVivudShadow, 1, 2);
    art.text("BONUS MATERIAL", W / 2, top + 4, kVivudTitle, 1, 2);
}

Canvas vivudBitmap()
{
    Canvas art(W, 1000);
    vivudPalette(art);
    drawBonusBase(art, 0, true);
    drawBonusBase(art, P, false);
    art.fill(0, kVivudLitStripRow - 1, W, 1000 - kVivudLitStripRow + 1, kVivudSide + 30);
    for (int c = 0; c < kBonusIconCount; ++c) {
        drawTab(art, kVivudUnlitStripRow, c, false);
        // The lit strip takes the unlit strip's background, so a lit tab
        // replaces an unlit one and nothing else.
        art.paste(art, 0, kVivudUnlitStripRow, W, kBonusStripRows, 0, kVivudLitStripRow);
    }
    for (int c = 0; c < kBonusIconCount; ++c)
        drawTab(art, kVivudLitStripRow, c, true);
    return art;
}

// ---- the loading screen ------------------------------------------------------

enum LoadingColour : uint8_t {
    kLoadingInk = 0,  // the darkest colour: the loading screen draws its labels in it
    kPaper = 1,       // 1-32
    kPadBody = 40,
    kPadEdge = 41,
    kPadDark = 42,
    kButton = 43,
    kLeader = 44,
    kBoxEdge = 45,
    kSymbol = 46,
};

// Where each pictured control sits on the pad, in the order of ControlPictureID.
constexpr int kControlPoint[kControlPictureEntries][2] = {
    {292, 206}, {386, 206}, {430, 128}, {430, 144}, {410, 176}, {440, 206},
    {410, 236}, {370, 276}, {348, 206}, {270, 276}, {230, 206}, {210, 144}, {210, 128}};

Canvas loadingScreen()
{
    Canvas art(W, P);
    // Entries the picture does not use are white, so that the ink (entry 0)
    // is the darkest colour, which the loading screen writes its labels in.
    for (int i = 0; i < 256; ++i)
        art.setColour(i, Rgb{255, 255, 255});
    art.ramp(kPaper, 32, Rgb{248, 246, 236}, Rgb{214, 220, 232});
    setColours(art, {
        {kLoadingInk, {16, 16, 40}},
        {kPadBody, {120, 124, 140}},
        {kPadEdge, {60, 62, 80}},
        {kPadDark, {84, 86, 104}},
        {kButton, {200, 202, 214}},
        {kLeader, {150, 150, 170}},
        {kBoxEdge, {196, 200, 216}},
        {kSymbol, {40, 40, 70}},
    });
    art.verticalRamp(0, 0, W, P, kPaper, 32);

    // The pad: body, grips, shoulder buttons.
    art.fill(196, 118, 48, 18, kPadEdge);
    art.fill(396, 118, 48, 18, kPadEdge);
    art.fill(198, 120, 44, 14, kButton);
    art.fill(398, 120, 44, 14, kButton);
    art.fill(196, 136, 48, 14, kPadEdge);
    art.fill(396, 136, 48, 14, kPadEdge);
    art.fill(198, 138, 44, 10, kButton);
    art.fill(398, 138, 44, 10, kButton);
    art.disc(232, 290, 44, kPadEdge);
    art.disc(408, 290, 44, kPadEdge);
    art.roundedBox(176, 146, 288, 136, 40, kPadEdge);
    art.disc(232, 290, 41, kPadBody);
    art.disc(408, 290, 41, kPadBody);
    art.roundedBox(179, 149, 282, 130, 38, kPadBody);
    // D-pad, face buttons, sticks, Select and Start.
    art.fill(222, 180, 16, 52, kPadDark);
    art.fill(204, 198, 52, 16, kPadDark);
    const char* const faces[4] = {"\x07", "\x09", "\x06", "\x08"};
    const int faceAt[4][2] = {{410, 176}, {440, 206}, {410, 236}, {380, 206}};
    for (int i = 0; i < 4; ++i) {
        art.disc(faceAt[i][0], faceAt[i][1], 13, kPadEdge);
        art.disc(faceAt[i][0], faceAt[i][1], 11, kButton);
        art.text(faces[i], faceAt[i][0] + 1, faceAt[i][1] - 17, kSymbol, 1, 2);
    }
    for (int x : {270, 370}) {
        art.disc(x, 276, 22, kPadEdge);
        art.disc(x, 276, 16, kPadDark);
    }
    art.roundedBox(280, 202, 24, 9, 4, kPadDark);
    art.roundedBox(336, 202, 24, 9, 4, kPadDark);

    // Label boxes and their leader lines to the controls.
    for (int e = 0; e < kControlPictureEntries; ++e) {
        const int bx = ControlPicturePos[e][0], by = ControlPicturePos[e][1];
        const int w = ControlBoxSize.width, h = ControlBoxSize.height;
        const int px = kControlPoint[e][0], py = kControlPoint[e][1];
        const int ax = px < bx ? bx : (px > bx + w ? bx + w : bx + w / 2);
        const int ay = py < by ? by : (py > by + h ? by + h : by + h / 2);
        art.line(ax, ay, px, py, kLeader);
        art.frame(bx, by, w, h, 1, kBoxEdge);
    }
    return art;
}

// ---- output ------------------------------------------------------------------

bool writePicture(const Canvas& art, const std::string& previewFolder, const char* name)
{
    if (previewFolder.empty())
        return true;
    const std::string path = previewFolder + "/" + name + ".png";
    return pngWrite(path.c_str(), art.rgba().data(), art.width(), art.height());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: make-menu-art <menu_art.cpp> <vivud_art.cpp> [preview folder]\n");
        return 2;
    }
    InitKerning();
    const std::string previews = argc == 4 ? argv[3] : "";
    const Canvas menu = mainMenuArt();
    const Canvas loading = loadingScreen();
    const Canvas vivud = vivudBitmap();
    const std::string comment = "Pictures of the front end, drawn by make-menu-art from the project's own\n"
                                "shapes and font.";
    const bool ok = menuart::writeByteArraySource(argv[1], comment,
                                                  {{"MainMenuArt", menu.bmp()}, {"LoadingScreen", loading.bmp()}}) &&
                    menuart::writeByteArraySource(argv[2], comment, {{"VivudBitmap", vivud.bmp()}}) &&
                    writePicture(menu, previews, "MainMenuArt") && writePicture(loading, previews, "LoadingScreen") &&
                    writePicture(vivud, previews, "VivudBitmap");
    if (!ok) {
        std::fprintf(stderr, "make-menu-art: cannot write the pictures\n");
        return 1;
    }
    return 0;
}
