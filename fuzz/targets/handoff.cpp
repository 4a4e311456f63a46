// Hand-off arguments: the input chooses the receiving program (VESKAL, VIVUD
// or a board program) and the argument count, and its remaining bytes are
// the argument strings (NUL-separated). A hand-off the receiver accepts is
// applied, must set the run state to its values, and must come out of the
// sender's encoding as a hand-off that is accepted with the same values.
#include <string>
#include <vector>

#include "card_flows.h"
#include "fuzz_target.h"
#include "gs.h"
#include "handoff.h"
#include "recording_game.h"
#include "settings_block.h"
#include "shell.h"

namespace {

// Two hand-offs count as the same when memcardLast, fromBlack, lastGame, newGame, players and
// autoSave all match.
bool sameValues(const HandoffValues& a, const HandoffValues& b)
{
    return a.memcardLast == b.memcardLast && a.fromBlack == b.fromBlack && a.lastGame == b.lastGame &&
           a.newGame == b.newGame && a.players == b.players && a.autoSave == b.autoSave;
}

// The choice byte modulo 13 picks the receiver: 0 is VESKAL, 1 is VIVUD, and 2 to 12 map to board
// programs 15 to 25; choice 7 gives 7 % 13 = 7 and program 13 + 7 = 20.
void actAs(uint8_t choice)
{
    if (choice % 13 == 0)
        actAsVeskal();
    else if (choice % 13 == 1)
        actAsVivud();
    else
        actAsBoardProgram(13 + choice % 13);  // 15 to 25
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The comma expression runs gsPowerOn once per process, on the first input, since a
    // function-local static is initialised only once.
    static const bool gsReady = (gsPowerOn(), true);
    (void)gsReady;
    ResetShellState();
    ResetCardFlows();
    ResetSettingsBlock();
    FuzzBytes input(data, size);
    actAs(input.byte());
    // The second byte gives 0 to 12 arguments.
    const int argc = input.byte() % 13;

    // Each string takes bytes up to the next NUL or the input's end, and the increment skips that
    // NUL; once the input runs out the remaining strings stay empty, so rest "a\0bc" with three
    // arguments gives "a", "bc" and "".
    std::vector<std::string> strings(static_cast<size_t>(argc));
    const char* text = reinterpret_cast<const char*>(input.rest());
    size_t at = 0;
    for (std::string& s : strings) {
        while (at < input.left() && text[at] != '\0')
            s += text[at++];
        ++at;
    }
    std::vector<char*> argv;
    for (std::string& s : strings)
        argv.push_back(s.data());
    // The array ends with a null pointer, as a C program's argv does.
    argv.push_back(nullptr);

    HandoffValues values{};
    const HandoffVerdict verdict = DecodeHandoff(argc, argv.data(), values);
    // ApplyHandoff must return the same verdict DecodeHandoff gave for the same arguments.
    FuzzCheck(ApplyHandoff(argc, argv.data()) == verdict, "decoding and applying agree");
    if (verdict != HandoffVerdict::Accepted)
        return 0;
    FuzzCheck(newGame == values.newGame && EmulatorLastGame == values.lastGame &&
                  memcard_last == values.memcardLast && from_black == values.fromBlack &&
                  EmulatorPlayers == values.players && EmulatorAutoSave == values.autoSave,
              "an applied hand-off sets the run state to its values");
    FuzzCheck(sameValues(CurrentHandoffValues(), values), "the run state hands the same values on");

    HandoffArguments sent;
    // Encodes without a movie or a return path, the same way the seeds encode a hand-off that has
    // no movie.
    EncodeHandoff(values, nullptr, nullptr, sent);
    // A receiver's argv begins with its own path, so the sent strings follow VESKAL's path here.
    std::vector<char*> received{const_cast<char*>("cdrom0:\\VESKAL.ELF;1")};
    received.insert(received.end(), sent.strings, sent.strings + sent.count);
    HandoffValues again{};
    FuzzCheck(DecodeHandoff(int(received.size()), received.data(), again) == HandoffVerdict::Accepted,
              "an accepted hand-off encodes to an accepted one");
    FuzzCheck(sameValues(again, values), "an accepted hand-off encodes to the same values");
    return 0;
}

namespace {

// The input a receiver sees for `sent`: its own path in front.
std::vector<uint8_t> inputOf(uint8_t program, const HandoffArguments& sent)
{
    // Builds the input layout the target parses: program byte, argument count including the path,
    // then the path and every sent string, each NUL-terminated; four sent strings give a count
    // byte of 5.
    std::vector<uint8_t> bytes{program, uint8_t(sent.count + 1)};
    const std::string path = "cdrom0:\\PROGRAM.ELF;1";
    bytes.insert(bytes.end(), path.begin(), path.end());
    bytes.push_back(0);
    for (int i = 0; i < sent.count; ++i) {
        for (const char* c = sent.strings[i]; *c; ++c)
            bytes.push_back(uint8_t(*c));
        bytes.push_back(0);
    }
    return bytes;
}

}  // namespace

void fuzzSeeds(FuzzSeeds& seeds)
{
    struct Seed {
        const char* name;
        uint8_t program;
        HandoffValues values;
        const char* movie;
    };
    // Program bytes 0 and 1 pick VESKAL and VIVUD, and 7 picks board program 20.
    const Seed kSeeds[] = {
        {"veskal-from-board", 0, {0, 1, 20, 14, 1, 1}, nullptr},
        {"veskal-game-3", 0, {1, 0, 3, 3, 2, 0}, nullptr},
        {"vivud", 1, {0, 1, 14, 26, 4, 1}, nullptr},
        {"board-own-game", 7, {1, 1, 20, 20, 2, 1}, nullptr},
        {"movie", 0, {0, 1, 5, 27, 1, 0}, "cdrom0:\\MOVIES\\A.PSS;1"},
    };
    for (const Seed& s : kSeeds) {
        HandoffArguments sent;
        // Only the movie seed passes a movie path, and with it VESKAL's path.
        EncodeHandoff(s.values, s.movie, s.movie ? "cdrom0:\\VESKAL.ELF;1" : nullptr, sent);
        seeds.add(s.name, inputOf(s.program, sent));
    }
}
