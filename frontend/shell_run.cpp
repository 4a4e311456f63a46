// Start-up sequence, main loop turn and one emulator pass.
#include <cstdio>

#include "cd.h"
#include "devcons.h"
#include "game_interface.h"
#include "game_switch.h"
#include "game_table.h"
#include "gs.h"
#include "handoff.h"
#include "iop.h"
#include "kernel.h"
#include "menu_frame.h"
#include "menu_sounds.h"
#include "pads.h"
#include "pcm.h"
#include "pause_menu.h"
#include "picture_viewer.h"
#include "previews.h"
#include "program.h"
#include "shell.h"
#include "storage.h"
#include "video.h"

namespace {
// The IOP image that ShellStartUp reboots into before any module is loaded.
constexpr const char* kIopImage = "cdrom0:\\MODULES\\IOPRP271.IMG;1";
// Loaded in this order by LoadModules.
constexpr const char* kModules[] = {
    "cdrom0:\\MODULES\\MEM2MB.IRX;1",  "cdrom0:\\MODULES\\SIO2MAN.IRX;1",
    "cdrom0:\\MODULES\\MCMAN.IRX;1",   "cdrom0:\\MODULES\\MCSERV.IRX;1",
    "cdrom0:\\MODULES\\PADMAN.IRX;1",  "cdrom0:\\MODULES\\MTAPMAN.IRX;1",
    "cdrom0:\\MODULES\\LIBSD.IRX;1",   "cdrom0:\\MODULES\\SDRDRV.IRX;1",
    "cdrom0:\\MODULES\\CDVDSTM.IRX;1"};
constexpr int kConsoleColumns = 75;
constexpr int kConsoleRows = 30;
// GS primitive coordinates of the picture's top-left corner.
constexpr uint32_t kPictureLeft = (2048 - 320) << 4;
// Shifted left 4 for the GS 12.4 fixed-point format, with 2048 as the drawing-space centre: (2048
// − 112) << 4 = 30976.
constexpr uint32_t kPictureTop = (2048 - 112) << 4;
// Tag-transfer enable of the VIF1 channel control register.
constexpr uint32_t kTagTransferEnable = 1u << 6;
}  // namespace

void LoadModules() {
  // Retries each module until sceSifLoadModule returns zero or more; a module that never loads
  // stops start-up here.
  for (const char* module : kModules)
    while (sceSifLoadModule(module, 0, nullptr) < 0) {
    }
}

void InitSystem() {
  sceGsResetPath();
  sceDmaReset(1);
}

void InitScreen(int) { InitScreenBuffers(); }

void InitConsole() {
  sceDevConsInit();
  // The console opens at the picture's corner, 75 columns by 30 rows; the main loop clears it each
  // turn.
  consoleValue = sceDevConsOpen(kPictureLeft, kPictureTop, kConsoleColumns, kConsoleRows);
  sceDevConsClear(consoleValue);
}

void InitDMA() {
  sceDmaGetChan(2);
  sceDmaChan* vif1 = sceDmaGetChan(1);
  // Sets tag-transfer mode only when the channel exists.
  if (vif1 != nullptr) vif1->chcr |= kTagTransferEnable;
}

void WarmUpEmulator(int game) {
  newGame = game;
  SetEmulatorGame();
}

void EmulatorFrame() {
  // A requested game is switched in first, so the rest of the pass runs the new game.
  if (newGame != thisGame) SetEmulatorGame();
  bool logicRuns;
  if (thisGame == kMenuGame) {
    // The preview is streamed into previewSurface at pitch 512; the result tells the menu whether
    // a preview is showing.
    drawPreview = PreviewFrame(previewSurface, 512);
    YourBlitFrame();
    YourUpdateSound(thisGame);
    YourWaitForVSync();
    // A full-screen picture holds the menu's logic, but its surfaces are still rendered below.
    logicRuns = show_fullscreen == 0;
  } else {
    YourBlitFrame();
    YourUpdateSound(thisGame);
    YourWaitForVSync();
    // A game's logic stops while it is paused or while a menu sound plays in game.
    logicRuns = !UseMenuSoundInGame();
  }
  if (logicRuns) DoCPU(thisGame, controls, xaxis, yaxis);
  // TargetSurface is a global, so the render and palette calls can read which surface is current.
  for (TargetSurface = 0; TargetSurface < EmulatorSurfaces[thisGame]; ++TargetSurface) {
    UpdateFrame(thisGame, surfaces[TargetSurface], EmulatorWidth, EmulatorHeight);
    YourUpdateAlphaPalette(TargetSurface, EmulatorRed, EmulatorGreen, EmulatorBlue, EmulatorAlpha,
                           UsesPaletteAlpha[TargetSurface], SurfaceAlpha[TargetSurface]);
  }
  // A nonzero return from PauseMenu resumes play; otherwise the colour arrays are converted into
  // the overlay's palette.
  if (EmulationPaused != 0) {
    if (PauseMenu(controls, pauseSurface, 256, 256, 256) != 0)
      EmulationPaused = 0;
    else
      UpdatePausePalette(EmulatorRed, EmulatorGreen, EmulatorBlue, EmulatorAlpha);
  }
}

void ShellStartUp(int argc, char** argv) {
  sceSifInitRpc(0);
  sceCdInit(0);
  sceCdMmode(SCECdDVD);
  // Reboots the IOP until the request is accepted and synced; RPC and the CD are set up again
  // afterwards because the reboot drops them.
  while (sceSifRebootIop(kIopImage) == 0) {
  }
  while (sceSifSyncIop() == 0) {
  }
  sceSifInitRpc(0);
  sceSifInitIopHeap();
  sceCdInit(0);
  sceCdMmode(SCECdDVD);
  sceFsReset();
  sceCdDiskReady(0);
  LoadModules();
  InitPad();
  InitSystem();
  InitScreen(1);
  InitConsole();
  InitDMA();
  StorageInit();
  SoundInit();
  FlushCache(0);
  SetEmulatorSoundPointers(&thisGame, &EmulationPaused);
  InitVideo();
  EmulatorWidth = 1024;
  EmulatorHeight = 512;
  // The program's own starting game is set first, so ApplyHandoff can replace it.
  newGame = thisProgram.startingGame;
  ApplyHandoff(argc, argv);
  InitMainMenu();
  SetMenuSound(MenuSoundFlare, 0, 0);
  DirectPCM_Play();
  WarmUpEmulator(newGame);
  // Waits until sceGsSyncV reports the odd field (1) before the main loop starts.
  while (sceGsSyncV(0) != 1) {
  }
}

void ShellMainLoopTurn() {
  sceDevConsClear(consoleValue);
  sceDevConsLocate(consoleValue, 0, 0);
  CheckPad();
  EmulatorFrame();
  // The bonus pages are a separate program; VIVUD itself never relaunches itself.
  if (!thisProgram.isVivud && vivud_material != 0) LaunchNewELF(elfNames[kVivudEntry]);
}
