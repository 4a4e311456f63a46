// Power-on of the whole front end and its host stand-ins for tests, and pads
// that change from field to field.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Resets every front-end unit and host stand-in to power-on, with the
// surfaces set up and the pads initialised (multitap, four pads, nothing held).
void powerOnFrontEnd();

// From now on pad `pad` (1 to 4) holds buttons[k] (PadButton bits) during the
// k-th field counted from this call; after the list nothing is held. The
// other pads hold nothing. Pass {} to stop.
void scriptPad(int pad, std::vector<uint16_t> buttonsPerField);
// From now on (until scriptPad) the pads are the host's, at power-on: they
// follow the pad script named by TAK_PADS, as in a headless program.
void useHostPadScript();
// Fields since scriptPad was called, and EmulationPaused at each field's end.
int scriptedFields();
const std::vector<int32_t>& pausedAtFieldEnds();

// Program execution is recorded instead of performed from now on.
struct RecordedExecution {
  std::string path;
  std::vector<std::string> strings;
};
void recordProgramExecutions();
const std::vector<RecordedExecution>& recordedExecutions();
