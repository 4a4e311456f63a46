// What a program carries in place of the bonus pages' content unless it links
// that content itself (VIVUD links the object library vivud_content, whose
// definitions come first, so this member of the library is not taken): a
// one-byte placeholder, which the menus recognise and do not draw.
#include <cstdint>

extern const uint8_t VivudBitmap[];
extern const uint32_t VivudBitmapSize;
const uint8_t VivudBitmap[1] = {0};
const uint32_t VivudBitmapSize = 1;
