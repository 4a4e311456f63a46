/*
 * Checks the pad and multitap library against each of its input sources: a fixed override from
 * hostPadsSetInput, parsed pad scripts, a script file followed by the host's field count, and
 * keyboard events in window mode. The fixture returns the pads to power-on before each test. Tests
 * that change TAK_PADS or TAK_VIDEO reload or reset the settings at their end, so later tests do
 * not inherit them. Script tests read hostFieldsElapsed first because the field count carries on
 * from earlier tests and is never reset here.
 */
#include "pad.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <SDL.h>

#include "host.h"
#include "host_testing.h"
#include "pad_window.h"
#include "test_folder.h"

namespace {

class PadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hostUseTestSettings();
        // Power-on clears the opened ports, any earlier override and the loaded script, so no test
        // sees another's pads.
        hostPadsPowerOn();
        scePadInit(0);
        sceMtapInit();
    }
    // A program's start with the pad script at `path`: pad 1 opened on the
    // multitap and polled once (it is being found).
    static void openPadOneWithScript(const std::string& path)
    {
        // The settings must be reloaded after setenv, and the pads powered on, so that the next
        // input lookup loads this path rather than a script kept from before.
        setenv("TAK_PADS", path.c_str(), 1);
        hostReloadSettings();
        hostPadsPowerOn();
        // Opening the multitap port makes port 0 slot 0 map to pad 1 through the multitap rule.
        // The single poll only marks the pad present, so the caller's next poll reports stable.
        sceMtapPortOpen(0);
        scePadPortOpen(0, 0, nullptr);
        scePadGetState(0, 0);
    }
    // Defaults: multitap connected, all four pads plugged and able to go analog, nothing held,
    // every stick axis at 128.
    HostPadsInput input;
};

TEST_F(PadTest, PlugInSearchesThenGoesAnalogAfterTwoBusyPolls)
{
    hostPadsSetInput(input);
    ASSERT_EQ(sceMtapPortOpen(0), 1);
    EXPECT_EQ(sceMtapGetConnection(0), 1);
    ASSERT_EQ(scePadPortOpen(0, 2, nullptr), 1);
    unsigned char data[32];
    // A read before any poll returns 0 because the pad is not yet found.
    EXPECT_EQ(scePadRead(0, 2, data), 0);  // not found yet
    EXPECT_EQ(scePadGetState(0, 2), kPadStateSearching);
    EXPECT_EQ(scePadGetState(0, 2), kPadStateStable);
    ASSERT_EQ(scePadRead(0, 2, data), 32);
    EXPECT_EQ(data[1], kPadModeDigital);
    // The request sets the pending mode and two busy polls; the mode byte changes only when the
    // second busy poll runs out.
    EXPECT_EQ(scePadSetMainMode(0, 2, 1, 3), 1);
    EXPECT_EQ(scePadRead(0, 2, data), 32);
    EXPECT_EQ(data[1], kPadModeDigital);  // still changing
    EXPECT_EQ(scePadGetState(0, 2), kPadStateBusy);
    EXPECT_EQ(scePadGetState(0, 2), kPadStateBusy);
    // The two busy polls used up the count and applied the pending mode, so this third poll is
    // stable.
    EXPECT_EQ(scePadGetState(0, 2), kPadStateStable);
    scePadRead(0, 2, data);
    EXPECT_EQ(data[1], kPadModeAnalog);
}

// With an override, a read takes the held buttons directly rather than going through the change
// queue.
TEST_F(PadTest, ReadCarriesInvertedButtonsHighByteFirstAndBothSticks)
{
    // Worked value: 0x8000 | 0x0040 | 0x0001 = 0x8041, inverted 0x7FBE, so byte 2 is 0x7F and byte
    // 3 is 0xBE.
    input.pad[0].buttons = kPadLeft | kPadCross | kPadL2;
    input.pad[0].lx = 1;
    input.pad[0].ly = 2;
    input.pad[0].rx = 3;
    input.pad[0].ry = 4;
    hostPadsSetInput(input);
    // The multitap port is never opened, so port 0 slot 0 reaches pad 1 by the no-multitap rule.
    scePadPortOpen(0, 0, nullptr);
    scePadGetState(0, 0);
    scePadGetState(0, 0);
    unsigned char data[32];
    ASSERT_EQ(scePadRead(0, 0, data), 32);
    EXPECT_EQ(data[0], 0);
    EXPECT_EQ(data[2], 0x7F);          // left is bit 15
    EXPECT_EQ(data[3], 0xFF ^ 0x41);   // cross bit 6, L2 bit 0
    EXPECT_EQ(data[4], 3);
    EXPECT_EQ(data[5], 4);
    EXPECT_EQ(data[6], 1);
    EXPECT_EQ(data[7], 2);
}

