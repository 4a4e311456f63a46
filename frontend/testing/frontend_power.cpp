#include "frontend_power.h"

#include "bonus_clips.h"
#include "card_flows.h"
#include "devcons.h"
#include "gs.h"
#include "host.h"
#include "iop.h"
#include "kernel.h"
#include "menu_catalogue.h"
#include "menu_handler.h"
#include "pad.h"
#include "pads.h"
#include "pcm.h"
#include "settings_block.h"
#include "shell.h"
#include "spu2.h"
#include "storage.h"
#include "text.h"
#include "video.h"

namespace {
std::vector<uint16_t> script;
int scriptedPad;
int field;
bool listening;
bool hostScript;  // the pads follow TAK_PADS, not `script`
std::vector<int32_t> paused;
std::vector<RecordedExecution> executions;

void recordExecution(const char* path, int argc, char** args) {
  executions.push_back(RecordedExecution{path, std::vector<std::string>(args, args + argc)});
}

void applyScript() {
  if (hostScript) return;
  HostPadsInput input;
  if (field < static_cast<int>(script.size())) input.pad[scriptedPad].buttons = script[field];
  hostPadsSetInput(input);
}

void onFieldEnd() {
  ++field;
  paused.push_back(EmulationPaused);
  applyScript();
}
}  // namespace

void scriptPad(int pad, std::vector<uint16_t> buttonsPerField) {
  // The listener is added only once; a second one would run onFieldEnd twice a field and skip list
  // entries.
  if (!listening) {
    hostAddFieldListener(onFieldEnd);
    listening = true;
  }
  hostScript = false;
  script = std::move(buttonsPerField);
  // A pad outside 1 to 4 falls back to the first slot.
  scriptedPad = (pad >= 1 && pad <= 4) ? pad - 1 : 0;
  field = 0;
  paused.clear();
  applyScript();
}

void useHostPadScript() {
  hostScript = true;
  hostPadsPowerOn();
}

int scriptedFields() { return field; }
const std::vector<int32_t>& pausedAtFieldEnds() { return paused; }

void powerOnFrontEnd() {
  kernelPowerOn();
  gsPowerOn();
  devConsPowerOn();
  hostIopPowerOn();
  hostSpu2PowerOn();
  hostPadsPowerOn();
  PadsPowerOn();
  DirectPCM_PowerOn();
  ResetSettingsBlock();
  ResetShellState();
  ResetCardFlows();
  ResetMenuCatalogue();
  ResetMenusToPowerOn();
  InitKerning();  // derived from the compiled-in font, as every start-up does
  ResetMediaToPowerOn();
  scriptPad(1, {});
  InitPad();
  // Let the pads be found and switched to analog mode before a test drives them.
  for (int i = 0; i < 10; ++i) {
    CheckPad();
    sceGsSyncV(0);
  }
  // Called again after the ten warm-up fields, so that scriptedFields and pausedAtFieldEnds start
  // from zero for the test.
  scriptPad(1, {});
  InitScreenBuffers();
  InitVideo();
  ResetVideo();
}

void recordProgramExecutions() {
  executions.clear();
  hostSetExecInterceptor(recordExecution);
}

const std::vector<RecordedExecution>& recordedExecutions() { return executions; }
