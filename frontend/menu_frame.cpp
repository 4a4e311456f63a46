/*
 * Builds each menu frame across three surfaces: UpdateMenuFrame dispatches on TargetSurface to the
 * backdrop (0), the icon layer (1) or the overlay (2). The backdrop and the icon layer copy rows
 * of the art pictures that surface1 and surface2 point to, but copy pixels only when the pointer
 * differs from lastsurface1 or lastsurface2. The icon layer relights icons only when the selected
 * game or bonus category differs from lasticon. The overlay rebuilds its palette and clears itself
 * every frame, then draws the flickering panel, the legend and the menu table (at fade 45), the
 * bonus page (vivud_material 75), or fades to the loading screen while leaving. InitMainMenu runs
 * before the frames; ResetMenuFrame restores power-on state, including the random sequence.
 */
#include "menu_frame.h"

#include <cmath>
#include <cstring>

#include "art_picture.h"
#include "bonus_clips.h"
#include "card_flows.h"
#include "game_table.h"
#include "menu_catalogue.h"
#include "menu_draw.h"
#include "menu_items.h"
#include "menu_layout.h"
#include "loading_screen.h"
#include "menu_sounds.h"
#include "previews.h"
#include "settings_block.h"
#include "shell.h"
#include "text.h"
#include "video.h"

// Art pictures shown on surfaces 0 and 1; the last* pointers record what was last copied, so
// setting them to null forces a full copy on the next frame.
const uint8_t* surface1 = nullptr;
const uint8_t* surface2 = nullptr;
const uint8_t* lastsurface1 = nullptr;
const uint8_t* lastsurface2 = nullptr;
// Id of the icon or category currently lit; 99 (kNoIcon) matches no id, so the next icon-layer
// frame relights.
int32_t lasticon = 99;
int32_t random_game = 0;
// Fade counter: the panel uses thresholds 25 and 45, the menu is drawn only at exactly 45, and
// while leaving the overlay darkens from 80 to 90.
int32_t fade = -10;
int32_t leaving = 0;
int32_t fade_value = 0;
int32_t vivud_pulse = 0;
int32_t VivudCategory = 0;
int32_t first_vivud = 0;
int32_t trivia_page = 0;
const char* const* trivia_item = nullptr;
int32_t trivia_wrong = 0;
int32_t history_skip_lines = 0;
int32_t history_next_page = 0;
int32_t frame = 0;
int32_t last_controls = -1;
int32_t autosave_pending = 0;

