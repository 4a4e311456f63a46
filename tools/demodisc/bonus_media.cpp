// The bonus pages' media, all drawn or encoded here:
//   PICTURES/<code>/<code>-n.BMP  the three gallery pictures of every game with
//                                 a gallery: 24-bit, 8-bit, then 32-bit (even
//                                 game indices) or 16-bit (odd ones)
//   MOVIES/<code>/<code>-n.PSS    every clip: moving colour bars, the game's
//                                 name and the clip's number, a moving square
//                                 and a tone
//   FRAMES/<code>/<code>-n.BMP    the still frame of every clip
#include <cmath>
#include <string>

#include "clip_writer.h"
#include "demo_canvas.h"
#include "demo_disc.h"
#include "game_table.h"
#include "media_writer.h"
#include "shell.h"

namespace {

using demodisc::Canvas;
using demodisc::Colour;

// The game VIVUD opens on when no game was chosen before.
constexpr int kOpeningGame = 15;
constexpr int kClipWidth = 320, kClipHeight = 224;
// Pictures of a clip: game 15's first clip is longer (and every picture of
// it coded on its own) so that it streams for a while and can be aborted.
constexpr int kClipPictures = 30;
constexpr int kLongClipPictures = 60;

std::string itemPath(const char* folder, int game, int item, const char* extension)
{
    const std::string code = GameStrings[game];
    return std::string(folder) + "/" + code + "/" + code + "-" + std::to_string(item) + "." + extension;
}

// The 6 x 7 x 6 colour cube and four greys.
testsupport::BmpRecipe eightBit(const Canvas& c)
{
    testsupport::BmpRecipe recipe;
    recipe.width = c.width();
    recipe.height = c.height();
    recipe.bitsPerPixel = 8;
    for (int i = 0; i < 252; ++i)
        recipe.palette[size_t(i)] = Colour(i / 42 * 51) << 16 | Colour(i / 6 % 7 * 255 / 6) << 8 | Colour(i % 6 * 51);
    for (int i = 0; i < 4; ++i)
        recipe.palette[size_t(252 + i)] = 0x202020u + 0x404040u * Colour(i);  // unused greys
    recipe.pixel = [&c](int x, int y) {
        const Colour v = c.at(x, y);
        const int r = (int(v >> 16 & 255) + 25) / 51, g = (int(v >> 8 & 255) * 6 + 127) / 255,
                  b = (int(v & 255) + 25) / 51;
        return uint32_t(r * 42 + g * 6 + b);
    };
    return recipe;
}

testsupport::BmpRecipe trueColour(const Canvas& c, int bits)
{
    testsupport::BmpRecipe recipe;
    recipe.width = c.width();
    recipe.height = c.height();
    recipe.bitsPerPixel = bits;
    recipe.pixel = [&c](int x, int y) { return c.at(x, y); };
    return recipe;
}

Canvas galleryPicture(int game, int item)
{
    const Colour bright = demodisc::gameColour(game), dark = demodisc::gameColour(game, true);
    const Colour other = demodisc::gameColour(game + 7);
    Canvas c(320, 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            c.set(x, y, demodisc::mix(bright, dark, (x + y) * 64 / 560, 64));
    // A border, circles, bars: enough detail to see the zoom and pan.
    c.rect(0, 0, 320, 4, 0xFFFFFF);
    c.rect(0, 236, 320, 4, 0xFFFFFF);
    c.rect(0, 0, 4, 240, 0xFFFFFF);
    c.rect(316, 0, 4, 240, 0xFFFFFF);
    for (int k = 0; k < 5; ++k)
        c.disc(40 + k * 60, 170 + (k % 2) * 20, 14 + 4 * ((k + item) % 3), demodisc::mix(other, 0xFFFFFF, k, 6));
    for (int k = 0; k < 8; ++k)
        c.rect(16 + k * 36, 120, 28, 8 + 4 * ((k * (item + 2)) % 5), demodisc::mix(0x000000, other, k + 1, 8));
    const std::string name = GameNames[game];
    const int scale = Canvas::textWidth(name, 3) <= 300 ? 3 : 2;
    c.centredText(162, 22, name, 0x000000, scale);
    c.centredText(160, 20, name, 0xFFFFFF, scale);
    c.centredText(160, 214, "Gallery picture " + std::to_string(item), 0xFFFFFF);
    return c;
}

// Picture `index` of a clip of `game`, at (x, y) of a width x height frame.
struct ClipPicture {
    int game, item;
    Canvas overlay{kClipWidth, kClipHeight, 0xFF000000u};  // top byte set: see-through

    ClipPicture(int g, int i) : game(g), item(i)
    {
        overlay.rect(24, 76, 272, 72, 0x101010);
        overlay.centredText(160, 80, GameNames[game], 0xFFFFFF, 2);
        overlay.centredText(160, 120, "Clip " + std::to_string(item), demodisc::gameColour(game));
    }
    testsupport::ClipColour at(int index, int x, int y) const
    {
        const int square = (index * 5) % (kClipWidth - 16);
        Colour v = overlay.at(x, y);
        if (y >= 176 && y < 192 && x >= square && x < square + 16)
            v = 0xFFFFFF;
        if (v >> 24)
            return testsupport::movingBars(index, x, y, kClipWidth);
        return {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    }
};

// The still frame: the clip's first picture at 240 x 168, each pixel the
// average of the clip pixels it covers.
Canvas stillFrame(const ClipPicture& clip)
{
    constexpr int kWidth = 240, kHeight = 168;
    Canvas c(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            int sum[3] = {}, n = 0;
            for (int sy = y * kClipHeight / kHeight; sy < (y + 1) * kClipHeight / kHeight; ++sy)
                for (int sx = x * kClipWidth / kWidth; sx < (x + 1) * kClipWidth / kWidth; ++sx, ++n) {
                    testsupport::ClipColour v = clip.at(0, sx, sy);
                    sum[0] += v.r, sum[1] += v.g, sum[2] += v.b;
                }
            c.set(x, y, Colour(sum[0] / n) << 16 | Colour(sum[1] / n) << 8 | Colour(sum[2] / n));
        }
    return c;
}

}  // namespace

DEMO_DISC_CONTENT(bonus_pictures)
{
    for (int game = 0; game < kGameCount; ++game) {
        if (!GalleryList[game])
            continue;
        disc.file(itemPath("PICTURES", game, 1, "BMP"), testsupport::makeBmp(trueColour(galleryPicture(game, 1), 24)));
        disc.file(itemPath("PICTURES", game, 2, "BMP"), testsupport::makeBmp(eightBit(galleryPicture(game, 2))));
        disc.file(itemPath("PICTURES", game, 3, "BMP"),
                  testsupport::makeBmp(trueColour(galleryPicture(game, 3), game % 2 ? 16 : 32)));
    }
}

DEMO_DISC_CONTENT(bonus_movies)
{
    for (int game = 0; game < kGameCount; ++game) {
        for (int item = 1; item <= NumMovies[game]; ++item) {
            const ClipPicture clip(game, item);
            disc.file(itemPath("FRAMES", game, item, "BMP"), testsupport::makeBmp(eightBit(stillFrame(clip))));
            const bool longClip = game == kOpeningGame && item == 1;
            testsupport::ClipRecipe recipe;
            recipe.width = kClipWidth;
            recipe.height = kClipHeight;
            recipe.pictures = longClip ? kLongClipPictures : kClipPictures;
            recipe.picturesBetweenIntra = longClip ? 1 : 6;
            recipe.toneHz = 220.0 * std::pow(2.0, (game + 3 * item) % 24 / 12.0);
            recipe.pixel = [&clip](int index, int x, int y) { return clip.at(index, x, y); };
            disc.file(itemPath("MOVIES", game, item, "PSS"), testsupport::makeClip(recipe));
        }
    }
}
