/*
 * Runs the pause overlay one pass per call. The first call while hidden arms the menu, and each
 * later pass repaints the whole surface with the veil colour. The veil fades in over kVeilSteps
 * passes, and then the box, the highlight bar and two choices are drawn. A press counts only if
 * its bit was clear in the previous pass, so buttons already held when the pause began do nothing.
 * Closing fades the veil back out one step a pass, and only then returns 1 or sets newGame to
 * kMenuGame.
 */
#include "pause_menu.h"

#include <cstring>

#include "game_interface.h"
#include "game_table.h"
#include "menu_handler.h"
#include "menu_sounds.h"
#include "shell.h"
#include "text.h"
#include "video.h"

namespace {

// Of the two choose buttons, only this bit, kept in closingPress, turns Quit or Yes into quitting;
// Circle there resumes.
constexpr uint32_t kCross = 0x40000;
constexpr uint32_t kChoose = 0xC0000;  // Cross or Circle
constexpr uint32_t kUpDown = 0xCC0;    // d-pad or left stick, up or down
// Each step adds 16 to the veil alpha, so a full veil has alpha 128.
constexpr int kVeilSteps = 8;

// Question is the quit confirmation: highlight 0 is No and 1 is Yes, on the same rows as Continue
// and Quit.
enum PauseState { Hidden = 0, Choosing = 1, Closing = 2, Question = 3 };
enum PauseColour : uint8_t { Veil = 1, Box = 2, Bar = 3, Plain = 4, Chosen = 5 };

int pauseState = Hidden;
// Veil step from 0 to kVeilSteps: it counts up while the menu is open and back down while Closing.
int greying = 0;
int highlight = 0;
uint32_t pauseLastControls = 0;
// The press that closed the menu: it decides between quitting and resuming,
// whatever the auto-repeat does to the remembered controls afterwards.
uint32_t closingPress = 0;

const char* const kPlayerPaused[4] = {"PLAYER 1 GAME PAUSED", "PLAYER 2 GAME PAUSED", "PLAYER 3 GAME PAUSED",
                                      "PLAYER 4 GAME PAUSED"};
const char* const kPadUnplugged[4] = {"Player 1 Controller Unplugged", "Player 2 Controller Unplugged",
                                      "Player 3 Controller Unplugged", "Player 4 Controller Unplugged"};

void setColour(int i, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    EmulatorRed[i] = r;
    EmulatorGreen[i] = g;
    EmulatorBlue[i] = b;
    EmulatorAlpha[i] = a;
}

// Rows [top, top + rows) filled with runs of 8 pixels from cx - 110s, every 8
// pixels while the run starts left of cx + 110s.
void runs(uint8_t* surface, int width, int height, int pitch, int cx, int top, int rows, int s, uint8_t colour)
{
    for (int y = top; y < top + rows; ++y) {
        if (y < 0 || y >= height)
            continue;
        // With s = 1 the runs start at cx - 110 and the last at cx + 106, so 224 columns are
        // filled; with s = 2 exactly 440, from cx - 220 to cx + 219.
        for (int start = cx - 110 * s; start < cx + 110 * s; start += 8)
            for (int x = start; x < start + 8; ++x)
                if (x >= 0 && x < width && x < pitch)
                    surface[y * pitch + x] = colour;
    }
}

void draw(const char* title, uint8_t* surface, int width, int height, int pitch, int s)
{
    const int cx = width / 2, cy = height / 2;
    runs(surface, width, height, pitch, cx, cy - 51 * s, 102 * s, s, Box);
    // The bar starts one row above the option text: row cy - 1 behind Continue, cy - 1 + 17s
    // behind Quit or Yes.
    runs(surface, width, height, pitch, cx, cy - 1 + 17 * s * highlight, 17 * s, s, Bar);
    const bool question = pauseState == Question;
    TextString8(question ? "Quit and return to menu?" : title, cx, cy - 34 * s, surface, pitch, height, Plain, 1, s);
    TextString8(question ? "No" : "Continue", cx, cy, surface, pitch, height, highlight == 0 ? Chosen : Plain, 1, s);
    TextString8(question ? "Yes" : "Quit", cx, cy + 17 * s, surface, pitch, height, highlight == 1 ? Chosen : Plain,
                1, s);
}

}  // namespace

