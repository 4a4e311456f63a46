// The menu's frame: game 14's start (InitMainMenu) and renderer
// (UpdateMenuFrame), drawn on three 8-bit surfaces the video output blends:
//
//   surface 0  the backdrop: the top panel of the current picture, opaque;
//   surface 1  the icon layer: the picture's middle panel with the selected
//              game's icon (or bonus category) lit, faded in over the backdrop;
//   surface 2  the overlay: the translucent panel, the legends, the menus, the
//              bonus pages, and the fade to black when a game starts.
//
// The menu step (MainMenuCPU, menu_handler.h) moves the fades and chooses the
// pictures; this unit draws what that state says.
#pragma once
#include <cstdint>

// Pictures compiled in: 8-bit BMP images, 640 pixels wide, rows bottom-up.
// MainMenuArt: 640 x 1440, three panels of 480 rows (backdrop, icons unlit,
// icons lit). VivudBitmap: 640 x 1000 (bonus backdrop, bonus screen with the
// category strip unlit, the lit strip from row 961); in the programs other
// than VIVUD a one-byte placeholder. LoadingScreen: 640 x 480.
extern const uint8_t MainMenuArt[];
extern const uint32_t MainMenuArtSize;
extern const uint8_t VivudBitmap[];
extern const uint32_t VivudBitmapSize;
extern const uint8_t LoadingScreen[];
extern const uint32_t LoadingScreenSize;

// Menu frame state, shared with the menu step.
extern const uint8_t* surface1;       // picture of the backdrop
extern const uint8_t* surface2;       // picture of the icon layer
extern const uint8_t* lastsurface1;   // pictures last copied (null = copy again)
extern const uint8_t* lastsurface2;
extern int32_t lasticon;              // game (or category) lit on surface 1; 99 = none
extern int32_t random_game;           // default game, used while EmulatorLastGame is 14
extern int32_t fade;                  // -10 at start, 45 shown, 46-90 leaving
extern int32_t leaving;               // 1 once a game was started from the menu
extern int32_t fade_value;            // brightness of surface 1 (above 255 over-exposes)
extern int32_t vivud_pulse;           // step of the change to or from the bonus pages
extern int32_t VivudCategory;         // bonus page: 0 interviews, 1 trivia, 2 gallery, 3 history
extern int32_t first_vivud;           // 1 until the bonus pages showed their first item
extern int32_t trivia_page;           // trivia question shown
extern const char* const* trivia_item;  // its strings
extern int32_t trivia_wrong;          // passes left of the wrong-answer mark
extern int32_t history_skip_lines;    // history lines scrolled off the top
extern int32_t history_next_page;     // lines consumed by the last history drawing
extern int32_t frame;                 // pass counter of the menu step
extern int32_t last_controls;         // the menu step's previous control word
extern int32_t autosave_pending;      // automatic card operation due: 0 none, 1 load, 2 save

// Start of the menu: preview, fades, default game, glyph widths, settings
// block, pending automatic load or save, the menu's flare sound. Runs at
// start-up and on every switch into the menu.
void InitMainMenu();
// Renders surface TargetSurface (0, 1 or 2) of the menu into an 8-bit surface
// of `pitch` bytes a row and `height` rows, and its palette into the shared
// colour arrays.
void UpdateMenuFrame(uint8_t* surface, int pitch, int height);
// Starts the selected game's preview unless the menu is leaving or the bonus
// pages are open.
void StartGamePreview();
// Stops the bonus clip and the preview.
void UnloadAllVideo();

// The game the menus, the bonus pages and the loading screen are about:
// EmulatorLastGame, or random_game while that is 14.
int SelectedGame();
// The first string of trivia question `page` of `list` (the list's end when
// it has fewer questions), and the number of questions.
const char* const* TriviaQuestion(const char* const* list, int page);
int TriviaQuestionCount(const char* const* list);
// The bonus page opened for `game`: 3 history, else 2 gallery, else 1
// trivia, else 0 interviews, by which bonus lists the game has.
int BonusCategoryFor(int game);
// Whether a trivia item has answers after its question.
bool TriviaHasAnswers(const char* const* item);

// Power-on state of the menu frame (no menu shown, fixed random sequence).
void ResetMenuFrame();
