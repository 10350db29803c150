#pragma once
// A summary of one save for the save-conflict choice: the figures a player recognises their
// progress by. Never stored.

#include <cstdint>

namespace Kav::Metagame {

class CurrenciesData;
class GameData;

struct BasicSaveData {
    int32_t Gold = 0;
    int32_t Gems = 0;
    int32_t PlayedGames = 0;
    int32_t PlayTime = 0; // seconds

    // Gold and gems from the currencies, games played and running time from the game section.
    static BasicSaveData From(const CurrenciesData& currencies, const GameData& game);
};

} // namespace Kav::Metagame
