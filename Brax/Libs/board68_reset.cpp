// The reset of the 68000 boards: the processor restarts from its reset
// vectors and the board's switches go to rest (self-test off, no vertical
// blank, the sound write buffer empty). A board with a reset of its own
// defines machine::Reset itself, and this one is not linked.
#include "machine68.h"

void machine::Reset() {
  generic68::Reset();
  selftest(false);
  vblank(false);
  writebufferfull(false);
}
