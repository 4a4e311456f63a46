// Pad and multitap stand-ins (libpad, libmtap).
//
// Four pads hang off the console: with a multitap in port 0 they are its
// slots 0 to 3 (port 0 slot s = pad s + 1); without one, pad 1 is port 0 and
// pad 2 is port 1 (slot 0), and pads 3 and 4 cannot be reached.
//
// Pad life cycle, as scePadGetState reports it:
//   port not opened, or no pad: 0 (disconnected)
//   a pad that has just appeared: 1 (searching) on the first poll, then 6
//   a requested mode change (scePadSetMainMode): 4 (busy) for two polls, then 6
// A pad starts in digital mode (scePadRead byte 1 = 0x41) and goes to analog
// mode (0x73) when asked, unless it is a digital-only pad.
//
// scePadRead data: byte 0 = 0, byte 1 = mode (0x41 digital, 0x73 analog),
// bytes 2 and 3 = the 16 buttons (byte 2 the high half) with pressed = 0,
// bytes 4 and 5 = right stick x, y, bytes 6 and 7 = left stick x, y
// (0 to 255, 128 = centre). Bytes 4 to 7 are filled in digital mode too, as a
// stale receive buffer would be: readers must honour the mode byte.
//
// Where the hands on the pads come from:
// - Window: pad 1 is the keyboard (layout in the README) merged with the
//   first game controller; game controllers are pads 1 to 4 in the order they
//   were attached. The multitap is always connected; pad 1 is always plugged,
//   pads 2 to 4 while their controller is attached.
// - Headless: the pad script named by TAK_PADS (format below); without one,
//   the multitap and all four pads are connected, analog, nothing held.
// - Tests: hostPadsSetInput overrides both.
//
// Every change of a pad's buttons is seen by its reader, in order: a read
// (scePadRead) takes the oldest change it has not seen yet. So a key tapped
// between two field reads is seen at the next read, and a press in a field
// in which the pad cannot be read yet (a pad being found, or changing mode,
// at the start of a program) is seen at the pad's first read. The sticks are
// read as they are.
//
// Pad script (TAK_PADS): one line per field; line k holds for field k of the
// run (the field count of host.h, counted from 0 and carried on by a program
// that another one of the run executed, so the script carries on where the
// previous program left it). Blank lines and lines starting with '#' are not
// fields. After the last line nothing is held; the connections stay as last
// set. A line is whitespace-separated words:
//   *N             first word only: this line holds for N fields
//                  (1 to 10000000)
//   -              nothing held (a field with no other words)
//   P:ITEM,ITEM    pad P (1 to 4); each ITEM is
//                    a button held:   up down left right start select
//                                     cross circle triangle square
//                                     l1 r1 l2 r2 l3 r3
//                    a stick axis:    lx=V ly=V rx=V ry=V (V 0 to 255,
//                                     unset axes are 128)
//                    a connection (kept until changed):
//                                     plug unplug digital analog
//   tap:on tap:off multitap connection (kept until changed)
// Example:
//   # press Start on pad 1 for 3 fields, then push pad 2's left stick left
//   *3 1:start
//   1:cross 2:lx=0,ly=128
//   2:unplug
//   *60 -
// A script with a malformed line is refused when the program starts
// (hostBeginRun); the parser itself reports each malformed line ("line N:
// ...") and lets it hold nothing, for one field, changing no connection.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// libpad state values.
constexpr int kPadStateDisconnected = 0;
constexpr int kPadStateSearching = 1;
constexpr int kPadStateBusy = 4;
constexpr int kPadStateStable = 6;

constexpr unsigned char kPadModeDigital = 0x41;
constexpr unsigned char kPadModeAnalog = 0x73;

