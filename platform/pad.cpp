#include "pad.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>
#include <unordered_map>

#include "host.h"
#include "pad_window.h"

namespace {

constexpr int kPorts = 2;
constexpr int kSlots = 4;
constexpr int kModeChangePolls = 2;
constexpr int kReadBytes = 32;
// Changes of one pad's buttons that wait to be read; a longer backlog keeps
// its newest state in the last entry.
constexpr int kQueuedChanges = 32;
// Fields of a pad script caught up at most at once (a longer gap only ever
// leaves the backlog's newest states).
constexpr long kMaxCatchUpFields = 4096;

// One pad as the library sees it.
struct PadDevice {
    bool present = false;    // answered at the last poll
    bool found = false;      // past its first "searching" poll
    int busyPolls = 0;       // polls left in a mode change
    unsigned char mode = kPadModeDigital;
    unsigned char pendingMode = kPadModeDigital;
};

// The button words a pad went through that its reader has not seen yet. Each
// read takes the oldest, so a press that begins and ends between two reads
// (a short tap, or a press while the pad cannot be read yet) is still seen,
// once, and in the order the presses came.
struct PadChanges {
    uint16_t queued[kQueuedChanges] = {};
    int count = 0;
    uint16_t delivered = 0;  // what the last read gave

    void push(uint16_t buttons)
    {
        if (buttons == (count ? queued[count - 1] : delivered))
            return;
        if (count == kQueuedChanges)
            queued[count - 1] = buttons;
        else
            queued[count++] = buttons;
    }
    uint16_t read()
    {
        if (count > 0) {
            delivered = queued[0];
            for (int i = 1; i < count; ++i)
                queued[i - 1] = queued[i];
            --count;
        }
        return delivered;
    }
};

struct PadsState {
    bool opened[kPorts][kSlots] = {};
    bool multitapPortOpen = false;
    PadDevice device[4];
    PadChanges changes[4];
    bool overridden = false;
    HostPadsInput input;
    long inputField = -1;  // last field whose input has been taken
    bool started = false;  // inputField is valid
    bool scriptLoaded = false;
    HostPadScript script;
    HostPadScriptCursor cursor;
    bool windowReady = false;
};

PadsState pads;

void loadScript()
{
    pads.scriptLoaded = true;
    const std::string& path = hostPadScript();
    std::string problem;
    if (!path.empty() && !hostLoadPadScript(path, pads.script, problem))
        std::printf("Pads: %s: %s\n", path.c_str(), problem.c_str());  // a bad line holds nothing
}

// Takes this field's input into `pads.input`, pushing every change of the
// buttons since the last field taken into the pads' change queues: each field
// of a pad script, each key and button event of a window.
const HostPadsInput& currentInput()
{
    if (pads.overridden)
        return pads.input;
    long field = hostFieldsElapsed();
    if (pads.started && field == pads.inputField)
        return pads.input;
    auto take = [](const HostPadsInput& in) {
        for (int p = 0; p < 4; ++p) {
            if (in.pad[p].plugged)
                pads.changes[p].push(in.pad[p].buttons);
            else
                pads.changes[p] = PadChanges{};
        }
    };
    if (hostVideo() == HostVideo::Window) {
        PadWindowSteps steps;
        padWindowRead(pads.input, steps);
        for (int p = 0; p < 4; ++p)
            for (int i = 0; i < steps.count[p]; ++i)
                pads.changes[p].push(steps.words[p][i]);
        take(pads.input);
    } else {
        if (!pads.scriptLoaded)
            loadScript();
        long first = pads.started ? std::max(pads.inputField + 1, field - kMaxCatchUpFields) : field;
        for (long f = first; f <= field; ++f) {
            pads.input = hostPadScriptAt(pads.script, pads.cursor, f);
            take(pads.input);
        }
    }
    pads.started = true;
    pads.inputField = field;
    return pads.input;
}

bool validPort(int port, int slot)
{
    return port >= 0 && port < kPorts && slot >= 0 && slot < kSlots;
}

// The pad behind a port and slot, or -1 when nothing can be there.
int padAt(int port, int slot)
{
    if (!validPort(port, slot) || !pads.opened[port][slot])
        return -1;
    if (pads.multitapPortOpen && currentInput().multitap)
        return port == 0 ? slot : -1;
    return slot == 0 ? port : -1;
}

// The pad behind an open port and slot when it is plugged in, else nullptr.
PadDevice* pluggedDevice(int port, int slot, int* index = nullptr)
{
    int pad = padAt(port, slot);
    if (pad < 0)
        return nullptr;
    PadDevice& d = pads.device[pad];
    if (!currentInput().pad[pad].plugged) {
        d = PadDevice{};  // pulled out: it comes back in digital mode
        pads.changes[pad] = PadChanges{};
        return nullptr;
    }
    if (index)
        *index = pad;
    return &d;
}

struct ButtonName {
    const char* name;
    uint16_t bit;
};
constexpr ButtonName kButtonNames[] = {
    {"up", kPadUp},       {"down", kPadDown},       {"left", kPadLeft},
    {"right", kPadRight}, {"start", kPadStart},     {"select", kPadSelect},
    {"cross", kPadCross}, {"circle", kPadCircle},   {"triangle", kPadTriangle},
    {"square", kPadSquare}, {"l1", kPadL1},         {"r1", kPadR1},
    {"l2", kPadL2},       {"r2", kPadR2},           {"l3", kPadL3},
    {"r3", kPadR3},
};

// A script longer than this is refused: a script is read whole before the
// run, and a script's repeats make long runs short to write.
constexpr long kMaxPadScriptBytes = 4L << 20;
// The most of a bad word a diagnostic repeats.
constexpr size_t kQuotedBytes = 40;

// `text` in double quotes for a diagnostic: at most kQuotedBytes of it
// ("..." after a cut), anything but printable ASCII as \xNN.
std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (size_t i = 0; i < text.size() && i < kQuotedBytes; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += char(c);
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            out += escape;
        }
    }
    if (text.size() > kQuotedBytes)
        out += "...";
    return out + "\"";
}