namespace {

constexpr int kNoIcon = 99;
constexpr int kPanelTop = 100, kPanelBottom = 340;

// The menu's own pseudo-random sequence (the panel edges' flicker and the
// default game): the same from every start, so runs can be compared.
uint32_t randomState = 1;
// One linear congruential step, returning bits 16 to 30 of the state (0 to 32767); ResetMenuFrame
// sets the state back to 1.
int menuRandom()
{
    randomState = randomState * 1103515245u + 12345u;
    return int((randomState >> 16) & 0x7FFF);
}

ArtPicture pictureOf(const uint8_t* bmp)
{
    // Only the two known art blobs get a size; any other pointer, null included, is read with size
    // 0, so callers check valid() before using the picture.
    const uint32_t size = bmp == MainMenuArt ? MainMenuArtSize : bmp == VivudBitmap ? VivudBitmapSize : 0;
    return ReadArtPicture(bmp, size, kArtWidth);
}

void setColour(int i, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    EmulatorRed[i] = r;
    EmulatorGreen[i] = g;
    EmulatorBlue[i] = b;
    EmulatorAlpha[i] = a;
}

void overlayPalette()
{
    // Entries start as transparent black; entry 0 is magenta with alpha 0, and entries 1 to 12 are
    // black with alpha k*255/26 (1 gives 9, 12 gives 117), the gradient the panel edges use.
    for (int i = 0; i < 256; ++i)
        setColour(i, 0, 0, 0, 0);
    setColour(0, 255, 0, 255, 0);
    for (int k = 1; k <= 12; ++k)
        setColour(k, 0, 0, 0, uint8_t(k * 255 / 26));
    setColour(ColourPanel, 0, 0, 0, 127);
    setColour(ColourWrongMark, 255, 0, 0, 255);
    setColour(ColourMessage, 0, 0, 0, 255);
    setColour(ColourRow, 255, 255, 63, 255);
    setColour(ColourHighlight, 255, 255, 255, 255);
    setColour(ColourBonusText, 32, 32, 0, 255);
    setColour(ColourBonusHighlight, 255, 0, 0, 255);
    setColour(ColourGrey, 127, 127, 31, 255);
}

// ---- surface 0 and 1 ----------------------------------------------------------

void drawBackdrop(uint8_t* surface, int pitch, int height)
{
    // The backdrop is always opaque; its palette is loaded every frame, but pixels are copied only
    // when the picture changes.
    SurfaceAlpha[0] = 255;
    const ArtPicture picture = pictureOf(surface1);
    if (!picture.valid())
        return;
    LoadArtPalette(picture);
    if (surface1 != lastsurface1) {
        CopyArtRows(picture, 0, kArtPanelRows, surface, pitch, height, 0, 0, kArtWidth);
        lastsurface1 = surface1;
    }
}

// Lights `lit` and puts `unlit` back in a row of rectangles of the icon layer.
template <typename Rect>
void relight(const ArtPicture& picture, uint8_t* surface, int pitch, int height, int count, Rect rectOf, int lit,
             int unlit)
{
    // Rectangles whose id matches neither value are left alone; if lit equals unlit, the lit rows
    // win.
    for (int k = 0; k < count; ++k) {
        const auto r = rectOf(k);
        if (r.id == lit)
            CopyArtRows(picture, r.litRow, r.rows, surface, pitch, height, r.toRow, r.x, r.width);
        else if (r.id == unlit)
            CopyArtRows(picture, r.unlitRow, r.rows, surface, pitch, height, r.toRow, r.x, r.width);
    }
}

struct LightRect {
    // litRow and unlitRow are source rows in the picture; toRow, x and width place the copy on the
    // surface.
    int id, x, width, toRow, rows, litRow, unlitRow;
};

void drawIconLayer(uint8_t* surface, int pitch, int height)
{
    const ArtPicture picture = pictureOf(surface2);
    if (!picture.valid())
        return;
    LoadArtPalette(picture);
    // Values above 255 brighten the palette past its art colours; during pulse frames 35 to 44
    // every channel starts from 255, so the picture goes towards white. Example: channel 100 with
    // fade_value 512 gives 200; 200 gives 401, clamped to 255.
    if (fade_value >= 256) {
        const bool flash = vivud_pulse >= 35 && vivud_pulse < 45;
        for (uint8_t* channel : {EmulatorRed, EmulatorGreen, EmulatorBlue})
            for (int i = 0; i < 256; ++i) {
                const int c = flash ? 255 : channel[i];
                const int scaled = c * fade_value / 255;
                channel[i] = uint8_t(scaled < 255 ? scaled : 255);
            }
    }
    SurfaceAlpha[1] = uint8_t(fade_value < 0 ? 0 : fade_value < 255 ? fade_value : 255);
    // While the fade counter is still negative after a start from black, the palette is blanked.
    if (fade < 0 && from_black)
        for (uint8_t* channel : {EmulatorRed, EmulatorGreen, EmulatorBlue})
            std::memset(channel, 0, 256);
    bool recopied = false;
    // A new picture copies its second band of kArtPanelRows rows and resets lasticon, so the
    // relight below runs on the fresh copy.
    if (surface2 != lastsurface2) {
        CopyArtRows(picture, kArtPanelRows, kArtPanelRows, surface, pitch, height, 0, 0, kArtWidth);
        lasticon = kNoIcon;
        recopied = true;
    }
    const int artWidth = picture.width;
    if (vivud_material == 0 && surface2 == MainMenuArt) {
        if (recopied || lasticon != EmulatorLastGame) {
            relight(picture, surface, pitch, height, kIconCount,
                    [&](int k) {
                        const MenuIcon& i = icon[k];
                        // Icon x and width are scaled from kArtUnits to the picture's width; the
                        // lit copy comes from the third band and the unlit copy from the second,
                        // both at the icon's row.
                        return LightRect{i.game, i.x * artWidth / kArtUnits, i.w * artWidth / kArtUnits, i.y, i.h,
                                         2 * kArtPanelRows + i.y, kArtPanelRows + i.y};
                    },
                    EmulatorLastGame, lasticon);
            lasticon = EmulatorLastGame;
        }
    } else if (vivud_material >= 36 && surface2 == VivudBitmap) {
        if (recopied || lasticon != VivudCategory) {
            relight(picture, surface, pitch, height, kBonusIconCount,
                    [&](int k) {
                        const BonusIcon& b = bonusicon[k];
                        return LightRect{b.category, b.x * artWidth / kArtUnits, b.width * artWidth / kArtUnits,
                                         kBonusStripRow, kBonusStripRows, kVivudLitStripRow, kVivudUnlitStripRow};
                    },
                    VivudCategory, lasticon);
            lasticon = VivudCategory;
        }
    }
    lastsurface2 = surface2;
}

// ---- surface 2 ------------------------------------------------------------------

void drawPanel(uint8_t* surface, int pitch, int height)
{
    int mask;
    // Pixels where (x ^ y) & 255 is below mask are cleared, a dither. fade below 25 gives 256 (all
    // cleared). Fade 25 gives 255 and 44 gives 12, so the panel appears. From 45 the value is
    // (fade - 45) * 17: 0 at 45 (all shown) and 255 at 60. During bonus pulses, pulse 15 gives
    // 255.
    if (vivud_material != 0)
        mask = vivud_pulse * 17;
    else if (fade < 25)
        mask = 256;
    else if (fade < 45)
        mask = (45 - fade) * 255 / 20;
    else
        mask = (fade - 45) * 17;
    for (int y = kPanelTop; y < kPanelBottom && y < height; ++y) {
        // Trapezoid edges: at y 100 left is 130, clamped to 160, and right is 501, clamped to 480.
        // At y 339 left is 178 and right 460, each with 0 to 3 pixels of random jitter; clamped
        // edges get no jitter.
        int left = 110 + y * 84 / 418;
        int right = 517 - y * 71 / 418;
        left = left < 160 ? 160 : left + (menuRandom() & 3);
        right = right > 480 ? 480 : right - (menuRandom() & 3);
        uint8_t* row = surface + size_t(y) * size_t(pitch);
        // The 12 pixels inside each edge take palette entries 1 to 12, unless the dither clears
        // them.
        for (int k = 1; k <= 12; ++k) {
            const uint8_t shade = ((k ^ y) & 255) < mask ? 0 : uint8_t(k);
            row[left + k - 1] = shade;
            row[right - k] = shade;
        }
        for (int x = left + 12; x <= right - 13; ++x)
            row[x] = ((x ^ y) & 255) < mask ? 0 : ColourPanel;
    }
}

// Legend lines are drawn upward from y 66, centred on x 320.
void drawLegend(const char* text, uint8_t* surface, int pitch, int height)
{
    for (int line = 0; *text; ++line)
        text = TextString8(text, 320, 100 - (line + 2) * kMenuRowHeight, surface, pitch, height, ColourMessage, 1, 1);
}

const char* legendOfMenu()
{
    if (menumode == LoadSuccessful || menumode == SaveSuccessful)
        return "\x06 button = Continue";
    if (menumode == MainOptions)
        return "\x06 button = Select    \x07 button = Exit";
    // Menus without a cancel row get no legend.
    if (CancelButton == 0)
        return nullptr;
    // The reset variant applies when the cancel row has no variable and its value is
    // ActionRestore.
    if (!menumode[CancelButton].variable && menumode[CancelButton].value == ActionRestore)
        return "\x09 button = Reset Options\n\x06 button = Accept    \x07 button = Cancel";
    return "\x06 button = Accept    \x07 button = Cancel";
}

const char kScrollFooter[] = "\x02\x03 = scroll   \x07 button = games   L1 button or R1 button = categories";
const char kQuestionFooter[] =
    "\x02\x03 = select   \x04\x05 = more   \x07 button = games   L1 button or R1 button = categories";
const char kFactFooter[] = "\x04\x05 = more   \x07 button = games   L1 button or R1 button = categories";
const char* const kNoMaterial[4] = {
    "No interviews available for this game.", "No trivia information available on this game.",
    "No gallery images for this game.", "No history information available on this game."};

BonusList bonusListOf(int game, int category)
{
    // Games out of range and unknown categories give null, which drawBonusPage shows as the
    // no-material message.
    if (game < 0 || game >= kGameCount)
        return nullptr;
    switch (category) {
    case VivudInterviews: return InterviewList[game];
    case VivudTrivia: return TriviaList[game];
    case VivudGallery: return GalleryList[game];
    case VivudHistory: return HistoryList[game];
    default: return nullptr;
    }
}

void drawWrongMark(uint8_t* surface, int pitch, int height)
{
    // Two 10-pixel-wide diagonal strokes over rows 170 to 349 form an X between x 345 and 535; the
    // loop stops at the surface's last row.
    for (int y = 0; y < 180; ++y) {
        const int row = 170 + y;
        if (row >= height)
            break;
        for (int x = 350 + y - 5; x <= 350 + y + 4; ++x)
            surface[size_t(row) * size_t(pitch) + size_t(x)] = ColourWrongMark;
        for (int x = 530 - y - 4; x <= 530 - y + 5; ++x)
            surface[size_t(row) * size_t(pitch) + size_t(x)] = ColourWrongMark;
    }
}

// History: paragraphs wrapped at 240, drawn doubled from y 50, 34 pixels a
// line, after skipping history_skip_lines lines.
void drawHistory(BonusList list, uint8_t* surface, int pitch, int height)
{
    // history_next_page counts every wrapped line, skipped ones included; more_text takes the
    // first character of the undrawn text, so it is nonzero when more follows.
    history_next_page = 0;
    more_text = 0;
    char line[1024];
    int y = 50;
    for (BonusList paragraph = list; (*paragraph)[0]; ++paragraph) {
        for (const char* p = *paragraph; *p;) {
            // Lines go at y 50, 84 and on to 322; the next would be 356, so a page holds 9 lines.
            if (y >= 350) {
                more_text = static_cast<uint8_t>(*p);
                return;
            }
            p = WrapLine(p, 240, line, sizeof line);
            // Skipped lines are counted but not drawn and do not move y.
            if (history_next_page++ < history_skip_lines)
                continue;
            TextString8(line, 80, y, surface, pitch, height, ColourBonusText, 0, 2);
            y += 2 * kMenuRowHeight;
        }
        // A full page with another paragraph after it also reports more.
        if (y >= 350 && paragraph[1][0]) {
            more_text = static_cast<uint8_t>(paragraph[1][0]);
            return;
        }
    }
}

void drawBonusPage(uint8_t* surface, int pitch, int height)
{
    const int game = SelectedGame();
    const BonusList list = bonusListOf(game, VivudCategory);
    const char* name = game >= 0 && game < kGameCount ? GameNames[game] : "";
    const char* footer = kScrollFooter;
    if (!list) {
        TextString8(name, 320, 166, surface, pitch, height, ColourBonusText, 1, 1);
        // The & 3 keeps the index within the four messages.
        TextString8(kNoMaterial[VivudCategory & 3], 320, 234, surface, pitch, height, ColourBonusText, 1, 1);
    } else if (VivudCategory == VivudInterviews || VivudCategory == VivudGallery) {
        TextString8(name, 80, 50, surface, pitch, height, ColourBonusText, 0, 1);
        DrawSimpleMenu(list, 80, 84, 230, 230, surface, pitch, 350, height);
        if (menu_doesnt_fit)
            TextString8("\x02 more \x03", 320, 50, surface, pitch, height, ColourBonusText, 2, 1);
    } else if (VivudCategory == VivudTrivia) {
        trivia_item = TriviaQuestion(list, trivia_page);
        TextString8(name, 80, 50, surface, pitch, height, ColourBonusText, 0, 1);
        // Entry 0 of a trivia item is the question, so menuselect is raised by one while drawing,
        // putting the highlight on an answer, and restored afterwards.
        ++menuselect;
        DrawSimpleMenu(trivia_item, 80, 84, 480, 230, surface, pitch, 350, height);
        --menuselect;
        // The trivia page never keeps a scroll between frames.
        simple_menu_scroll = 0;
        // An empty item, past the last question, keeps the scroll footer.
        if (trivia_item[0][0])
            footer = TriviaHasAnswers(trivia_item) ? kQuestionFooter : kFactFooter;
        // trivia_wrong counts frames down: the X is drawn while it stays nonzero after the
        // decrement, and on the frame it reaches zero the question's clip is shown again.
        if (trivia_wrong != 0) {
            if (--trivia_wrong != 0)
                drawWrongMark(surface, pitch, height);
            else
                PreviewClip(game, trivia_page, 320, 170, 240, 180);  // the question's picture again
        }
    } else {
        drawHistory(list, surface, pitch, height);
    }
    TextString8(footer, 320, 373, surface, pitch, height, ColourMessage, 1, 1);
}

void drawOverlay(uint8_t* surface, int pitch, int height)
{
    if (leaving && fade >= 80) {
        // The loading screen is drawn only once, at fade 80. Overlay opacity is (fade - 80) * 255
        // / 10: 127 at 85 and 255 from 90 on.
        if (fade == 80)
            DrawLoadingScreen(surface, pitch, height, 1);
        for (uint8_t* channel : {EmulatorRed, EmulatorGreen, EmulatorBlue})
            std::memset(channel, 0, 256);
        UsesPaletteAlpha[2] = 0;
        const int opacity = (fade - 80) * 255 / 10;
        SurfaceAlpha[2] = uint8_t(opacity < 255 ? opacity : 255);
        return;
    }
    UsesPaletteAlpha[2] = 1;
    overlayPalette();
    // The overlay is rebuilt from nothing every frame.
    std::memset(surface, 0, size_t(pitch) * size_t(height));
    if (vivud_pulse < 35)
        drawPanel(surface, pitch, height);
    // The menu and its legend appear only at fade exactly 45 with no bonus material; the main-menu
    // legend is held back while an autosave is pending.
    if (fade == 45 && vivud_material == 0) {
        if (!menumode) {
            if (autosave_pending == 0)
                drawLegend("\x08 button = History\n\x06 button = Play    \x09 button = Options", surface, pitch, height);
        } else {
            if (const char* legend = legendOfMenu())
                drawLegend(legend, surface, pitch, height);
            DrawTextMenu(menumode, 180, 108, 280, surface, pitch, height);
        }
    } else if (vivud_material == 75) {
        drawBonusPage(surface, pitch, height);
    }
}

}  // namespace