int PauseMenu(uint32_t* controls, uint8_t* surface, int width, int height, int pitch)
{
    const int game = newGame >= 0 && newGame < kGameCount ? newGame : thisGame;
    // The low three bits give the pad count; unless bit 0x40 is set, it is capped at
    // EmulatorPlayers, and at most four pads are read.
    int pads = MaxPlayers[game] & 7;
    if (!(MaxPlayers[game] & 0x40) && pads > EmulatorPlayers)
        pads = EmulatorPlayers;
    uint32_t c = 0;
    for (int i = 0; i < pads && i < 4; ++i)
        c |= controls[i];
    const char* title = "GAME PAUSED";
    // Values 2 to 5 name the pausing player, whose pad alone steers the menu; 6 to 9 change only
    // the title and keep every read pad.
    if (EmulationPaused >= 2 && EmulationPaused <= 5) {
        title = kPlayerPaused[EmulationPaused - 2];
        c = controls[EmulationPaused - 2];
    } else if (EmulationPaused >= 6 && EmulationPaused <= 9) {
        title = kPadUnplugged[EmulationPaused - 6];
    }
    // Remembering the controls on opening makes buttons already held count as unpressed until
    // released and pressed again.
    if (pauseState == Hidden) {
        pauseState = Choosing;
        greying = 0;
        highlight = 0;
        pauseLastControls = c;
        SetMenuSound(MenuSoundTextAccept, 1, 0);
    }
    const int s = width >= 361 ? 2 : 1;
    setColour(Veil, 60, 60, 20, uint8_t(greying * 16));
    setColour(Box, 64, 0, 0, 192);
    setColour(Bar, 255, 0, 0, 224);
    setColour(Plain, 192, 192, 64, 255);
    setColour(Chosen, 255, 255, 255, 255);

    // Fade-out: each pass lowers greying by one and stays paused; at zero, Cross on highlight 1
    // quits and any other closing press resumes.
    if (pauseState == Closing) {
        if (greying > 0) {
            --greying;
            return 0;
        }
        pauseState = Hidden;
        if (highlight == 1 && (closingPress & kCross)) {
            newGame = kMenuGame;
            return 0;
        }
        return 1;
    }
    // The veil repaints the whole surface every pass, so the box first appears on the ninth pass
    // after opening, once greying has reached kVeilSteps.
    std::memset(surface, Veil, size_t(pitch) * size_t(height));
    if (greying == kVeilSteps) {
        // EmulationPaused of 1 skips Continue and Quit and asks the quit question at once.
        if (EmulationPaused == 1)
            pauseState = Question;
        draw(title, surface, width, height, pitch, s);
    }

    if (greying < kVeilSteps)
        ++greying;
    const uint32_t pressed = c & ~pauseLastControls;
    if (pressed & kChoose) {
        SetMenuSound(highlight == 1 ? MenuSoundTextAccept : MenuSoundTextCancel, 1, 0);
        pauseLastControls = c;
        closingPress = pressed;
        // Continue, or any answer to the question, closes the menu; Quit asks first when the last
        // game has players and otherwise closes straight away.
        if (pauseState == Question || highlight == 0) {
            pauseState = Closing;
        } else if (GetGamePlayers(EmulatorLastGame) != 0) {
            pauseState = Question;
            highlight = 0;
        } else {
            pauseState = Closing;
        }
    }
    // After a choose press, pauseLastControls already holds c, so an up or down press in the same
    // pass does not move the highlight.
    if (c & ~pauseLastControls & kUpDown) {
        SetMenuSound(MenuSoundTextNav, 1, 0);
        highlight = 1 - highlight;
    }
    // Input held for 90 passes clears c once, so the next pass sees every held button as newly
    // pressed; the counter then drops to 60, so this repeats every 30 passes.
    if (c == 0) {
        repeat_count = 0;
    } else if (++repeat_count == 90) {
        repeat_count = 60;
        c = 0;
    }
    pauseLastControls = c;
    return 0;
}

void ResetPauseMenu()
{
    pauseState = Hidden;
    greying = 0;
    highlight = 0;
    pauseLastControls = 0;
    closingPress = 0;
}
