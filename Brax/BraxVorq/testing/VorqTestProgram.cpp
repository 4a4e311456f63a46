/*
 * Builds the archive of a test program for the VORQS board. The assembly source kProgram is joined
 * with generated .word tables (palettes and the ball's circle positions) and assembled at 0x8000
 * into a 32 KB program ROM. The graphics ROMs are filled with bit-plane tiles that encodePixels
 * makes from glyphs, brick patterns and a ball. The labels pals, ytab and xtab used by the
 * assembly exist only in the text that tables() appends, so the program assembles only together
 * with it.
 */
#include "VorqTestProgram.h"

#include <cmath>
#include <cstring>
#include <string>

#include "SoundVorq.h"
#include "asmT11.h"
#include "test_content.h"

namespace vorqtest {

namespace {

// Circle positions of the ball by the stick's angle value (-71 to 71, plus
// 72 as the index): motion-object words 0 (y) and 2 (x).
constexpr int kPositions = 144;
// The circle is centred on the 512 x 384 screen.
constexpr int kCentreX = 256, kCentreY = 192, kRadius = 120;

// The palette loop copies 224 words from pals to 0x1000: 64 motion-object, 32 alphanumeric and 128
// play-field entries, in the order tables() emits them. stick keeps only the fourth reply of
// command 23, the angle; MOVB R0, R0 sign-extends it, and adding 72 maps -71..71 to index 1..143,
// doubled into a word offset. The score entry follows the protocol: command, one read for the ACK,
// six argument bytes (0, score high byte, low byte, initials), then one more read. fetchhi resends
// 17 each frame, restarting the dump, and drops the bits 16-23 byte.
constexpr const char* kProgram = R"(
FRAMES = 0x0200
SCORE  = 0x0202
PREV   = 0x0204
HIGH   = 0x0206
ANGLE  = 0x0208
SNDCMD = 0x1680
REPLY  = 0x1C00
SWITCH = 0x1800
PLAYMODE = 0x018F
        .org 0x8000
start:  MOV   #0x0800, SP
        MOVB  #0, @#0x15A0          ; reset the sound board
        MOV   #frame, @#0x40        ; frame interrupt: level 1
        MOV   #0x00E0, @#0x42
        MOV   #slice, @#0x50
        MOV   #0x00E0, @#0x52
        CLR   @#FRAMES
        CLR   @#SCORE
        CLR   @#PREV
        MOVB  #4, @#PLAYMODE          ; attract mode: no player in play
        CLRB  @#0x01F5
        MOV   #pals, R0             ; palettes: motion objects, alphanumerics, play field
        MOV   #0x1000, R1
        MOV   #224, R2
palcp:  MOV   (R0)+, (R1)+
        SOB   R2, palcp
        TST   @#0x8038              ; play field, rows 0-31
        MOV   #0x2000, R1
        CLR   R4
        JSR   PC, bricks
        TST   @#0x803C              ; rows 32-63
        MOV   #0x2000, R1
        JSR   PC, bricks
        TST   @#0x8030              ; alphanumerics
        MOV   #0x2000, R1           ; clear the 48 rows
        MOV   #3072, R2
clr:    CLR   (R1)+
        SOB   R2, clr
        MOV   #0x2130, R1
        MOV   #title, R2
        CLR   R3
        JSR   PC, text
        MOV   #0x3608, R1
        MOV   #lscore, R2
        JSR   PC, text
        MOV   #0x3650, R1
        MOV   #lhigh, R2
        JSR   PC, text
        MOV   #8, @#0x1600          ; the frame interrupt
        MTPS  #0
main:   MOV   @#FRAMES, R0
wait:   CMP   @#FRAMES, R0
        BEQ   wait
        MOV   @#FRAMES, R0          ; scroll one pixel a frame
        ASL   R0
        ASL   R0
        ASL   R0
        ASL   R0
        ASL   R0
        ASL   R0
        MOV   R0, @#0x1700
        JSR   PC, stick
        JSR   PC, buttons
        JSR   PC, fetchhi           ; the table may have come from the front end
        JSR   PC, show
        BR    main

; ---- the play field: 4096 cells from R1, numbered on from R4 ----
bricks: MOV   #4096, R2
brk:    MOV   R4, R0                ; palette: cell row / 8
        ASL   R0
        BIC   #0143777, R0
        MOV   R4, R5                ; tile 1-8: column / 8
        ASR   R5
        ASR   R5
        ASR   R5
        BIC   #0177770, R5
        INC   R5
        BIS   R5, R0
        MOV   R0, (R1)+
        INC   R4
        SOB   R2, brk
        RTS   PC

; ---- the stick through the sound board: spin, crossing, angle ----
stick:  MOVB  #23, @#SNDCMD
        CLR   R0
        BISB  @#REPLY, R0
        CLR   R0
        BISB  @#REPLY, R0
        CLR   R0
        BISB  @#REPLY, R0
        CLR   R0
        BISB  @#REPLY, R0           ; the angle value, -71 to 71
        MOVB  R0, R0
        ADD   #72, R0
        MOV   R0, @#ANGLE
        ASL   R0
        MOV   ytab(R0), @#0x3800    ; motion object 0: the ball
        MOV   #0x0001, @#0x3802
        MOV   xtab(R0), @#0x3804
        MOV   #0xC000, @#0x3806     ; priority class 3, palette 0, no link
        RTS   PC

; ---- buttons: kick scores, jump enters the score ----
buttons: MOV  @#SWITCH, R0
        COM   R0
        BIC   #0177477, R0          ; kick 0x80, jump 0x40, pressed = 1
        MOV   R0, R1
        BIC   @#PREV, R1            ; new presses
        MOV   R0, @#PREV
        BIT   #0x80, R0
        BEQ   nokick
        CMP   @#SCORE, #60000
        BHIS  nokick
        ADD   #1000, @#SCORE
nokick: BIT   #0x80, R1
        BEQ   nokick2
        CLRB  @#PLAYMODE              ; a kick starts the game for player 1
        MOVB  #91, @#SNDCMD
nokick2: BIT  #0x40, R1
        BEQ   nojump
        MOVB  #15, @#SNDCMD         ; enter the score into table 0
        CLR   R0
        BISB  @#REPLY, R0
        MOVB  #0, @#SNDCMD
        MOV   @#SCORE, R0
        SWAB  R0
        MOVB  R0, @#SNDCMD
        SWAB  R0
        MOVB  R0, @#SNDCMD
        MOVB  #'T, @#SNDCMD
        MOVB  #'1, @#SNDCMD
        MOVB  #'1, @#SNDCMD
        CLR   R0
        BISB  @#REPLY, R0
        MOVB  #92, @#SNDCMD
        CLR   @#SCORE
nojump: RTS   PC

; ---- the best score of table 0 from the dump ----
fetchhi: MOVB #17, @#SNDCMD
        CLR   R0
        BISB  @#REPLY, R0           ; bits 16-23
        CLR   R1
        BISB  @#REPLY, R1           ; bits 8-15
        SWAB  R1
        CLR   R0
        BISB  @#REPLY, R0           ; bits 0-7
        BIS   R0, R1
        MOV   R1, @#HIGH
        RTS   PC

; ---- the text of the frame ----
show:   MOV   @#SCORE, R0
        MOV   #0x3616, R1
        CLR   R3
        JSR   PC, number
        MOV   @#HIGH, R0
        MOV   #0x365C, R1
        JSR   PC, number
        MOV   #0x3708, R1
        MOV   #lkick, R2
        CLR   R3
        BIT   #0x80, @#PREV
        BEQ   k1
        MOV   #0x2000, R3           ; palette 1: lit
k1:     JSR   PC, text
        MOV   #0x3718, R1
        MOV   #ljump, R2
        CLR   R3
        BIT   #0x40, @#PREV
        BEQ   j1
        MOV   #0x2000, R3
j1:     JSR   PC, text
        RTS   PC

; text R2 at cell address R1 (row 2 col 24 = 0x2130, row 44 = 0x3600), palette bits R3
text:   MOVB  (R2)+, R0
        BEQ   textend
        BIC   #0177400, R0
        BIS   R3, R0
        MOV   R0, (R1)+
        BR    text
textend: RTS  PC

; five decimal digits of R0 at R1
number: MOV   #powers, R4
digit:  MOV   #'0, R2
sub10:  CMP   R0, (R4)
        BLO   put
        SUB   (R4), R0
        INC   R2
        BR    sub10
put:    BIS   R3, R2
        MOV   R2, (R1)+
        TST   (R4)+
        CMP   R4, #powersend
        BLO   digit
        RTS   PC

frame:  INC   @#FRAMES
slice:  RTI

powers: .word 10000, 1000, 100, 10, 1
powersend:
title:  .asciz "VORQS T-11 TEST"
lscore: .asciz "SCORE"
lhigh:  .asciz "HIGH"
lkick:  .asciz "KICK"
ljump:  .asciz "JUMP"
        .even
)";

// Emits a label and its values as .word lines of eight; for example, words("t", {1, 2}) gives
// "t:\n .word 1, 2\n".
std::string words(const char* label, const std::vector<uint16_t>& values) {
  std::string s = std::string(label) + ":";
  for (size_t i = 0; i < values.size(); ++i) s += (i % 8 ? ", " : "\n .word ") + std::to_string(values[i]);
  return s + "\n";
}

// The palette words come first, in the order the program's copy loop expects, followed by 144 y
// words and 144 x words for the ball.
std::string tables() {
  std::vector<uint16_t> pals;
  // motion objects: 4 x 16; entry e colours pixel value 15 - e (shade 15 the highlight)
  for (int p = 0; p < 4; ++p)
    for (int e = 0; e < 16; ++e) {
      const int v = 15 - e;
      pals.push_back(v ? uint16_t(0xF000 | (v << 8) | (v << 4) | 15) : 0);
    }
  // alphanumerics: 8 x 4 (palette 0 white ink, palette 1 yellow)
  for (int p = 0; p < 8; ++p)
    for (int c = 0; c < 4; ++c) pals.push_back(c == 3 ? uint16_t(p == 1 ? 0xFF0F : 0xFFFF) : 0);
  // play field: 8 x 16, a hue per palette, darker bricks
  static constexpr uint16_t kHues[8] = {0x2408, 0x4208, 0x2428, 0x4428, 0x2248, 0x2448, 0x4248, 0x3338};
  // Colour 1, the mortar of the brick tiles, gets one fixed word in every palette; every other
  // colour takes the palette's hue with c / 2 in the low bits, so colours 2 and 3 share a shade.
  for (int p = 0; p < 8; ++p)
    for (int c = 0; c < 16; ++c) pals.push_back(c == 1 ? 0x1117 : uint16_t(kHues[p] | (c / 2)));
  std::vector<uint16_t> ys, xs;
  // Index i is angle 2πi/144, measured clockwise from the top, for the ball's 16 x 16 top-left
  // corner. Angle value 0 (index 72) therefore puts the ball at the bottom. For i = 0, x = 248 and
  // top = 64, so the y word is (512 - 80) << 6 and the x word is 248 << 6.
  for (int i = 0; i < kPositions; ++i) {
    const double a = 2 * M_PI * i / kPositions;
    const int x = kCentreX + int(std::lround(kRadius * std::sin(a))) - 8;
    const int top = kCentreY - int(std::lround(kRadius * std::cos(a))) - 8;
    ys.push_back(uint16_t(((512 - (top + 16)) & 511) << 6));
    xs.push_back(uint16_t((x & 0x3FF) << 6));
  }
  return words("pals", pals) + words("ytab", ys) + words("xtab", xs);
}

// Bit planes of 4-bit pixels: the first plane pair in `low`, the second in
// `high` (4 pixels a byte: pixel k in bits 3 - k and 7 - k).
void encodePixels(const uint8_t* pixels, int count, uint8_t* low, uint8_t* high) {
  for (int i = 0; i < count; ++i) {
    const int b = i / 4, k = i % 4;
    const uint8_t p = pixels[i];
    low[b] = uint8_t(low[b] | (p & 1) << (3 - k) | ((p >> 1) & 1) << (7 - k));
    if (high) high[b] = uint8_t(high[b] | ((p >> 2) & 1) << (3 - k) | ((p >> 3) & 1) << (7 - k));
  }
}

// Each printable code c gets its glyph at byte c * 16 (64 two-bit pixels), while control codes and
// 127 stay blank. The program's text routine puts the character code in the low byte of each cell
// word.
std::vector<uint8_t> alphaRom() {
  std::vector<uint8_t> rom(16384, 0);
  uint8_t tile[64];
  for (int c = 32; c < 127; ++c) {
    testcontent::GlyphTile(tile, char(c), 3);
    encodePixels(tile, 64, rom.data() + c * 16, nullptr);
  }
  return rom;
}

// Tile t keeps its two low planes at t * 16 and its two high planes at the same offset in the
// second half (131072).
std::vector<uint8_t> playfieldRom() {
  std::vector<uint8_t> rom(262144, 0);
  for (int t = 1; t <= 8; ++t) {
    uint8_t tile[64];
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) tile[8 * y + x] = uint8_t(y == 7 || x == ((y & 4) ? 3 : 7) ? 1 : 2 + 2 * (t - 1) % 14);
    encodePixels(tile, 64, rom.data() + t * 16, rom.data() + 131072 + t * 16);
  }
  return rom;
}