int SelectedGame()
{
    // The menu entry itself or an out-of-range value falls back to the random default game.
    if (EmulatorLastGame == kMenuGame || EmulatorLastGame < 0 || EmulatorLastGame >= kGameCount)
        return random_game;
    return EmulatorLastGame;
}

const char* const* TriviaQuestion(const char* const* list, int page)
{
    const char* const* item = list;
    // An item is a run of strings ended by an empty string; the walk stops at an item that starts
    // empty, so a page past the end returns the list's terminator.
    for (int k = 0; k < page && item[0][0]; ++k) {
        while (item[0][0])
            ++item;
        ++item;  // past the item's empty string
    }
    return item;
}

int TriviaQuestionCount(const char* const* list)
{
    int count = 0;
    for (const char* const* item = list; item[0][0]; item = TriviaQuestion(item, 1))
        ++count;
    return count;
}

int BonusCategoryFor(int game)
{
    if (game < 0 || game >= kGameCount)
        return VivudInterviews;
    if (HistoryList[game] != nullptr)
        return VivudHistory;
    if (GalleryList[game] != nullptr)
        return VivudGallery;
    if (TriviaList[game] != nullptr)
        return VivudTrivia;
    return VivudInterviews;
}

// True when the item has a question and at least one string after it.
bool TriviaHasAnswers(const char* const* item) { return item[0][0] && item[1][0]; }