TEST_F(PadTest, UnplugDisconnectsAndTheReturningPadStartsOverDigital)
{
    hostPadsSetInput(input);
    scePadPortOpen(0, 0, nullptr);
    scePadGetState(0, 0);
    scePadGetState(0, 0);
    scePadSetMainMode(0, 0, 1, 3);
    for (int i = 0; i < 3; ++i)
        scePadGetState(0, 0);
    // Finding the pad unplugged resets its device record, so the mode it had is lost and the pad
    // must be searched for again.
    input.pad[0].plugged = false;
    hostPadsSetInput(input);
    unsigned char data[32];
    EXPECT_EQ(scePadGetState(0, 0), kPadStateDisconnected);
    EXPECT_EQ(scePadRead(0, 0, data), 0);
    input.pad[0].plugged = true;
    hostPadsSetInput(input);
    EXPECT_EQ(scePadGetState(0, 0), kPadStateSearching);
    EXPECT_EQ(scePadGetState(0, 0), kPadStateStable);
    scePadRead(0, 0, data);
    EXPECT_EQ(data[1], kPadModeDigital);
}

TEST_F(PadTest, DigitalOnlyPadRefusesAnalogMode)
{
    input.pad[0].digitalOnly = true;
    hostPadsSetInput(input);
    scePadPortOpen(0, 0, nullptr);
    scePadGetState(0, 0);
    scePadGetState(0, 0);
    // A refused request leaves busyPolls at 0, so the next poll is stable rather than busy.
    EXPECT_EQ(scePadSetMainMode(0, 0, 1, 3), 0);
    EXPECT_EQ(scePadGetState(0, 0), kPadStateStable);
}

TEST_F(PadTest, PortsAndSlotsReachPadsWithAndWithoutTheMultitap)
{
    for (int p = 0; p < 4; ++p)
        input.pad[p].buttons = uint16_t(1 << p);  // pad p+1 holds bit p
    struct Case {
        bool multitap;
        int port, slot, pad;  // pad -1: nothing there
    };
    const Case cases[] = {
        {true, 0, 0, 0}, {true, 0, 1, 1}, {true, 0, 3, 3}, {true, 1, 0, -1},
        {false, 0, 0, 0}, {false, 1, 0, 1}, {false, 0, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.multitap << " " << c.port << " " << c.slot);
        // Each case starts from power-on so that earlier cases leave no open ports or found pads
        // behind.
        hostPadsPowerOn();
        input.multitap = c.multitap;
        hostPadsSetInput(input);
        sceMtapPortOpen(0);
        EXPECT_EQ(sceMtapGetConnection(0), c.multitap ? 1 : 0);
        int opened = scePadPortOpen(c.port, c.slot, nullptr);
        scePadGetState(c.port, c.slot);
        unsigned char data[32];
        if (c.pad < 0) {
            // When the open is refused, the short-circuit gives false, which compares equal to 0
            // (disconnected). {true, 1, 0} does open, because slot 0 is allowed, but with the
            // multitap only port 0 leads to a pad.
            EXPECT_EQ(opened && scePadGetState(c.port, c.slot), kPadStateDisconnected);
            continue;
        }
        ASSERT_EQ(scePadGetState(c.port, c.slot), kPadStateStable);
        ASSERT_EQ(scePadRead(c.port, c.slot, data), 32);
        EXPECT_EQ(uint8_t(~data[3]), 1 << c.pad);
    }
}