// The whole of the file at `path` into `text`, or false with the reason in
// `problem`. Opened without waiting (a FIFO without a writer would block)
// and read only when it is a regular file of a script's size: a folder, a
// pipe or a device such as /dev/zero is refused before anything is read.
bool readPadScriptFile(const std::string& path, std::string& text, std::string& problem)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        problem = std::string("cannot read the pad script (") + std::strerror(errno) + ")";
        return false;
    }
    struct stat info{};
    if (fstat(fd, &info) != 0)
        problem = std::string("cannot read the pad script (") + std::strerror(errno) + ")";
    else if (S_ISDIR(info.st_mode))
        problem = "a folder, not a pad script";
    else if (!S_ISREG(info.st_mode))
        problem = "not a regular file: a pad script is a text file";
    else if (info.st_size > kMaxPadScriptBytes)
        problem = "pad script larger than " + std::to_string(kMaxPadScriptBytes >> 20) + " MB";
    if (!problem.empty()) {
        close(fd);
        return false;
    }
    // A file that grows while it is read is still cut at the bound.
    text.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            problem = std::string("cannot read the pad script (") + std::strerror(errno) + ")";
            break;
        }
        if (n == 0)
            break;
        text.append(buffer, size_t(n));
        if (long(text.size()) > kMaxPadScriptBytes) {
            problem = "pad script larger than " + std::to_string(kMaxPadScriptBytes >> 20) + " MB";
            break;
        }
    }
    close(fd);
    return problem.empty();
}

bool parseNumber(std::string_view text, long low, long high, long& value)
{
    if (text.empty() || text.size() > 9)
        return false;
    long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    value = n;
    return value >= low && value <= high;
}

// Applies one "P:ITEM,ITEM" or "tap:on" word to `field` (holds) and
// `connections` (kept across lines). Returns an error text or "".
std::string applyWord(std::string_view word, HostPadsInput& field, HostPadsInput& connections)
{
    if (word == "tap:on" || word == "tap:off") {
        connections.multitap = word == "tap:on";
        return "";
    }
    long pad = 0;
    size_t colon = word.find(':');
    if (colon == std::string::npos || !parseNumber(word.substr(0, colon), 1, 4, pad))
        return "unknown word " + quoted(word);
    HostPadInput& held = field.pad[pad - 1];
    HostPadInput& conn = connections.pad[pad - 1];
    const std::string_view items = word.substr(colon + 1);
    bool any = false;
    // Items between commas; a comma at the end starts no item.
    for (size_t start = 0; start < items.size();) {
        const size_t comma = std::min(items.find(',', start), items.size());
        const std::string_view item = items.substr(start, comma - start);
        start = comma + 1;
        any = true;
        if (item == "plug" || item == "unplug") {
            conn.plugged = item == "plug";
            continue;
        }
        if (item == "digital" || item == "analog") {
            conn.digitalOnly = item == "digital";
            continue;
        }
        bool known = false;
        for (const ButtonName& b : kButtonNames)
            if (item == b.name) {
                held.buttons |= b.bit;
                known = true;
            }
        if (known)
            continue;
        struct AxisName {
            const char* name;
            uint8_t HostPadInput::*axis;
        };
        static constexpr AxisName kAxes[] = {{"lx=", &HostPadInput::lx},
                                             {"ly=", &HostPadInput::ly},
                                             {"rx=", &HostPadInput::rx},
                                             {"ry=", &HostPadInput::ry}};
        for (const AxisName& a : kAxes) {
            long v = 0;
            if (item.rfind(a.name, 0) == 0) {
                if (!parseNumber(item.substr(3), 0, 255, v))
                    return "bad stick value " + quoted(item);
                held.*a.axis = uint8_t(v);
                known = true;
            }
        }
        if (!known)
            return "unknown item " + quoted(item);
    }
    if (!any)
        return "nothing for pad " + std::to_string(pad);
    return "";
}

