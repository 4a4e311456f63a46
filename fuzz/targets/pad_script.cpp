// Pad scripts (TAK_PADS): the input is the script's text. Every line that is a
// field holds for 1 to 10000000 fields, a malformed one gives exactly one
// single-line diagnostic and holds nothing, and every field of the script,
// and any after it, can be asked for.
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "pad.h"

namespace {

bool holdsNothing(const HostPadsInput& input)
{
    for (const HostPadInput& p : input.pad)
        if (p.buttons != 0 || p.lx != 128 || p.ly != 128 || p.rx != 128 || p.ry != 128)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    const HostPadScript script = hostParsePadScript(text, errors);
    FuzzCheck(errors.size() <= script.lines.size(), "at most one diagnostic per line");
    long total = 0;
    for (const HostPadScript::Line& line : script.lines) {
        FuzzCheck(line.fields >= 1 && line.fields <= 10000000, "a line holds 1 to 10000000 fields");
        total += line.fields;
    }
    for (const std::string& e : errors)
        FuzzCheck(e.rfind("line ", 0) == 0 && e.find('\n') == std::string::npos,
                  "a diagnostic is one line that names the script line");
    for (long field : {0L, 1L, total / 2, total - 1, total, total + 1000000000L})
        hostPadScriptField(script, field);
    FuzzCheck(holdsNothing(hostPadScriptField(script, total)), "nothing is held after the last line");
    return 0;
}

void fuzzSeeds(FuzzSeeds& seeds)
{
    seeds.add("readme.txt",
              "# Start on pad 1 for 3 fields, then Cross with pad 2's left stick pushed left\n"
              "*3 1:start\n1:cross 2:lx=0\n# pull pad 2 out, then wait 60 fields with nothing held\n"
              "2:unplug\n*60 -\n");
    seeds.add("every-word.txt",
              "1:up,down,left,right,start,select 2:cross,circle,triangle,square\n"
              "3:l1,r1,l2,r2,l3,r3 4:lx=255,ly=0,rx=128,ry=7\n"
              "tap:off\n*2 2:digital 3:analog 4:plug\ntap:on 1:unplug\n*10000000 -\n");
    seeds.add("malformed.txt", "*0 1:start\n*x -\n5:cross\n1:lx=256\n- 1:start\n1:bogus\n*3\n\n# end\n");
}