TEST_F(PadTest, ClosedPortsAndBadNumbersAreDisconnected)
{
    hostPadsSetInput(input);
    EXPECT_EQ(scePadGetState(0, 0), kPadStateDisconnected);  // never opened
    EXPECT_EQ(scePadPortOpen(2, 0, nullptr), 0);
    EXPECT_EQ(scePadPortOpen(0, 4, nullptr), 0);
    EXPECT_EQ(scePadPortOpen(-1, 0, nullptr), 0);
    // Out-of-range numbers only report disconnected; nothing is indexed with them.
    EXPECT_EQ(scePadGetState(5, 9), kPadStateDisconnected);
    scePadPortOpen(0, 0, nullptr);
    scePadPortClose(0, 0);
    EXPECT_EQ(scePadGetState(0, 0), kPadStateDisconnected);
    EXPECT_EQ(sceMtapPortOpen(1), 0);
}

TEST(PadScript, LinesRepeatsHoldsAndConnections)
{
    std::vector<std::string> errors;
    // The comment and the blank line are not fields, so the script has four lines: *2, the unplug
    // line, the dash line and the thirteen-button line.
    auto script = hostParsePadScript(
        "# comment\n"
        "*2 1:start,cross 3:lx=0,ry=255\n"
        "\n"
        "2:unplug,up tap:off 4:digital\n"
        "  -  \n"
        "1:l1,r1,l2,r2,l3,r3,select,square,triangle,circle,down,left,right\n",
        errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(script.lines.size(), 4u);
    EXPECT_EQ(script.line(0).fields, 2);
    auto field = [&](long f) { return hostPadScriptField(script, f); };
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(field(i).pad[0].buttons, kPadStart | kPadCross);
        EXPECT_EQ(field(i).pad[2].lx, 0);
        EXPECT_EQ(field(i).pad[2].ly, 128);
        EXPECT_EQ(field(i).pad[2].ry, 255);
        EXPECT_TRUE(field(i).multitap);
        // Connection defaults hold until a line changes them.
        EXPECT_TRUE(field(i).pad[1].plugged);
    }
    // Field 2 is the third line, which holds nothing on pad 1, so that pad's buttons are clear and
    // pad 3's axis is back to 128.
    EXPECT_EQ(field(2).pad[0].buttons, 0);
    EXPECT_EQ(field(2).pad[2].lx, 128);
    EXPECT_EQ(field(2).pad[1].buttons, kPadUp);
    EXPECT_FALSE(field(2).pad[1].plugged);
    EXPECT_FALSE(field(2).multitap);
    EXPECT_TRUE(field(2).pad[3].digitalOnly);
    EXPECT_FALSE(field(3).pad[1].plugged);  // connections persist
    EXPECT_FALSE(field(3).multitap);
    EXPECT_EQ(field(3).pad[1].buttons, 0);
    // The last line names every button except up, start and cross.
    EXPECT_EQ(field(4).pad[0].buttons, 0xFFFF & ~(kPadUp | kPadStart | kPadCross));
    HostPadsInput after = field(5);  // past the end: nothing held, connections kept
    EXPECT_EQ(after.pad[0].buttons, 0);
    EXPECT_FALSE(after.pad[1].plugged);
    EXPECT_FALSE(after.multitap);
    // An empty script gives default connections and nothing held for any field.
    EXPECT_EQ(hostPadScriptField({}, 0).pad[0].buttons, 0);
    EXPECT_TRUE(hostPadScriptField({}, 0).pad[3].plugged);
}

TEST(PadScript, MalformedLinesHoldNothingAndSayWhere)
{
    // Each entry fails in a different way: a pad number out of range, an unknown item, a stick
    // value above 255, a missing stick value, a zero repeat, a repeat that is not a number, a
    // repeat with nothing after it, a pad with no items, a dash mixed with other words, an unknown
    // tap word, and an error after valid words.
    const char* bad[] = {"5:start", "1:jump", "1:lx=256", "1:lx=", "*0 1:up", "*x -",
                         "*3", "1:", "- 1:up", "tap:maybe", "1:start 2:unplug 3:boom"};
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        std::vector<std::string> errors;
        auto script = hostParsePadScript(std::string("1:up\n") + line + "\n", errors);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("line 2: ", 0), 0u) << errors[0];
        ASSERT_EQ(script.lines.size(), 2u);
        EXPECT_EQ(script.line(1).fields, 1);
        EXPECT_EQ(script.line(1).input.pad[0].buttons, 0);
        // The last bad entry's 2:unplug comes before its error, yet it is discarded along with the
        // rest of that line's connection changes.
        EXPECT_TRUE(script.line(1).input.pad[1].plugged);  // its connection change is dropped
    }
}

