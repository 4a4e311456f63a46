// The glue's frame state that the planes read: the surface of the current
// UpdateFrame and the frame-skip count (kept apart from the game interface so
// that the planes link without it).
#include "glue.h"

uint8_t* gVideo;
int32_t gWidth;
int32_t gHeight;
int32_t gPixSize;
int32_t gFrameSkip = 1;
