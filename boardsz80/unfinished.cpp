// UNFINISHED: entry points whose units have not landed yet. They keep the
// game interface linkable; each moves to its own unit as it is built.
#include <cstring>

#include "board_state.h"
#include "boardsz80.h"

uint8_t DirtyBG[2048];
uint8_t SavedScores[1024];
uint8_t TextHscroll, NearHscroll, NearVscroll, FarHscroll, FarVscroll, PlaneMask;
uint8_t Regs8910[32];

namespace boardsz80 {
const uint8_t* dormantMainImage;
void resetTileCache() { std::memset(DirtyBG, 0, sizeof DirtyBG); }
void resetVrxVideo() {}
void resetQivVideo() {}
void resetDormantBoard() {}
void resetDormantSound() {}
}  // namespace boardsz80

void BackgroundTile(int) {}
void ProcessVrxVideo(uint8_t*, int, int) {}
void QivProcessVideo(uint8_t*, int, int) {}
void InitZeltHarwinEmulator(int game, uint8_t*, uint8_t*) { InitZ80Properties(game); }
void ZeltHarwinOverwrite(uint16_t, uint8_t) {}
void ZeltHarwinPORTOUT(uint8_t, uint8_t) {}
uint8_t ZeltHarwinPORTIN(uint8_t) { return 0; }
void ClearZeltHarwinScores() {}
void SetZeltHarwinDifficulty(int, uint8_t, uint32_t, uint32_t, uint8_t*, uint8_t) {}
void UpdateZeltHarwinFrame(int, uint8_t*, int, int) {}
void PortTrap() {}
void Convert8910Registers() {}
int SynthSoundBytes() { return 0; }
