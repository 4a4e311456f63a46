// Menu sound effects: nine short recordings built into every program as WAVE
// images (16-bit mono PCM recorded at 44100 Hz, played one stored sample per
// 48000 Hz output sample), mixed by a nine-channel mixer, one channel per
// recording. While the menu runs, while the game is paused and while a
// one-shot menu sound plays, the PCM output takes its samples from this mixer
// instead of the game's sound, and the emulator pass holds the game.
//
//   SetMenuSound(MenuSoundBG, 1, 1);        // the selection-screen music, looped
//   SetMenuSound(MenuSoundTextNav, 1, 0);   // a tick, once
//   EmulatorMenuSound(game, left, right, n, 1);
//
// The images are synthesised when the project is built (make-menu-sounds).
// VivudSoundBG is VIVUD's bonus-page music; the other programs carry a
// one-byte placeholder, which SetMenuSound ignores.
#pragma once
#include <cstdint>

constexpr int kMenuSoundChannels = 9;

extern const uint8_t MenuSoundFlare[];       // accent at the menu's start and at transitions
extern const uint8_t MenuSoundBG[];          // selection-screen music (looped)
extern const uint8_t MenuSoundTextNav[];     // highlight moves in a menu or bonus page
extern const uint8_t MenuSoundIconNav[];     // highlight moves between game icons
extern const uint8_t MenuSoundTextCancel[];  // cancel
extern const uint8_t MenuSoundTextAccept[];  // accept
extern const uint8_t MenuSoundError[];       // refused action
extern const uint8_t LoadingWaitSound[];     // loading screen
extern const uint8_t VivudSoundBG[];         // bonus-page music (looped); VIVUD only
// Bytes of each image.
extern const int32_t MenuSoundFlareBytes, MenuSoundBGBytes, MenuSoundTextNavBytes, MenuSoundIconNavBytes,
    MenuSoundTextCancelBytes, MenuSoundTextAcceptBytes, MenuSoundErrorBytes, LoadingWaitSoundBytes,
    VivudSoundBGBytes;

// The images in channel order.
extern const uint8_t* const MenuSample[kMenuSoundChannels];

// One mixer channel.
struct MenuSoundChannel {
    int32_t playing;   // 1 while the channel plays
    int32_t position;  // index of the next sample
    int32_t loop;      // 1: start again at the end
    int32_t length;    // samples
    const uint8_t* data;  // first sample (16-bit little-endian)
};
extern MenuSoundChannel MenuSound[kMenuSoundChannels];

// image: one of the nine images (any other pointer is ignored); on 0 stops
// its channel, 1 starts it from its beginning (loop 1: looped; a looped sound
// already playing is not restarted).
void SetMenuSound(const uint8_t* image, int on, int loop);
// The next mixed sample: half of each playing channel's sample, summed and
// clamped.
int16_t MenuSynthByte();
// Fills count samples of both sides with the mix scaled by EmulatorVolume / 9.
void EmulatorMenuSound(int game, int16_t* left, int16_t* right, int count, int stride);
// 1 + the first channel playing without a loop, 0 when there is none.
int QueryMenuSoundsPlaying();
// 1 while the game is paused or a one-shot menu sound plays.
int UseMenuSoundInGame();
void StopMenuSounds();

// Where the "data" chunk of a WAVE image of `bytes` bytes starts its samples,
// and how many whole samples it holds inside the image; false when its
// identifier does not start within the first 64 bytes.
bool FindMenuSoundData(const uint8_t* image, int32_t bytes, int32_t& sampleOffset, int32_t& samples);

// Every channel silent (tests).
void MenuSoundsPowerOn();