// Button bits of the 16-bit pad word (pressed = 1 here; inverted on the wire).
enum PadButton : uint16_t {
    kPadL2 = 1 << 0,
    kPadR2 = 1 << 1,
    kPadL1 = 1 << 2,
    kPadR1 = 1 << 3,
    kPadTriangle = 1 << 4,
    kPadCircle = 1 << 5,
    kPadCross = 1 << 6,
    kPadSquare = 1 << 7,
    kPadSelect = 1 << 8,
    kPadL3 = 1 << 9,
    kPadR3 = 1 << 10,
    kPadStart = 1 << 11,
    kPadUp = 1 << 12,
    kPadRight = 1 << 13,
    kPadDown = 1 << 14,
    kPadLeft = 1 << 15,
};

// libpad. Ports 0 and 1, slots 0 to 3; results 1 = done, 0 = refused.
int scePadInit(int mode);
int scePadEnd();
int scePadPortOpen(int port, int slot, void* receiveBuffer);
int scePadPortClose(int port, int slot);
int scePadGetState(int port, int slot);
// Fills 32 bytes at `data` and returns 32 once the pad has been found (during
// a mode change it still sends, in the old mode); returns 0 and leaves `data`
// alone otherwise.
int scePadRead(int port, int slot, unsigned char* data);
// `mode` 1 = analog; `lock` 3 = locked. Returns 1 when the request is taken.
int scePadSetMainMode(int port, int slot, int mode, int lock);
int scePadEnterPressMode(int port, int slot);

// libmtap. Port 0 only has a multitap socket here.
int sceMtapInit();
int sceMtapPortOpen(int port);
int sceMtapPortClose(int port);
// 1 when a multitap is connected to the opened port, else 0.
int sceMtapGetConnection(int port);

// Host side: what the hands on the pads do in one field.
struct HostPadInput {
    bool plugged = true;
    bool digitalOnly = false;
    uint16_t buttons = 0;  // PadButton bits, pressed = 1
    uint8_t lx = 128, ly = 128, rx = 128, ry = 128;
};
struct HostPadsInput {
    bool multitap = true;
    HostPadInput pad[4];
};

// Pads at power-on: nothing opened, no override, the script re-read on demand.
void hostPadsPowerOn();
// Tests: from now on the pads show `input` (until hostPadsPowerOn).
void hostPadsSetInput(const HostPadsInput& input);
// One line of a pad script: what it holds and for how many fields.
struct HostPadScriptLine {
    long fields;
    HostPadsInput input;
};
// A parsed pad script, small however many lines it has: each line that is a
// field is 8 bytes (how many fields it holds, and which state), and each
// distinct state the script holds is kept once.
struct HostPadScript {
    struct Line {
        uint32_t fields;  // 1 to 10000000
        uint32_t state;   // index into states
    };
    std::vector<Line> lines;
    std::vector<HostPadsInput> states;

    HostPadScriptLine line(size_t index) const
    {
        return {long(lines[index].fields), states[lines[index].state]};
    }
};
// Parses a pad script, one entry per line that is a field. Malformed lines
// give one diagnostic each in `errors` and hold nothing for one field.
HostPadScript hostParsePadScript(const std::string& text, std::vector<std::string>& errors);
// Reads and parses the pad script at `path`; false, with the first problem
// (unreadable file, malformed line) in `problem`, when it cannot be used.
bool hostLoadPadScript(const std::string& path, HostPadScript& script, std::string& problem);
// Where a walk through a pad script is. The fields of a run only go forward,
// so a walk that keeps its place costs the same for every field however long
// the script is; a field before the place starts the walk over.
struct HostPadScriptCursor {
    size_t line = 0;
    long lineStart = 0;  // the first field of `line`
};
// What the script holds in `field` (counted from 0), walking on from
// `cursor`; after its last line, nothing held with the connections as last
// set.
HostPadsInput hostPadScriptAt(const HostPadScript& script, HostPadScriptCursor& cursor, long field);
// The same, walked from the script's first line.
HostPadsInput hostPadScriptField(const HostPadScript& script, long field);
