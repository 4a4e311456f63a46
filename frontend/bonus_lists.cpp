// The bonus pages' texts: per game, one caption per interview clip and per
// gallery picture, the trivia items (a question with its three answers, the
// right one marked by a leading asterisk, or a single statement) and the
// history pages (a title line, then paragraphs; " " is a blank line). Every
// list ends with an empty string; a trivia list with a second one. A game
// without some material has no list of that kind (null).
//
// Interview captions match the game's clips (NumMovies; Frane 2 shows its
// third clip as its interview, its first two belong to its trivia questions,
// as does each trivia question of the other games with clips: question k plays
// clip k). Gallery captions match the pictures on the disc, three a game.
#include "game_table.h"

namespace {

// ---- interviews ------------------------------------------------------------------

constexpr const char* kVelquardInterviews[] = {
    "The first sketches",  "Sound on a shoestring", "Tuning the waves",   "The cabinet art",
    "Testing on location", "What the players found", "The hyperspace key", "Looking back", ""};
// Five captions for five clips: the caption for clip k is entry k-1, and the empty string after
// the fifth closes the list.
constexpr const char* kVelquard2Interviews[] = {"Starting again", "The new ships", "Inviso explained",
                                                "Harder, not longer", "Last words", ""};
// Seven captions, one per clip. Adding or dropping a clip means changing this list so the counts
// stay equal, and any new caption goes before the closing empty string.
constexpr const char* kFraneInterviews[] = {"Why birds?",       "Flapping by hand", "The lava troll",
                                            "Two players at once", "The eggs",      "Arcade nights",
                                            "Twenty years on", ""};
constexpr const char* kKaltivorInterviews[] = {"Two sticks",     "Robots by the hundred", "A family to rescue",
                                               "The speed of it", "The high score wars",  "Retiring the board",
                                               ""};
// Four captions, then the terminator. A missing terminator would let a reader run past the array.
constexpr const char* kMurgasteInterviews[] = {"The grid", "Bombs away", "Sound effects", "The end screen", ""};
// A single caption. Frane 2's first two clips are taken by the two questions in kFrane2Trivia, so
// this caption belongs to its third clip.
constexpr const char* kFrane2Interviews[] = {"Making the sequel", ""};
constexpr const char* kSkelmorInterviews[] = {"A fighting game",    "Drawing the moves", "Voices",
                                              "The level skip",     "Balancing three",   "Farewell", ""};
// Two captions, like Tivvery's list below. Only Frane 2's list is shorter.
constexpr const char* kVorqInterviews[] = {"Riding the streets", "The ticket system", ""};
constexpr const char* kZoffInterviews[] = {"Flipping the world", "The soundtrack", "Colours",
                                           "The test team",      "Hidden rooms",   "Credits", ""};
constexpr const char* kTivveryInterviews[] = {"Blocks and battles", "Four players", ""};
// Ten captions, the longest interview list. Because "" ends a list, a caption cannot be left blank
// by writing "" inside it; that would cut the list short at that point.
constexpr const char* kCrundelInterviews[] = {"The idea",        "Twin sticks again", "The blitter",
                                              "Building levels", "The announcer",     "Prizes",
                                              "Cutting content", "The location test", "Fan letters",
                                              "One more go",     ""};
constexpr const char* kDromquillanInterviews[] = {"A racing start", "The wrench shop", "Drones", "Finish line",
                                                  ""};
constexpr const char* kWuddleInterviews[] = {"Two hands",     "Throwing things", "The crowd",
                                             "Cabinet tests", "Scoring",         "The last build", ""};

// ---- galleries (three pictures a game) ----------------------------------------------

constexpr const char* kFlyerCabinetBoard[] = {"The flyer", "The cabinet", "The board", ""};
// Gallery sets are shared by several games through GalleryList. Editing a caption here changes it
// for every game that points to this set, so a game that needs its own captions needs its own
// array.
constexpr const char* kArtTitleMarquee[] = {"Concept art", "The title screen", "The marquee", ""};
// Used by the games at indices 2, 5, 8, 13, 18 and 25. Like the other two sets, it holds exactly
// three captions to match three pictures.
constexpr const char* kSketchesScreensPanel[] = {"Early sketches", "In play", "The control panel", ""};

// ---- trivia -------------------------------------------------------------------------

constexpr const char* kDrupoTrivia[] = {
    "How many seconds does a wave last when the game is set as it left the factory?", "15", "*35", "99", "",
    ""};
// Each question is followed by three answers and an empty string, and one more empty string ends
// the list. Two questions therefore give 2×5+1 = 11 strings.
constexpr const char* kVorthanTrivia[] = {
    "What does the Hexwin button do?", "*Fires the hex cannon", "Jumps to the next sector", "Slows time", "",
    "Which bonus life settings can the operator choose?", "Any number", "*Five steps up to 200000",
    "None at all", "", ""};
// The asterisk may sit on any of the three answers: here on the second answer of the first
// question and the first answer of the second. These two questions go with Frane 2's first two
// clips.
constexpr const char* kFrane2Trivia[] = {
    "What does the Transform button turn the bird into?", "A troll", "*A lance-bearing knight", "An egg", "",
    "Which music setting does the sequel add?", "*Background music", "A jukebox", "Speech", "", ""};
// An answer is marked right only when the asterisk is its very first character, as in "*At 20000
// points" and "*Up to 9".
constexpr const char* kBrimmoTrivia[] = {
    "When is the first bonus life given with the factory settings?", "*At 20000 points", "Never",
    "At 60000 points", "",
    "How many lives can a player start with?", "Up to 99", "*Up to 9", "Always 3", "", ""};
constexpr const char* kQivGossinTrivia[] = {
    "How long is the timed phase at most?", "60 seconds", "*90 seconds", "Two minutes", "",
    "Which weapon comes from the van?", "*Missiles", "Oil", "Smoke", "", ""};
// Statement items have no answers: each statement is followed directly by its empty string. Three
// statements make 3×2+1 = 7 strings, ending in two empty strings in a row.
constexpr const char* kHolmgardTrivia[] = {
    "Up to four heroes can play Holmgard at once.", "",
    "Every coin buys health, not lives: the operator sets how much.", "",
    "Magic clears the screen of everything that moves.", "", ""};
// Two statements: five strings, with the last two empty.
constexpr const char* kGleddoTrivia[] = {
    "Two players can continue together when the operator allows it.", "",
    "The difficulty has five settings.", "", ""};
constexpr const char* kHexwindrovesTrivia[] = {
    "A contest track can be chosen for the T-shirt contest.", "",
    "The gas pedal can be a stick held at a position or moved like a lever.", "", ""};

// ---- history ----------------------------------------------------------------------------

constexpr const char* kPlinsetHistory[] = {
    "THE INSIDE STORY ON PLINSET",
    " ",
    "Plinset began as a test of a new board: a fast processor, a blitter that "
    "could move whole pictures, and sound of its own.",
    " ",
    "The team found that a single stick and a handful of buttons were enough "
    "for a game that players came back to night after night.",
    ""};
// The blank-line marker is " ", a single space, because an empty string would end the page.
// Adjacent string literals are joined into one paragraph string at compile time, so a long
// paragraph can be split across source lines without breaking it up.
constexpr const char* kVelquardHistory[] = {
    "THE INSIDE STORY ON VELQUARD",
    " ",
    "Velquard asked players to guard a planet's people while the waves came "
    "faster and faster.",
    " ",
    "Its five buttons looked daunting, yet the best players learnt to use all "
    "of them at once.",
    ""};
// Only one paragraph: title, blank line, paragraph and terminator, four strings in all.
constexpr const char* kVelquard2History[] = {
    "THE INSIDE STORY ON VELQUARD II",
    " ",
    "The sequel kept what worked and added the Inviso, a moment of cover that "
    "every player learnt to save for the worst wave.",
    ""};
constexpr const char* kFraneHistory[] = {
    "THE INSIDE STORY ON FRANE",
    " ",
    "Frane put two riders on flying birds in the same arena, friends one "
    "moment and rivals the next.",
    " ",
    "The flap button was the whole game: tap it gently to hover, hard to "
    "climb.",
    ""};
constexpr const char* kKaltivorHistory[] = {
    "THE INSIDE STORY ON KALTIVOR",
    " ",
    "One stick to move, one to fire: Kaltivor filled the screen with robots "
    "and asked the player to save a family from them.",
    ""};
constexpr const char* kMurgasteHistory[] = {
    "THE INSIDE STORY ON MURGASTE",
    " ",
    "Murgaste was played on a grid seen from above, with bombs that cleared a "
    "whole row at once.",
    ""};
// Index 8 in HistoryList, the same index Frane 2 has in the interview and trivia tables.
constexpr const char* kFrane2History[] = {
    "THE INSIDE STORY ON FRANE 2",
    " ",
    "The sequel gave the riders a way to transform, new enemies and music "
    "that played all through the game.",
    ""};

}  // namespace

