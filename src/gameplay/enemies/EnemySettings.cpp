/*
 * Ends a roll at the enemy kind itself: both overrides ignore rank and seed, write nothing to the
 * seed and return this.
 */
#include "gameplay/enemies/EnemySettings.h"

namespace Kav::Metagame::Enemies {

Core::RollTables::IRollable* EnemySettings::Roll(int32_t /*currentRank*/, std::vector<int32_t>* /*seed*/)
{
    return this;
}

Core::RollTables::IRollable* EnemySettings::RollWithSeed(int32_t /*currentRank*/, const std::vector<int32_t>& /*seed*/,
                                                         int32_t /*positionInSeed*/)
{
    return this;
}

} // namespace Kav::Metagame::Enemies
