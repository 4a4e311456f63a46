// DATA/PREVIEWS.SR: an animated preview for every game of the menu, drawn in
// the preview frame's 160 x 120 tiles (each tile one flat colour): the
// game's name over its colour, moving stripes and a bouncing ball. The
// animations loop seamlessly; some are longer than the player's ring of 15
// frames, the others shorter.
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>

#include "demo_canvas.h"
#include "demo_disc.h"
#include "game_table.h"
#include "media_writer.h"
#include "shell.h"

namespace {

using demodisc::Canvas;
using demodisc::Colour;

constexpr double kPi = 3.14159265358979323846;
constexpr int kTilesAcross = 160, kTilesDown = 120;

Canvas previewPicture(int game, int frame, int frames)
{
    const Colour bright = demodisc::gameColour(game), dark = demodisc::gameColour(game, true);
    Canvas c(kTilesAcross, kTilesDown);
    const int period = 2 * frames;  // the stripes move 2 tiles a frame and loop
    for (int y = 0; y < kTilesDown; ++y) {
        const Colour shade = demodisc::mix(dark, 0x000000, y / 8, 16);
        for (int x = 0; x < kTilesAcross; ++x) {
            const bool stripe = ((x + y + 2 * frame) % period) < frames / 2;
            c.set(x, y, stripe ? demodisc::mix(shade, bright, 1, 4) : shade);
        }
    }
    const double phase = 2 * kPi * frame / frames;
    const int ballX = int(24 + 112 * (0.5 - 0.5 * std::cos(phase)));
    const int ballY = int(100 - 24 * std::fabs(std::sin(phase)));
    c.rect(0, 104, kTilesAcross, 16, demodisc::mix(dark, 0x000000, 1, 2));
    c.disc(ballX, ballY, 7, 0xF0F0F0);
    c.disc(ballX - 2, ballY - 2, 2, bright);
    const std::string name = GameNames[game];
    const int scale = Canvas::textWidth(name, 2) <= 152 ? 2 : 1;
    c.centredText(81, 13 + 8 / scale, name, 0x000000, scale);
    c.centredText(80, 12 + 8 / scale, name, 0xFFFFFF, scale);
    c.centredText(80, 54, GameStrings[game], bright);
    return c;
}

// One frame: a flat tile per colour of the picture.
std::vector<uint8_t> previewFrame(const Canvas& picture)
{
    std::array<std::array<uint32_t, 4>, 256> tiles{};
    std::map<Colour, uint8_t> tileOf;
    std::vector<uint8_t> map(size_t(kTilesAcross * kTilesDown));
    for (int y = 0; y < kTilesDown; ++y)
        for (int x = 0; x < kTilesAcross; ++x) {
            const Colour colour = picture.at(x, y);
            auto found = tileOf.find(colour);
            if (found == tileOf.end()) {
                if (tileOf.size() == 256)
                    throw std::runtime_error("demo disc: a preview frame needs more than 256 tiles");
                const uint8_t tile = uint8_t(tileOf.size());
                // A pixel's first byte is its blue, the third its red.
                tiles[tile].fill((colour & 0xFF) << 16 | (colour & 0xFF00) | colour >> 16);
                found = tileOf.emplace(colour, tile).first;
            }
            map[size_t(y * kTilesAcross + x)] = found->second;
        }
    return testsupport::makePreviewFrame(tiles, map);
}

}  // namespace

DEMO_DISC_CONTENT(previews)
{
    auto& archive = disc.archive("previews.sr");
    for (int game = 0; game < kGameCount; ++game) {
        if (!PreviewFile[game][0])
            continue;
        // Every fifth game's animation is longer than the ring.
        const int frames = game % 5 == 0 ? 20 : 12;
        std::vector<uint8_t> member;
        for (int frame = 0; frame < frames; ++frame) {
            const std::vector<uint8_t> bytes = previewFrame(previewPicture(game, frame, frames));
            member.insert(member.end(), bytes.begin(), bytes.end());
        }
        archive.add(PreviewFile[game], member);
    }
}
