/*
 * Runs the main menu pass by pass: MainMenuCPU moves the entry fade, the leave fade and the
 * hand-off to the chosen game, then calls MainMenuHandler, then sets the pictures and brightness
 * that the frame renderer draws. MainMenuHandler turns new button presses into actions. It gives
 * them first to a running demo clip, then to the bonus pages, then to a running memory-card step,
 * then to a due automatic load or save, and last to the icon screen or the open menu table. The
 * shared state (fade, leaving, vivud_material, menumode, memcard_mode, autosave_pending and the
 * others) is what links one pass to the next and ties this unit to the renderer.
 */
#include "menu_handler.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "bonus_clips.h"
#include "card_flows.h"
#include "control_help.h"
#include "loading_screen.h"
#include "game_table.h"
#include "menu_catalogue.h"
#include "menu_draw.h"
#include "menu_frame.h"
#include "menu_items.h"
#include "menu_layout.h"
#include "menu_sounds.h"
#include "pads.h"
#include "previews.h"
#include "pause_menu.h"
#include "settings_block.h"
#include "shell.h"
#include "storage.h"
#include "text.h"

// Counts the passes the same controls have been held, to time auto-repeat of the directions.
int32_t repeat_count = 0;
// Set while a demo clip from the other-games menu plays; while it is set, the handler ignores
// every input except accept.
uint8_t InDemoClip = 0;
// A 640 by 17 caption strip that holds the help line the picture viewer shows along its bottom.
uint8_t viewer_caption[640 * 17];