void InitMainMenu()
{
    // Every start sets the preview player up again: a game switch in between
    // made another archive current (InitPreview releases what it set up
    // before).
    InitPreview();
    leaving = 0;
    menumode = nullptr;
    last_controls = -1;
    fade = -10;
    frame = 0;
    int k;
    // Picks among the first kIconCount - 1 icons; at least one of them must have randomStart set,
    // or this loop does not end.
    do
        k = menuRandom() % (kIconCount - 1);
    while (!icon[k].randomStart);
    random_game = icon[k].game;
    InitKerning();
    // Without a start from black, the save buffer is refreshed and copied to LastBuffer, so the
    // two match until something changes.
    if (from_black) {
        UpdateFromSaveBuffer();
    } else {
        UpdateToSaveBuffer();
        std::memcpy(LastBuffer, SaveBuffer, sizeof LastBuffer);
    }
    // Pending 1 after a normal start; 2 after a start from black only when the save buffer differs
    // from LastBuffer.
    if (EmulatorAutoSave) {
        if (!from_black)
            autosave_pending = 1;
        else if (std::memcmp(SaveBuffer, LastBuffer, sizeof SaveBuffer) != 0)
            autosave_pending = 2;
    }
    // Null last pointers and kNoIcon force a full copy and a relight on the next frames.
    lastsurface1 = lastsurface2 = nullptr;
    lasticon = kNoIcon;
    UsesPaletteAlpha[0] = 0;
    UsesPaletteAlpha[1] = 0;
    UsesPaletteAlpha[2] = 1;
    SetMenuSound(MenuSoundFlare, 1, 0);
}