TEST(PadScript, LongRepeatsCostOneLine)
{
    std::vector<std::string> errors;
    // The first line uses the largest repeat the parser accepts, so it covers fields 0 to 9999999.
    auto script = hostParsePadScript("*10000000 1:up\n1:down\n", errors);
    ASSERT_EQ(script.lines.size(), 2u);
    EXPECT_EQ(hostPadScriptField(script, 9999999).pad[0].buttons, kPadUp);
    EXPECT_EQ(hostPadScriptField(script, 10000000).pad[0].buttons, kPadDown);
    EXPECT_EQ(hostPadScriptField(script, 10000001).pad[0].buttons, 0);
    // A walk asked for an earlier field than its place starts over.
    HostPadScriptCursor cursor;
    EXPECT_EQ(hostPadScriptAt(script, cursor, 10000001).pad[0].buttons, 0);
    EXPECT_EQ(hostPadScriptAt(script, cursor, 9999999).pad[0].buttons, kPadUp);
    // `errors` still holds nothing from the first parse, so a size of 1 means exactly this repeat,
    // one above the limit, was refused.
    hostParsePadScript("*10000001 1:up\n", errors);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(PadTest, HeadlessScriptFollowsTheFieldCount)
{
    const testsupport::TestFolder folder;
    const std::string path = (folder / "pads.txt").string();
    FILE* f = fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    long now = hostFieldsElapsed();
    // Lines are indexed by the run's field count, so "-" lines pad the script up to the current
    // field; cross then falls in this field and unplug in the next.
    for (long i = 0; i < now; ++i)
        fputs("-\n", f);
    fputs("1:cross\n1:unplug\n", f);
    fclose(f);
    openPadOneWithScript(path);
    EXPECT_EQ(scePadGetState(0, 0), kPadStateStable);
    unsigned char data[32];
    scePadRead(0, 0, data);
    EXPECT_EQ(uint8_t(~data[3]), kPadCross);
    hostFieldEnded();
    // Ending the field makes the next input lookup take the unplug line, and the pad disconnects.
    EXPECT_EQ(scePadGetState(0, 0), kPadStateDisconnected);
    hostFieldEnded();  // after the script: the pad stays unplugged
    EXPECT_EQ(scePadGetState(0, 0), kPadStateDisconnected);
    unsetenv("TAK_PADS");
    hostReloadSettings();
}

// The pad library keeps its place in the script: read field by field from
// whatever field the program starts at (one that another program of the run
// executed starts at the run's count), every field shows what the script
// holds there, across repeats and past its end. The same script written one
// line a field says what each field holds.
TEST_F(PadTest, HeadlessScriptGivesEveryFieldItsLineFromAnyStartField)
{
    const testsupport::TestFolder folder;
    const std::string path = (folder / "pads.txt").string();
    struct Line {
        int repeat;
        const char* words;
    };
    const Line kLines[] = {{3, "1:up"}, {1, "1:cross,lx=0"}, {4, "-"}, {2, "1:start,ry=255"}, {1, "1:circle,rx=7"}};
    std::string repeated, oneALine;
    for (const Line& l : kLines) {
        repeated += "*" + std::to_string(l.repeat) + " " + l.words + "\n";
        for (int i = 0; i < l.repeat; ++i)
            oneALine += std::string(l.words) + "\n";
    }
    std::vector<std::string> errors;
    // Written one line per field, this version's line k is what field k of the script should hold.
    const HostPadScript expected = hostParsePadScript(oneALine, errors);
    const long length = long(expected.lines.size());
    // Inside a repeat, at a line's first field, at the end and past it.
    for (long start : {0L, 2L, 4L, 6L, 11L, 13L}) {
        SCOPED_TRACE(start);
        // The count has moved on by the reads of earlier iterations, so the file is rewritten each
        // time with a "-" prefix that shifts the script to start here. When the count is 0 the
        // prefix is left out, because *0 is refused.
        const long scriptStart = hostFieldsElapsed();
        std::ofstream(path) << (scriptStart > 0 ? "*" + std::to_string(scriptStart) + " -\n" : "") << repeated;
        for (long f = 0; f < start; ++f)
            hostFieldEnded();
        // The script is first read at scriptStart + start with no earlier field taken, so no
        // catch-up happens and the walk starts mid-script.
        openPadOneWithScript(path);
        ASSERT_EQ(scePadGetState(0, 0), kPadStateStable);
        for (long f = start; f < length + 3; ++f) {
            SCOPED_TRACE(f);
            // Past the script's end nothing is held and the sticks are centred, which is what a
            // default HostPadInput holds.
            const HostPadInput held = f < length ? expected.line(size_t(f)).input.pad[0] : HostPadInput{};
            unsigned char data[32];
            ASSERT_EQ(scePadRead(0, 0, data), 32);
            // Rebuilds the 16-bit word from bytes 2 and 3 and undoes the inversion.
            EXPECT_EQ(uint16_t(~(data[2] << 8 | data[3])), held.buttons);
            EXPECT_EQ(data[4], held.rx);
            EXPECT_EQ(data[5], held.ry);
            EXPECT_EQ(data[6], held.lx);
            EXPECT_EQ(data[7], held.ly);
            hostFieldEnded();
        }
    }
    unsetenv("TAK_PADS");
    hostReloadSettings();
}

// In a window the keyboard is pad 1: every change its key events make is
// seen by the pad's reads, one change a read, so a key tapped between two
// field reads is seen once, at the next read.
TEST_F(PadTest, KeyTapsBetweenFieldReadsAreEachSeenOnce)
{
    setenv("TAK_VIDEO", "window", 1);
    hostReloadSettings();
    hostPadsPowerOn();
    padWindowReset();
    scePadInit(0);
    sceMtapPortOpen(0);
    scePadPortOpen(0, 0, nullptr);
    scePadGetState(0, 0);
    ASSERT_EQ(scePadGetState(0, 0), kPadStateStable);
    auto key = [](SDL_Scancode code, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.scancode = code;
        padWindowEvent(event);
    };
    // Each read comes after a field ends, so the next input lookup collects the key changes made
    // since the last one into pad 1's queue.
    auto nextFieldRead = []() {
        hostFieldEnded();
        unsigned char data[32];
        scePadRead(0, 0, data);
        return uint16_t(~(data[2] << 8 | data[3]));
    };
    struct Field {
        const char* what;
        std::vector<std::pair<SDL_Scancode, bool>> events;  // before the field's read
        std::vector<uint16_t> reads;                         // then these reads, one a field
    };
    const Field kFields[] = {
        {"a tap of Right", {{SDL_SCANCODE_RIGHT, true}, {SDL_SCANCODE_RIGHT, false}}, {kPadRight, 0}},
        {"Cross held", {{SDL_SCANCODE_X, true}}, {kPadCross, kPadCross}},
        {"released", {{SDL_SCANCODE_X, false}}, {0}},
        {"two taps",
         {{SDL_SCANCODE_UP, true}, {SDL_SCANCODE_UP, false}, {SDL_SCANCODE_UP, true}, {SDL_SCANCODE_UP, false}},
         {kPadUp, 0, kPadUp, 0, 0}},
        {"Start tapped while Down is held",
         {{SDL_SCANCODE_DOWN, true}, {SDL_SCANCODE_RETURN, true}, {SDL_SCANCODE_RETURN, false}},
         {kPadDown, kPadDown | kPadStart, kPadDown}},
    };
    for (const Field& f : kFields) {
        SCOPED_TRACE(f.what);
        for (const auto& [code, down] : f.events)
            key(code, down);
        for (uint16_t expected : f.reads)
            EXPECT_EQ(nextFieldRead(), expected);
    }
    // Returns to the test settings and resets the window pads, so the window mode and keys held
    // here do not leak into later tests.
    hostUseTestSettings();
    padWindowReset();
}

}  // namespace
