#pragma once
// The shared enemy curves: every enemy's health, damage and exp are copies of these scaled by its
// kind (EnemySettings), levelled to the wave; the wave spawner levels the gold curves itself.
// Content of content/enemies.json, read once at start-up and held by the run content, which
// outlives every run scene.

#include "core/stats/AdvancedStat.h"

namespace Eng {
class ContentReader;
}

namespace Kav::Gameplay::Enemies {

class GeneralEnemySettings {
public:
    // By enemy level.
    Core::Stats::AdvancedStat Health;
    Core::Stats::AdvancedStat Damage;
    // By level number.
    Core::Stats::AdvancedStat ExpPerKill;
    // Total coin gold of a regular wave, by level number.
    Core::Stats::AdvancedStat GoldPerWave;
    // Coin gold of a boss, by level number.
    Core::Stats::AdvancedStat GoldPerBoss;
    // Game seconds a frozen enemy stays slowed in moving chapters.
    float ResetFrozenStateAfterSeconds = 3.0f;
};

void Read(Eng::ContentReader& reader, GeneralEnemySettings& settings);

} // namespace Kav::Gameplay::Enemies
