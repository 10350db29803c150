/*
 * Copies four figures out of two save sections; the braced values must follow the struct's member
 * order.
 */
#include "metagame/data/BasicSaveData.h"

#include "metagame/data/CurrenciesData.h"
#include "metagame/data/GameData.h"

namespace Kav::Metagame {

BasicSaveData BasicSaveData::From(const CurrenciesData& currencies, const GameData& game)
{
    return {currencies.Gold, currencies.Gems, game.GamesPlayed, game.TotalGameTime};
}

} // namespace Kav::Metagame