// The words of one line, separated by whitespace as a stream reads them.
class Words {
public:
    explicit Words(std::string_view line) : rest_(line) {}
    bool next(std::string_view& word)
    {
        constexpr std::string_view kSpace = " \t\n\v\f\r";
        const size_t start = rest_.find_first_not_of(kSpace);
        if (start == std::string_view::npos)
            return false;
        const size_t end = std::min(rest_.find_first_of(kSpace, start), rest_.size());
        word = rest_.substr(start, end - start);
        rest_.remove_prefix(end);
        return true;
    }

private:
    std::string_view rest_;
};

// A state as bytes, so that a script keeps each distinct state once.
using StateKey = std::array<uint8_t, 1 + 4 * 8>;
static_assert(sizeof(HostPadInput) == 8, "keyOf takes every member of a pad's state");

StateKey keyOf(const HostPadsInput& in)
{
    StateKey key{};
    key[0] = in.multitap;
    for (int p = 0; p < 4; ++p) {
        const HostPadInput& pad = in.pad[p];
        const uint8_t bytes[8] = {pad.plugged, pad.digitalOnly, uint8_t(pad.buttons), uint8_t(pad.buttons >> 8),
                                  pad.lx,      pad.ly,          pad.rx,               pad.ry};
        std::copy(std::begin(bytes), std::end(bytes), key.begin() + 1 + 8 * p);
    }
    return key;
}

struct StateKeyHash {
    size_t operator()(const StateKey& key) const
    {
        uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
        for (uint8_t b : key)
            h = (h ^ b) * 0x100000001b3ull;
        return size_t(h);
    }
};

}  // namespace

HostPadScript hostParsePadScript(const std::string& text, std::vector<std::string>& errors)
{
    // About 46 hours of fields at 60 a second.
    constexpr long kMaxRepeat = 10000000;
    HostPadScript script;
    script.lines.reserve(size_t(std::count(text.begin(), text.end(), '\n')) + 1);
    std::unordered_map<StateKey, uint32_t, StateKeyHash> stateIndex;
    HostPadsInput connections;
    int number = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        Words words(std::string_view(text).substr(at, end - at));
        at = end + 1;
        ++number;
        std::string_view word;
        if (!words.next(word) || word[0] == '#')
            continue;
        long repeat = 1;
        std::string error;
        if (word[0] == '*') {
            if (!parseNumber(word.substr(1), 1, kMaxRepeat, repeat))
                error = "bad repeat " + quoted(word);
            else if (!words.next(word))
                error = "nothing after the repeat";
        }
        HostPadsInput nextConnections = connections;
        HostPadsInput field;
        bool dash = false, other = false;
        while (error.empty()) {
            if (word == "-")
                dash = true;
            else {
                other = true;
                error = applyWord(word, field, nextConnections);
            }
            if (!words.next(word))
                break;
        }
        if (error.empty() && dash && other)
            error = "\"-\" with other words";
        HostPadsInput result = connections;
        if (error.empty()) {
            connections = nextConnections;
            result = connections;
            for (int p = 0; p < 4; ++p) {
                result.pad[p].buttons = field.pad[p].buttons;
                result.pad[p].lx = field.pad[p].lx;
                result.pad[p].ly = field.pad[p].ly;
                result.pad[p].rx = field.pad[p].rx;
                result.pad[p].ry = field.pad[p].ry;
            }
        } else {
            errors.push_back("line " + std::to_string(number) + ": " + error);
            repeat = 1;
        }
        const auto [known, added] = stateIndex.try_emplace(keyOf(result), uint32_t(script.states.size()));
        if (added)
            script.states.push_back(result);
        script.lines.push_back({uint32_t(repeat), known->second});
    }
    return script;
}

