// HEXW's raster events: recording the polls of a frame, the bands' redraw
// flags and the band copy, including a full event list, bands that run past
// the buffer's last line and raster lines above the screen.
#include <gtest/gtest.h>

#include <vector>

#include "HexwEvents.h"
#include "hexw_board.h"
#include "family_a.h"
#include "generic68.h"
#include "hexw_test.h"
#include "machine68.h"

namespace hexw_test {
namespace {

using namespace family_a;

class Events : public HexwTest {
protected:
  void SetUp() override {
    HexwTest::SetUp();
    generic68::powerOn(machine::program);
  }
  static void scroll(int h, int v) {
    machine::Hscroll(h);
    machine::Vscroll(v);
  }
  // The raster line word of page 0's entry 63: the polls begin at `line`.
  static void rasterLine(int line) { pokeW(kMotionObjects + 126, uint32_t((247 - line) & 0x1FF) << 5); }
  static void poll() { HexwRasterPoll(); }
};

TEST_F(Events, AFrameWithoutPollsHasTheBlankEndsScrollAboveTheRasterLineAndTheRendersBelow) {
  struct Case {
    const char* what;
    int vAtBlank, vAtRender;
    int events;  // before the end marker
  };
  const Case cases[] = {
      {"the same scroll, 1 (no offset against the line): one event", 1, 1, 1},
      {"another scroll at render time: a second event at the raster line", 0, 40, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rasterLine(100);
    scroll(8, c.vAtBlank);
    REPORTONVBL();
    scroll(8, c.vAtRender);
    REPORTEND();
    ASSERT_EQ(EV_INDEX, c.events + 1);
    EXPECT_EQ(ev[0].start, 0);
    EXPECT_EQ(ev[c.events].start, SCREEN_PH);  // the end marker
    if (c.events == 2) {
      EXPECT_EQ(ev[1].start, 100);
      EXPECT_EQ(ev[1].v, 40);
    }
  }
}

TEST_F(Events, PollsThatContinueTheScrollFormOneEvent) {
  rasterLine(120);
  scroll(0, 0);
  REPORTONVBL();
  for (int k = 0; k < 8; ++k) {  // the road: h 200, one buffer line further each poll
    scroll(200, 299 + k);
    poll();
  }
  scroll(200, 300 + 8);  // the rest continues the polled lines
  REPORTEND();
  ASSERT_EQ(EV_INDEX, 3);
  EXPECT_EQ(ev[1].start, 120);
  EXPECT_EQ(ev[1].v, 300);
  EXPECT_EQ(ev[1].h, 200);
  EXPECT_EQ(*at(hexw::kRasterStatus) & 0x80, 0);  // eight polls flip the byte's bit 7 back
}

// The game's own polling can run past the list: the list keeps its last slot
// for the end marker and further lines continue the last event.
TEST_F(Events, AFullEventListIsClippedAndKeepsItsEndMarker) {
  rasterLine(247);
  REPORTONVBL();
  EMUSCAN = -500;  // lines far above the screen, each with another scroll
  for (int k = 0; k < 1000; ++k) {
    scroll(k & 0x1FF, 0);
    poll();
  }
  EXPECT_LE(EV_INDEX, SCREEN_PH);
  REPORTEND();
  ASSERT_LE(EV_INDEX, SCREEN_PH);
  EXPECT_EQ(ev[EV_INDEX - 1].start, SCREEN_PH);
  UpdateArray();  // and the bands stay within the lines and the map
  for (int k = 0; k + 1 < EV_INDEX; ++k) EXPECT_EQ(ev[k].end, ev[k + 1].start);
}

TEST_F(Events, BandsFlagTheMapRowsTheyShowWrappingAtTheBuffersEnd) {
  struct Case {
    const char* what;
    int v;  // buffer line shown at the band's first line
    std::vector<int> rows;
  };
  const Case cases[] = {
      {"lines 16 to 55 of the buffer", 16, {2, 3, 4, 5, 6}},
      {"lines 496 to 535: rows 62, 63, then 0 to 2", 496, {62, 63, 0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HexwEventsPowerOn();
    ev[0] = {0, 0, c.v, 64};
    ev[1] = {40, 0, 0, 0};
    EV_INDEX = 2;
    UpdateArray();
    std::vector<int> flagged;
    for (int r = 0; r < kEventMapSide; ++r)
      if (rowFlags[r]) flagged.push_back(r);
    std::sort(flagged.begin(), flagged.end());
    std::vector<int> expected = c.rows;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(flagged, expected);
    // 43 cells from column 64 >> 3 = 8.
    const int row = c.rows[0];
    EXPECT_EQ(cellFlags[row][7], 0);
    EXPECT_EQ(cellFlags[row][8], 1);
    EXPECT_EQ(cellFlags[row][50], 1);
    EXPECT_EQ(cellFlags[row][51], 0);
  }
}

// A plane whose pixel (x, y) is y x 512 + x (16 bits), and a surface with
// guard rows above and below the 240 lines.
class BandCopy : public ::testing::Test {
protected:
  static constexpr int kPitch = 400, kGuard = 4;
  BandCopy() : plane(512 * 512), surface(size_t(kPitch) * (240 + 2 * kGuard), 0xEEEE) {
    for (size_t i = 0; i < plane.size(); ++i) plane[i] = uint16_t(i);
  }
  uint16_t at(int x, int y) const { return surface[size_t(y + kGuard) * kPitch + size_t(x)]; }
  void copy(const event& e) { EventProcess(surface.data() + kGuard * kPitch, kPitch, 240, plane.data(), 0, 0, e); }
  static uint16_t pixel(int x, int y) { return uint16_t((y & 511) * 512 + (x & 511)); }
  std::vector<uint16_t> plane, surface;
};

TEST_F(BandCopy, ALineWrapsAtTheBuffersRightEdge) {
  copy({10, 11, 30, 400});  // h 400: columns 400-511, then 0-223 of buffer line 30
  EXPECT_EQ(at(0, 10), pixel(400, 30));
  EXPECT_EQ(at(111, 10), pixel(511, 30));
  EXPECT_EQ(at(112, 10), pixel(0, 30));
  EXPECT_EQ(at(335, 10), pixel(223, 30));
  EXPECT_EQ(at(336, 10), 0xEEEE);
}

TEST_F(BandCopy, BandsStayInsideTheBufferAndTheSurface) {
  struct Case {
    const char* what;
    event e;
    int firstLine, lastLine;  // surface lines written
    int firstBufferLine;      // buffer line at firstLine
  };
  const Case cases[] = {
      {"a band past buffer line 511 wraps to line 0", {200, 240, 500, 0}, 200, 239, 500},
      {"a band starting above the screen loses its upper lines", {-30, 20, 100, 0}, 0, 19, 130},
      {"an end past line 240 stops at 239", {230, 400, 0, 0}, 230, 239, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::fill(surface.begin(), surface.end(), 0xEEEE);
    copy(c.e);
    for (int y = -kGuard; y < 240 + kGuard; ++y) {
      const bool written = y >= c.firstLine && y <= c.lastLine;
      EXPECT_EQ(at(5, y) != 0xEEEE, written) << "line " << y;
    }
    EXPECT_EQ(at(5, c.firstLine), pixel(5, c.firstBufferLine));
    EXPECT_EQ(at(5, c.lastLine), pixel(5, c.firstBufferLine + c.lastLine - c.firstLine));
  }
}

}  // namespace
}  // namespace hexw_test