namespace {

constexpr int kIconColumns = 4;
constexpr int kIconRows = 6;
// The vivud_material value at which the bonus pages are fully shown and take input. The ramp
// counts up to it and does not move while it holds.
constexpr int32_t kVivudShown = 75;
// Setting vivud_material to this starts the fade back out. bonusBrightness maps values from here
// on to 150 - vivud_material, so the ramp runs backwards.
constexpr int32_t kVivudLeaving = 76;

void play(const uint8_t* sound) { SetMenuSound(sound, 1, 0); }

// Compares the settings just gathered with the copy last loaded or saved. Card steps that succeed
// copy SaveBuffer into LastBuffer, and this clears the difference.
bool settingsChanged() { return std::memcmp(SaveBuffer, LastBuffer, sizeof SaveBuffer) != 0; }

bool startsWith(const char* text, const char* prefix)
{
    // Returns false for a null text, so rows with no text never match a prefix.
    return text && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Picks between the ordinary error tables and the card-removed table after a card step fails.
bool cardPresent() { return (StorageStatus(memcard_file, kSaveBufferSize) & 2) != 0; }

// The leave fades out, and the next game or program starts, only with the
// card at rest: no automatic operation due or running, no card step running
// and no card question (or any other table) up. A save the player retried
// by hand thus finishes, or fails whole, before the next program runs.
bool readyToLeave()
{
    return autosave_pending == 0 && autosave_activity == 0 && memcard_mode == 0 && menumode == nullptr;
}

// ---- icon screen ----------------------------------------------------------------

int iconOfLastGame()
{
    // Falls back to icon 0 when no icon carries the current game. When several icons carry it, the
    // last one found wins.
    int current = 0;
    for (int k = 0; k < kIconCount; ++k)
        if (icon[k].game == EmulatorLastGame)
            current = k;
    return current;
}

int iconAt(int column, int row)
{
    for (int k = 0; k < kIconCount; ++k)
        if (icon[k].column == column && icon[k].row == row)
            return k;
    return -1;
}

// Moves the highlight to the first icon found `steps` places on, column or
// row wrapping round.
void moveIcon(int columnStep, int rowStep)
{
    play(MenuSoundIconNav);
    int current = iconOfLastGame();
    // Tries each other column (or row) once. Example: with 4 columns and a step of -1 from column
    // 0, the tries are columns 3, 2 and 1. Adding kIconColumns (or kIconRows) first keeps the
    // modulo from going negative. If no icon lies on that line, the highlight stays where it is.
    const int tries = columnStep ? kIconColumns - 1 : kIconRows - 1;
    for (int k = 1; k <= tries; ++k) {
        const int column = (icon[current].column + kIconColumns + columnStep * k) % kIconColumns;
        const int row = (icon[current].row + kIconRows + rowStep * k) % kIconRows;
        const int found = iconAt(column, row);
        if (found >= 0) {
            current = found;
            break;
        }
    }
    EmulatorLastGame = icon[current].game;
    StartGamePreview();
}

void iconScreen(uint32_t pressed)
{
    if (pressed & kMenuLeft)
        moveIcon(-1, 0);
    if (pressed & kMenuRight)
        moveIcon(1, 0);
    if (pressed & kMenuDown)
        moveIcon(0, 1);
    if (pressed & kMenuUp)
        moveIcon(0, -1);
    // Starting a game only marks the menu as leaving. MainMenuCPU runs the fade to black and the
    // hand-off. A save is queued when the settings differ from those last stored.
    if (pressed & kMenuAccept) {
        leaving = 1;
        UnloadAllVideo();
        play(MenuSoundFlare);
        UpdateToSaveBuffer();
        if (settingsChanged())
            autosave_pending = 2;
    }
    if (pressed & ControlCircle) {
        play(MenuSoundTextAccept);
        SetupMenu(MainOptions);
    }
    if (pressed & ControlSquare) {
        UnloadAllVideo();
        play(MenuSoundFlare);
        // A vivud_material of 1 starts the bonus fade-in ramp. The page counters are cleared here
        // so that a page left open for another game does not carry over.
        vivud_material = 1;
        VivudCategory = BonusCategoryFor(SelectedGame());
        history_skip_lines = trivia_page = simple_menu_scroll = trivia_wrong = menuselect = 0;
        // Tells bonusPages to show the first item of the category once the fade-in has finished.
        first_vivud = 1;
    }
}

// ---- menu rows ----------------------------------------------------------------------

void commit() { SetOptionsOnExit(menumode); }

void accept()
{
    play(MenuSoundTextAccept);
    commit();
}

// Runs the action code stored in a menu row's value. Most cases play a sound, commit the table's
// options through accept or commit, and install the next table. The card cases start a step that
// cardStep then drives pass by pass.
void performAction(int32_t code)
{
    const int game = SelectedGame();
    switch (code) {
    case ActionLeaveMenus:
        commit();
        play(MenuSoundTextCancel);
        UpdateToSaveBuffer();
        SetupMenu(nullptr);
        if (settingsChanged())
            autosave_pending = 2;
        break;
    case ActionGameOptions:
        accept();
        SetupMenu(GameOptions[game]);
        break;
    case ActionControllerSetup:
        accept();
        SetupMenu(ControllerMenus[game]);
        break;
    case ActionResetScores:
        // FreeSpace carries the question text for the confirm table, built from the selected
        // game's name.
        std::snprintf(FreeSpace, sizeof FreeSpace, "_nAre you sure you want to reset the high scores for %s?",
                      GameNames[game]);
        accept();
        SetupMenu(ConfirmHSReset);
        break;
    case ActionSave:
        accept();
        // Clearing autosave_activity marks the load or save as one the player asked for, so
        // cardStep shows the success table rather than returning to MainOptions.
        autosave_activity = 0;
        StartSave();
        break;
    case ActionLoad:
        accept();
        autosave_activity = 0;
        StartLoad();
        break;
    case ActionRestore:
        play(MenuSoundTextNav);
        // Puts each row back to its table value, except rows whose text starts with "_S". The loop
        // stops at the first row with no text.
        for (int i = 0; i < kMaxMenuRows && menumode[i].text; ++i)
            if (!startsWith(menumode[i].text, "_S"))
                options[i] = menumode[i].value;
        break;
    case ActionAccept:
        accept();
        SetupMenu(MainOptions);
        break;
    case ActionCancel:
        play(MenuSoundTextCancel);
        SetupMenu(MainOptions);
        break;
    case ActionConfirmReset:
        play(MenuSoundTextAccept);
        // The reset clears only the selected game's byte in SaveBuffer.
        SaveBuffer[game] = 0;
        SetupMenu(MainOptions);
        break;
    case ActionSoundOptions:
        accept();
        SetupMenu(SoundMenu);
        break;
    case ActionLoadSelected:
        accept();
        // Masking with 3 keeps the index into slot within 0 to 3.
        memcard_file = uint8_t(slot[memcard_item & 3]);
        memcard_mode = 1;
        SetupMenu(Loading);
        break;
    case ActionSaveSelected:
        accept();
        TryToSave();
        break;
    case ActionFormat:
        play(MenuSoundTextAccept);
        StartFormat();
        break;
    case ActionOverwrite:
        play(MenuSoundTextAccept);
        std::memcpy(StoredBuffer, LastBuffer, sizeof StoredBuffer);
        memcard_mode = 4;
        TryToSave();
        break;
    case ActionCancelAutoSave:
        play(MenuSoundTextCancel);
        EmulatorAutoSave = 0;
        SetupMenu(MainOptions);
        break;
    case ActionOtherGames:
        play(MenuSoundTextAccept);
        SetupMenu(DemoMenu);
        break;
    case ActionDemoVideo1:
    case ActionDemoVideo2:
        play(MenuSoundTextAccept);
        // The clip index comes from the action code's offset from ActionDemoVideo1.
        PlayOrPauseClip(kVivudEntry, code - ActionDemoVideo1, 0, 0, 640, 480, 0);
        InDemoClip = 1;
        break;
    case ActionRetryAutoLoad:
        // These only queue the operation. MainMenuHandler starts it on a later pass once the fade
        // rests at 45.
        EmulatorAutoSave = 1;
        autosave_pending = 1;
        break;
    case ActionRetryAutoSave:
        EmulatorAutoSave = 1;
        autosave_pending = 2;
        break;
    default:
        break;
    }
}

int lastRowOfMenu()
{
    int rows = 0;
    while (rows < kMaxMenuRows && menumode[rows].text)
        ++rows;
    // Returns -1 when the table has no text rows.
    return rows - 1;
}

// Moves the highlight up or down to the next row that can carry it, wrapping
// round; stops after one round when no row can.
void moveHighlight(int step)
{
    play(MenuSoundTextNav);
    const int last = lastRowOfMenu();
    int r = menuselect;
    // The highlight moves only over rows 1 to last, so row 0 is never highlighted. The search is
    // capped at kMaxMenuRows steps. It also stops when it comes back to the starting row.
    for (int n = 0; n < kMaxMenuRows; ++n) {
        r += step;
        if (step < 0 && r <= 0)
            r = last;
        if (step > 0 && r > last)
            r = 1;
        if (r == menuselect || CanHighlight(r))
            break;
    }
    // Lets a button assignment settle before the highlight leaves the row. The conflict message is
    // then cleared.
    ResolveButtonConflict(menuselect, r);
    ConflictMessage = 0;
    menuselect = r;
}

// Walks an "_l" row's ascending list to v or to the entry equal to the maximum.
int listStop(const MenuItem& row, int32_t v)
{
    int i = 0;
    // Values are compared as unsigned. Example: with list {1, 2, 5, 10} and max 10, v = 2 gives
    // index 1, while a v that is not in the list stops at the entry equal to max.
    while (uint32_t(row.list[i]) < uint32_t(row.max) && row.list[i] != v)
        ++i;
    return i;
}

void stepValue(int r, int direction)
{
    const MenuItem& row = menumode[r];
    play(MenuSoundTextNav);
    // A row that lists present files only steps through the files present. hi never falls below
    // min, so an empty file list still has one value.
    int32_t hi = row.names == PresentFiles ? total_present - 1 : row.max;
    if (hi < row.min)
        hi = row.min;
    int32_t v = options[r];
    const bool list = startsWith(row.text, "_l") && row.list;
    if (direction < 0) {
        // Values at or below min wrap to hi, and values at or above hi wrap to min. Plain rows
        // step by row.step. List rows move to the neighbouring entry. With the list above and v =
        // 2, Right gives 5 and Left gives 1.
        if (uint32_t(v) <= uint32_t(row.min)) {
            v = hi;
        } else if (list) {
            const int i = listStop(row, v);
            v = i > 0 ? row.list[i - 1] : row.max;
        } else {
            v -= row.step;
        }
    } else {
        if (uint32_t(v) >= uint32_t(hi)) {
            v = row.min;
        } else if (list) {
            const int i = listStop(row, v);
            v = uint32_t(row.list[i]) < uint32_t(row.max) ? row.list[i + 1] : row.min;
        } else {
            v += row.step;
        }
    }
    options[r] = v;
}

bool anchorIsRestore()
{
    // True when the row at CancelButton is an action row whose action is Restore.
    return CancelButton != 0 && !menumode[CancelButton].variable && menumode[CancelButton].value == ActionRestore;
}

void menuRows(uint32_t pressed)
{
    int r = menuselect;
    // With a cancel anchor present, Cross on a value row acts as the row two below the anchor.
    // When the button conflict cannot be resolved, the press is dropped and the error sound plays.
    if ((pressed & ControlCross) && CancelButton != 0 && menumode[r].text && menumode[r].variable &&
        menumode[r].names != PresentFiles) {
        if (ResolveButtonConflict(r, CancelButton + 2) == 1) {
            play(MenuSoundError);
            pressed = 0;
        }
        r = CancelButton + 2;
    }
    // Circle acts as Cross on the anchor row, which runs Restore.
    if ((pressed & ControlCircle) && anchorIsRestore()) {
        r = CancelButton;
        pressed = ControlCross;
    }
    if ((pressed & ControlTriangle) && CancelButton != 0) {
        const char* anchor = menumode[CancelButton].text;
        // Triangle backs out. It uses the row after the anchor in restore tables, in MainOptions
        // and in the two card-choice tables, and the anchor row itself elsewhere.
        const bool nextIsCancel = anchorIsRestore() || menumode == MainOptions ||
                                  (anchor && (std::strcmp(anchor, "Load selected data") == 0 ||
                                              std::strcmp(anchor, "Save to selected location") == 0));
        r = nextIsCancel ? CancelButton + 1 : CancelButton;
        pressed = ControlCross;
    }
    if ((pressed & ControlCross) && r >= 0 && r < kMaxMenuRows)
        performAction(menumode[r].value);
    // The highlight moves from the installed table's highlighted row (the
    // table an action installed starts on its own).
    if (!menumode)
        return;
    if (pressed & kMenuUp)
        moveHighlight(-1);
    if (pressed & kMenuDown)
        moveHighlight(1);
    r = menuselect;
    if (!menumode[r].text || !menumode[r].variable)
        return;
    if (pressed & kMenuLeft)
        stepValue(r, -1);
    if (pressed & kMenuRight)
        stepValue(r, 1);
}

// ---- memory-card step ---------------------------------------------------------------

// Returns true when the step ends the call (busy, or it went on to another step).
bool cardStep()
{
    // Result 4 means the storage call is still busy, so the step repeats on the next pass and the
    // handler does nothing else. Result 0 means success. Mode 1 loads settings, 2 saves them, 3
    // formats and then tries the save, and 4 reads the stored copy into StoredBuffer before the
    // save.
    int result;
    switch (memcard_mode) {
    case 1:
        result = StorageLoad(memcard_file, SaveBuffer, kSaveBufferSize);
        if (result == 4)
            return true;
        if (result == 0) {
            memcard_last = memcard_file;
            UpdateFromSaveBuffer();
            // An automatic load returns quietly to MainOptions. MainMenuCPU then sees
            // autosave_activity and closes the menu.
            SetupMenu(autosave_activity ? MainOptions : LoadSuccessful);
            // Records the loaded settings as the stored ones, so settingsChanged reports no
            // difference.
            std::memcpy(LastBuffer, SaveBuffer, sizeof LastBuffer);
        } else {
            SetupMenu(cardPresent() ? LoadError : CriticalRemoved);
        }
        break;
    case 2:
        result = StorageSave(memcard_file, SaveBuffer, kSaveBufferSize);
        if (result == 4)
            return true;
        if (result == 0) {
            memcard_last = memcard_file;
            autosave_held = 0;
            SetupMenu(autosave_activity ? MainOptions : SaveSuccessful);
            std::memcpy(LastBuffer, SaveBuffer, sizeof LastBuffer);
        } else {
            SetupMenu(cardPresent() ? SaveError : CriticalRemoved);
        }
        break;
    case 3:
        result = StorageFormatDevice(memcard_file);
        if (result == 4)
            return true;
        if (result == 0) {
            TryToSave();
            return true;
        }
        SetupMenu(cardPresent() ? FormatError : CriticalRemoved);
        break;
    case 4:
        result = StorageLoad(memcard_file, StoredBuffer, kSaveBufferSize);
        if (result == 4)
            return true;
        if (result == 0) {
            TryToSave();
            return true;
        }
        SaveCheckFailed();
        break;
    default:
        return false;
    }
    // Only a finished step, whether it worked or failed, clears the mode. The steps that go on to
    // TryToSave return before this line.
    memcard_mode = 0;
    return false;
}

// ---- bonus pages ------------------------------------------------------------------------

void showFirstItem(int game)
{
    UnloadAllVideo();
    menuselect = trivia_wrong = simple_menu_scroll = 0;
    switch (VivudCategory) {
    case VivudInterviews:
        if (InterviewList[game])
            PreviewClip(game, 0, 320, 84, 240, 180);
        break;
    case VivudTrivia:
        if (TriviaList[game] && TriviaHasAnswers(TriviaList[game]))
            PreviewClip(game, trivia_page, 320, 170, 240, 180);
        break;
    case VivudGallery:
        if (GalleryList[game])
            PreviewPicture(game, 0, 320, 50, 240, 300);
        break;
    default:
        break;
    }
    first_vivud = 0;
}

// Down (or the end of a clip) and Up move through a list of captions.
// Returns true when the highlight moved.
bool moveCaption(uint32_t pressed, bool clipEnds)
{
    // With clipEnds set, the end of the previewed clip advances the caption just as Down does.
    if ((pressed & kMenuDown) || (clipEnds && !(pressed & kMenuDown) && ClipJustReachedEnd())) {
        if (pressed & kMenuDown)
            play(MenuSoundTextNav);
        // Down goes to the next caption while more_text is set, otherwise it wraps to caption 0.
        // Up from caption 0 wraps to the value of more_text.
        menuselect = more_text != 0 ? menuselect + 1 : 0;
        return true;
    }
    if (pressed & kMenuUp) {
        play(MenuSoundTextNav);
        menuselect = menuselect != 0 ? menuselect - 1 : more_text;
        return true;
    }
    return false;
}

void triviaPage(int game, uint32_t pressed)
{
    const BonusList list = TriviaList[game];
    const bool right = pressed & kMenuRight;
    // The end of a clip turns the page as Right does, unless Left was pressed on the same pass.
    if (right || (!(pressed & kMenuLeft) && ClipJustReachedEnd())) {
        if (right)
            play(MenuSoundTextNav);
        menuselect = trivia_wrong = simple_menu_scroll = 0;
        trivia_item = TriviaQuestion(list, trivia_page + 1);
        // TriviaQuestion returns the list's end, an empty first string, once the page runs past
        // the last question. The page then wraps to 0.
        trivia_page = trivia_item[0][0] ? trivia_page + 1 : 0;
    } else if (pressed & kMenuLeft) {
        play(MenuSoundTextNav);
        menuselect = trivia_wrong = simple_menu_scroll = 0;
        // Left from page 0 wraps to the last question.
        if (trivia_page == 0)
            trivia_page = TriviaQuestionCount(list);
        --trivia_page;
    } else if (pressed & kMenuDown) {
        play(MenuSoundTextNav);
        // The highlight cycles over three answer positions. Adding 2 modulo 3 steps it back by
        // one.
        menuselect = (menuselect + 1) % 3;
        return;
    } else if (pressed & kMenuUp) {
        play(MenuSoundTextNav);
        menuselect = (menuselect + 2) % 3;
        return;
    } else if (pressed & ControlCross) {
        const char* const* item = TriviaQuestion(list, trivia_page);
        if (!TriviaHasAnswers(item)) {
            // A question with no answers turns Cross into a move to the next position.
            menuselect = (menuselect + 1) % 3;
            return;
        }
        int answer = 0;
        // Counts the answers up to the highlighted one. Example: menuselect 1 with three answers
        // stops at answer 2. The choice is right only if that answer exists and its text starts
        // with '*'.
        while (answer <= menuselect && item[answer + 1][0])
            ++answer;
        if (answer == menuselect + 1 && item[answer][0] == '*') {
            play(MenuSoundTextAccept);
            PlayOrPauseClip(game, trivia_page, 320, 170, 240, 180, 0);
        } else {
            // The wrong-answer mark then shows for 90 passes.
            trivia_wrong = 90;
            UnloadAllVideo();
            play(MenuSoundError);
        }
        return;
    } else {
        return;
    }
    if (TriviaHasAnswers(list))
        PreviewClip(game, trivia_page, 320, 170, 240, 180);
}

// Returns true when the call ends here.
bool bonusPages(uint32_t pressed)
{
    // Returning true ends the handler's call. While the bonus pages fade in or out, no input is
    // read and no card step runs.
    if (vivud_material != kVivudShown)
        return true;
    if (pressed & ControlTriangle) {
        UnloadAllVideo();
        vivud_material = kVivudLeaving;
        play(MenuSoundFlare);
        return true;
    }
    const int game = SelectedGame();
    switch (VivudCategory) {
    case VivudInterviews:
        if (!InterviewList[game])
            break;
        if (pressed & ControlCross) {
            play(MenuSoundTextAccept);
            // Game 8's interview clips start from index 2.
            PlayOrPauseClip(game, menuselect + (game == 8 ? 2 : 0), 320, 84, 240, 180, 0);
        }
        if (moveCaption(pressed, true))
            PreviewClip(game, menuselect, 320, 84, 240, 180);
        break;
    case VivudTrivia:
        if (TriviaList[game])
            triviaPage(game, pressed);
        break;
    case VivudGallery:
        if (!GalleryList[game])
            break;
        if (pressed & ControlCross) {
            play(MenuSoundTextAccept);
            std::memset(viewer_caption, 0, sizeof viewer_caption);
            TextString8("\x02\x03\x04\x05 to move   \x07 button to exit   L1 button or R1 button zoom", 320, 0,
                        viewer_caption, 640, 17, 1, 1, 1);
            ViewPicture(game, menuselect, viewer_caption, 0, 431, 640, 17);
        }
        if (moveCaption(pressed, false))
            PreviewPicture(game, menuselect, 320, 50, 240, 300);
        break;
    case VivudHistory:
        if (!HistoryList[game])
            break;
        if (pressed & ControlCross) {
            play(MenuSoundTextNav);
            if (more_text != 0)
                history_skip_lines = history_next_page - 1;
        }
        if ((pressed & kMenuDown) && more_text != 0)
            ++history_skip_lines;
        if ((pressed & kMenuUp) && history_skip_lines != 0)
            --history_skip_lines;
        break;
    default:
        break;
    }
    const bool category = pressed & (ControlL1 | ControlR1);
    if (pressed & ControlR1) {
        play(MenuSoundTextNav);
        // L1 and R1 cycle the four categories. Adding 3 modulo 4 steps back by one.
        VivudCategory = (VivudCategory + 1) % 4;
    }
    if (pressed & ControlL1) {
        play(MenuSoundTextNav);
        VivudCategory = (VivudCategory + 3) % 4;
    }
    // A change of category, or the first shown pass, unloads any video and shows the new
    // category's first item.
    if (category || first_vivud)
        showFirstItem(game);
    return false;
}

// ---- brightness ---------------------------------------------------------------------------

void bonusBrightness()
{
    // After the turn-round at 76, p runs back down: vivud_material 76 gives 74, and 150 gives 0.
    const int p = vivud_material >= kVivudLeaving ? 150 - vivud_material : vivud_material;
    vivud_pulse = p;
    // Example values: for p 15 to 34 the brightness over-exposes from 255 toward 1000 (p 25 gives
    // 627). For p 35 to 44 it falls from 1000 to 100 over the bonus backdrop. For p 45 to 59 it is
    // black, and frame resets so the pulse starts in phase. For p 60 to 74 it rises by 17 a step.
    // At 75 it pulses at 224 plus or minus 31.
    if (p < 15) {
        fade_value = 255;
    } else if (p < 35) {
        fade_value = ((35 - p) * 255 + (p - 15) * 1000) / 20;
    } else if (p < 45) {
        fade_value = (45 - p) * 100;
        surface1 = VivudBitmap;
    } else if (p < 60) {
        fade_value = 0;
        frame = 0;
        surface1 = surface2 = VivudBitmap;
    } else if (p < kVivudShown) {
        fade_value = (p - 60) * 17;
        surface1 = surface2 = VivudBitmap;
    } else {
        fade_value = int32_t(std::sin(frame / 40.0) * 31.0) + 224;
        surface1 = surface2 = VivudBitmap;
    }
    if (p != kVivudShown)
        ++vivud_material;
    // Back at 0, the bonus pages are closed and the game preview restarts.
    if (p == 0) {
        vivud_material = 0;
        StartGamePreview();
    }
}

void menuBrightness()
{
    vivud_pulse = 0;
    // Example values: after a hand-off from black, fade -10 gives 255 and -5 gives 127. From 0 to
    // 24 the brightness rises 17 a step. From 25 to 44 it falls from 425 to 263. At 45 it pulses
    // at 208 plus or minus 47. From 60 to 79 the leave over-exposes toward 1000. From 80 to 90 it
    // falls from 1000 to 0.
    if (fade < 0)
        fade_value = from_black ? fade * 255 / -10 : 0;
    else if (fade < 25)
        fade_value = fade * 17;
    else if (fade < 45)
        fade_value = ((fade - 25) * 255 + (45 - fade) * 425) / 20;
    else if (fade == 45)
        fade_value = int32_t(std::sin(frame / 20.0) * 47.0) + 208;
    else if (fade < 60)
        fade_value = 255;
    else if (fade < 80)
        fade_value = ((80 - fade) * 255 + (fade - 60) * 1000) / 20;
    else
        fade_value = (90 - fade) * 100;
}

}  // namespace

void MainMenuHandler(uint32_t controls)
{
    // Recording the controls during the entry fade keeps buttons already held from counting as new
    // presses when the menu comes to rest.
    if (fade < 0) {
        last_controls = int32_t(controls);
        return;
    }
    // Only buttons down now and not down on the last pass count as presses.
    uint32_t pressed = controls & ~uint32_t(last_controls);
    if (pressed)
        ConflictMessage = 0;
    if (InDemoClip) {
        if (!(pressed & kMenuAccept) && !ClipJustReachedEnd()) {
            last_controls = int32_t(controls);
            return;
        }
        InDemoClip = 0;
        UnloadAllVideo();
        // The press that ended the clip does nothing more.
        pressed = 0;
        play(MenuSoundTextCancel);
    }
    if (vivud_material != 0) {
        if (bonusPages(pressed))
            return;
        // After a bonus-page pass, a running card step still goes on, but the menu and icon screen
        // get no presses.
        pressed = 0;
    }
    if (cardStep())
        return;
    // Card steps run from the start of the fade. Menu input and automatic operations wait for it
    // to rest at 45.
    if (fade < 45)
        return;
    // Automatic saves rest while a save that could not be read is kept.
    const bool held = autosave_pending == 2 && autosave_held;
    if (EmulatorAutoSave && !held && (autosave_pending == 1 || autosave_pending == 2)) {
        const int operation = autosave_pending;
        autosave_pending = 0;
        autosave_activity = 1;
        if (operation == 1)
            StartLoad();
        else
            StartSave();
        return;
    }
    // A due operation is dropped when automatic saving is off or a save is held.
    autosave_pending = 0;
    if (!menumode) {
        if (!leaving)
            iconScreen(pressed);
    } else {
        menuRows(pressed);
    }
    if (controls == 0) {
        repeat_count = 0;
    } else if (++repeat_count == 90) {
        controls &= ~kMenuDirections;
        repeat_count = 60;
    }
    last_controls = int32_t(controls);
}

void MainMenuCPU(uint32_t controls)
{
    // During the entry fade the counter climbs one step a pass, and the game preview starts when
    // it reaches 45.
    if (fade < 45) {
        if (++fade == 45)
            StartGamePreview();
    } else if (leaving == 1 && readyToLeave()) {
        if (fade < 90) {
            ++fade;
        } else {
            DeInitPreview();
            newGame = SelectedGame();
            EmulatorPlayers = GameEmulatorPlayers[newGame];
            from_black = 1;
            return;
        }
    }
    MainMenuHandler(controls);
    // Once an automatic operation has ended back at MainOptions or with no table, the menu closes
    // and the icon screen returns.
    if (autosave_activity && (menumode == MainOptions || menumode == nullptr)) {
        autosave_activity = 0;
        SetupMenu(nullptr);
    }
    // The main menu picture is set on every pass. bonusBrightness replaces it with the bonus
    // picture for the stages that need it.
    surface1 = surface2 = MainMenuArt;
    if (vivud_material != 0)
        bonusBrightness();
    else
        menuBrightness();
    // The bonus background loop plays only while the bonus pages are fully shown. The menu
    // background loop plays only while the fade rests at 45.
    if (vivud_material != 0 && vivud_pulse == kVivudShown) {
        SetMenuSound(VivudSoundBG, 1, 1);
        SetMenuSound(MenuSoundBG, 0, 1);
    } else {
        SetMenuSound(VivudSoundBG, 0, 1);
        SetMenuSound(MenuSoundBG, fade == 45 ? 1 : 0, 1);
    }
    ++frame;
}

void ResetMenuHandler()
{
    repeat_count = 0;
    InDemoClip = 0;
    std::memset(viewer_caption, 0, sizeof viewer_caption);
}

void ResetMenusToPowerOn()
{
    // Returns each menu unit to its power-on state.
    ResetMenuItems();
    ResetMenuDrawing();
    ResetMenuFrame();
    ResetMenuHandler();
    ResetPauseMenu();
    ResetControlHelp();
    ResetLoadingScreen();
}