// A 16 x 16 tile takes 64 bytes per plane pair, so tile 1 starts 64 bytes into its 32768-byte run.
std::vector<uint8_t> motionRom() {
  std::vector<uint8_t> rom(1048576, 0);
  uint8_t ball[256];
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ball[16 * y + x] = uint8_t(testcontent::BallShade(x, y, 16));
  // tile 1 is in the store's run 0, which the ROM's run 1 fills
  encodePixels(ball, 256, rom.data() + 32768 + 64, rom.data() + 524288 + 32768 + 64);
  return rom;
}

std::vector<uint8_t> sampleFor(int id) {
  // Kick and jump get 880 Hz and 440 Hz tones, longer (200 against 60) than the rest. Every other
  // id rises 4 Hz per id; for example, id 10 sounds at 240 Hz.
  const double hz[2] = {id == kKickSample ? 880.0 : id == kJumpSample ? 440.0 : 200.0 + 4.0 * id, 0};
  return testcontent::PcmBytes(testcontent::Tones(hz, 1, id == kKickSample || id == kJumpSample ? 200 : 60,
                                                  kSampleRate));
}

}  // namespace

std::vector<uint8_t> programRom() {
  // Assembled bytes past 32 KB are cut off, and any unused tail stays zero.
  const asmT11::Program p = asmT11::assemble(std::string(kProgram) + tables(), 0x8000);
  std::vector<uint8_t> rom(32768, 0);
  std::memcpy(rom.data(), p.bytes.data(), std::min(p.bytes.size(), rom.size()));
  return rom;
}

std::vector<ArchiveMember> vorqTestArchive() {
  std::vector<ArchiveMember> members = {{"fixedcpu.Vorq", programRom()},
                                        {"pagedmmu.Vorq", std::vector<uint8_t>(0x60000, 0)},
                                        {"anrom.Vorq", alphaRom()},
                                        {"pfrom.Vorq", playfieldRom()},
                                        {"mobrom.Vorq", motionRom()}};
  // The table ends at the entry with id -1. Entries without a file name, with action 34 or 16, or
  // named "NOT_a_file" get no member. Each sample is mono at kSampleRate, 16 bits.
  for (const s_data* d = vorq::SoundVorq::EffectiveTable(); d->id != -1; ++d)
    if (d->file.name && d->action != 34 && d->action != 16 && std::strcmp(d->file.name, "NOT_a_file") != 0)
      members.push_back({d->file.name, sampleFor(d->id), 1, kSampleRate, 16});
  return members;
}

}  // namespace vorqtest