// One entry per game, in the same order in all four tables, so the position is what ties a list to
// a game. If the initializer is short, the language fills the trailing entries with null, so each
// row must be counted when a game is added. Index 0 has a history but no interviews.
BonusList InterviewList[26] = {
    nullptr,          kVelquardInterviews, kVelquard2Interviews, kFraneInterviews,     kKaltivorInterviews,
    kMurgasteInterviews, nullptr,          nullptr,              kFrane2Interviews,    nullptr,
    nullptr,          nullptr,             kSkelmorInterviews,   nullptr,              nullptr,
    kVorqInterviews,  nullptr,             kZoffInterviews,      nullptr,              nullptr,
    kTivveryInterviews, nullptr,           kCrundelInterviews,   kDromquillanInterviews, kWuddleInterviews,
    nullptr};
// Eighteen games have gallery captions, cycling through the three shared sets. Indices 9, 12, 14,
// 17, 20, 22, 23 and 24 are null.
BonusList GalleryList[26] = {
    kFlyerCabinetBoard, kArtTitleMarquee,  kSketchesScreensPanel, kFlyerCabinetBoard, kArtTitleMarquee,
    kSketchesScreensPanel, kFlyerCabinetBoard, kArtTitleMarquee, kSketchesScreensPanel, nullptr,
    kFlyerCabinetBoard, kArtTitleMarquee,  nullptr,              kSketchesScreensPanel, nullptr,
    kFlyerCabinetBoard, kArtTitleMarquee,  nullptr,              kSketchesScreensPanel, kFlyerCabinetBoard,
    nullptr,          kArtTitleMarquee,    nullptr,              nullptr,              nullptr,
    kSketchesScreensPanel};
// Question lists sit at indices 6, 7, 8, 10 and 11, and statement-only lists at 16, 18 and 21.
// Index 8 is the only game with both trivia and an interview list.
BonusList TriviaList[26] = {
    nullptr,         nullptr,        nullptr,       nullptr, nullptr,         nullptr, kDrupoTrivia,
    kVorthanTrivia,  kFrane2Trivia,  nullptr,       kBrimmoTrivia, kQivGossinTrivia, nullptr, nullptr,
    nullptr,         nullptr,        kHolmgardTrivia, nullptr, kGleddoTrivia,  nullptr, nullptr,
    kHexwindrovesTrivia, nullptr,    nullptr,       nullptr, nullptr};
// Only indices 0 to 5 and 8 have history pages; every other entry is null.
BonusList HistoryList[26] = {
    kPlinsetHistory, kVelquardHistory, kVelquard2History, kFraneHistory, kKaltivorHistory, kMurgasteHistory,
    nullptr,         nullptr,          kFrane2History,    nullptr,       nullptr,          nullptr,
    nullptr,         nullptr,          nullptr,           nullptr,       nullptr,          nullptr,
    nullptr,         nullptr,          nullptr,           nullptr,       nullptr,          nullptr,
    nullptr,         nullptr};
