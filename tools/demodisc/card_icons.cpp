// The three memory-card icons of the disc's ICONS folder. The card layer
// copies them to the card byte for byte; each is a small picture of our own:
// "TAKICON1", width and height (16-bit little-endian), then RGBA pixels.
#include "demo_disc.h"

namespace {

constexpr int kSize = 32;

struct Colour {
    uint8_t r, g, b;
};

// A coloured card with a light "T" on it; `mark` colours the T's stem.
std::vector<uint8_t> makeCardIcon(Colour card, Colour mark)
{
    std::vector<uint8_t> bytes = {'T', 'A', 'K', 'I', 'C', 'O', 'N', '1',
                                  uint8_t(kSize), 0, uint8_t(kSize), 0};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            bool inCard = x >= 4 && x < 28 && y >= 2 && y < 30;
            bool bar = y >= 7 && y < 11 && x >= 9 && x < 23;
            bool stem = x >= 14 && x < 18 && y >= 11 && y < 25;
            Colour c = inCard ? card : Colour{0, 0, 0};
            if (bar)
                c = {240, 240, 240};
            if (stem)
                c = mark;
            bytes.insert(bytes.end(), {c.r, c.g, c.b, uint8_t(inCard ? 255 : 0)});
        }
    }
    return bytes;
}

}  // namespace

DEMO_DISC_CONTENT(card_icons)
{
    disc.file("ICONS/STATIC.ICO", makeCardIcon({40, 70, 160}, {240, 240, 240}));
    disc.file("ICONS/COPY.ICO", makeCardIcon({40, 140, 70}, {240, 240, 240}));
    disc.file("ICONS/DELETE.ICO", makeCardIcon({170, 40, 40}, {250, 200, 60}));
}
