/*
 * Holds the board's sample-chip object m65 and passes sound commands on to theSound.
 */
#include "mac65_Tivvery.h"

#include "Sound65.h"

mac65_Tivvery m65;

void mac65_Tivvery::R_COM(unsigned command) {
  // With no sound player set, the command is dropped.
  if (theSound) theSound->BaseAction(int(command));
}
