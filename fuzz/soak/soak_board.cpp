// Soak of a board program's games (fuzz/boards/board_driver.h): each game's
// archive members filled with random bytes, then passes of the program's
// main loop with random pads. One subject "game-N" per game of the linked
// program.
#include <array>
#include <utility>
#include <vector>

#include "board_driver.h"
#include "soak.h"

namespace {

constexpr int kGames = 26;

template <int G>
void powerOn(SoakRandom& random)
{
    boardSoakPowerOn(G, random);
}

template <size_t... G>
constexpr std::array<SoakSubject, kGames> everyGame(std::index_sequence<G...>)
{
    constexpr const char* kNames[kGames] = {
        "game-0",  "game-1",  "game-2",  "game-3",  "game-4",  "game-5",  "game-6",  "game-7",  "game-8",
        "game-9",  "game-10", "game-11", "game-12", "game-13", "game-14", "game-15", "game-16", "game-17",
        "game-18", "game-19", "game-20", "game-21", "game-22", "game-23", "game-24", "game-25"};
    return {SoakSubject{kNames[G], powerOn<int(G)>, boardSoakFrame}...};
}

}  // namespace

int main(int argc, char** argv)
{
    constexpr std::array<SoakSubject, kGames> all = everyGame(std::make_index_sequence<kGames>());
    std::vector<SoakSubject> subjects;
    for (int game : boardDriver.games)
        subjects.push_back(all[size_t(game)]);
    return soakMain(argc, argv, subjects.data(), subjects.size());
}