bool hostLoadPadScript(const std::string& path, HostPadScript& script, std::string& problem)
{
    std::string text;
    if (!readPadScriptFile(path, text, problem))
        return false;
    std::vector<std::string> errors;
    script = hostParsePadScript(text, errors);
    if (!errors.empty()) {
        problem = "pad script " + errors.front();
        return false;
    }
    return true;
}

HostPadsInput hostPadScriptAt(const HostPadScript& script, HostPadScriptCursor& cursor, long field)
{
    if (field < cursor.lineStart)
        cursor = HostPadScriptCursor{};
    const size_t count = script.lines.size();
    while (cursor.line < count && field - cursor.lineStart >= long(script.lines[cursor.line].fields)) {
        cursor.lineStart += script.lines[cursor.line].fields;
        ++cursor.line;
    }
    if (cursor.line < count)
        return script.states[script.lines[cursor.line].state];
    HostPadsInput rest = count == 0 ? HostPadsInput{} : script.states[script.lines.back().state];
    for (HostPadInput& p : rest.pad) {
        p.buttons = 0;
        p.lx = p.ly = p.rx = p.ry = 128;
    }
    return rest;
}

HostPadsInput hostPadScriptField(const HostPadScript& script, long field)
{
    HostPadScriptCursor fromTheStart;
    return hostPadScriptAt(script, fromTheStart, field);
}

void hostPadsPowerOn()
{
    pads = PadsState{};
}

void hostPadsSetInput(const HostPadsInput& input)
{
    pads.overridden = true;
    pads.input = input;
}

int scePadInit(int)
{
    std::memset(pads.opened, 0, sizeof pads.opened);
    if (hostVideo() == HostVideo::Window && !pads.windowReady)
        pads.windowReady = padWindowInit();
    return 1;
}

int scePadEnd()
{
    std::memset(pads.opened, 0, sizeof pads.opened);
    return 1;
}

int scePadPortOpen(int port, int slot, void*)
{
    if (!validPort(port, slot))
        return 0;
    // Slots beyond the first exist only on a multitap.
    if (slot > 0 && !(port == 0 && pads.multitapPortOpen && currentInput().multitap))
        return 0;
    pads.opened[port][slot] = true;
    return 1;
}

int scePadPortClose(int port, int slot)
{
    if (!validPort(port, slot))
        return 0;
    pads.opened[port][slot] = false;
    return 1;
}

int scePadGetState(int port, int slot)
{
    PadDevice* d = pluggedDevice(port, slot);
    if (!d)
        return kPadStateDisconnected;
    if (!d->present) {
        d->present = true;
        return kPadStateSearching;
    }
    d->found = true;
    if (d->busyPolls > 0) {
        if (--d->busyPolls == 0)
            d->mode = d->pendingMode;
        return kPadStateBusy;
    }
    return kPadStateStable;
}

int scePadRead(int port, int slot, unsigned char* data)
{
    int index = 0;
    PadDevice* d = pluggedDevice(port, slot, &index);
    if (!d || !d->found || !data)
        return 0;
    const HostPadInput& in = currentInput().pad[index];
    const uint16_t buttons = pads.overridden ? in.buttons : pads.changes[index].read();
    std::memset(data, 0, kReadBytes);
    data[1] = d->mode;
    data[2] = uint8_t(~buttons >> 8);
    data[3] = uint8_t(~buttons);
    data[4] = in.rx;
    data[5] = in.ry;
    data[6] = in.lx;
    data[7] = in.ly;
    return kReadBytes;
}

int scePadSetMainMode(int port, int slot, int mode, int)
{
    int index = 0;
    PadDevice* d = pluggedDevice(port, slot, &index);
    if (!d || !d->found || currentInput().pad[index].digitalOnly)
        return 0;
    d->pendingMode = mode == 1 ? kPadModeAnalog : kPadModeDigital;
    d->busyPolls = kModeChangePolls;
    return 1;
}

int scePadEnterPressMode(int port, int slot)
{
    return validPort(port, slot) && pads.opened[port][slot] ? 1 : 0;
}

int sceMtapInit() { return 1; }

int sceMtapPortOpen(int port)
{
    if (port != 0)
        return 0;
    pads.multitapPortOpen = true;
    return 1;
}

int sceMtapPortClose(int port)
{
    if (port != 0)
        return 0;
    pads.multitapPortOpen = false;
    return 1;
}

int sceMtapGetConnection(int port)
{
    return port == 0 && pads.multitapPortOpen && currentInput().multitap ? 1 : 0;
}