void UpdateMenuFrame(uint8_t* surface, int pitch, int height)
{
    // Any other TargetSurface value draws nothing.
    switch (TargetSurface) {
    case 0: drawBackdrop(surface, pitch, height); break;
    case 1: drawIconLayer(surface, pitch, height); break;
    case 2: drawOverlay(surface, pitch, height); break;
    default: break;
    }
}

void StartGamePreview()
{
    // No preview is selected while leaving or on the bonus pages.
    if (!leaving && vivud_material == 0)
        SelectPreview(EmulatorLastGame);
}

void UnloadAllVideo()
{
    UnloadClip();
    StopPreview();
}

void ResetMenuFrame()
{
    surface1 = surface2 = lastsurface1 = lastsurface2 = nullptr;
    lasticon = kNoIcon;
    random_game = 0;
    fade = -10;
    leaving = 0;
    fade_value = 0;
    vivud_pulse = 0;
    VivudCategory = 0;
    first_vivud = 0;
    trivia_page = 0;
    trivia_item = nullptr;
    trivia_wrong = 0;
    history_skip_lines = 0;
    history_next_page = 0;
    frame = 0;
    last_controls = -1;
    autosave_pending = 0;
    // Restarting the sequence at 1 makes the default game and the flicker repeat from power-on.
    randomState = 1;
}
