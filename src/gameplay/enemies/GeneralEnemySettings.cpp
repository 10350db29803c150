#include "gameplay/enemies/GeneralEnemySettings.h"

#include "core/stats/AdvancedStatContent.h"
#include "engine/ContentReader.h"

#include <utility>

namespace Kav::Gameplay::Enemies {

void Read(Eng::ContentReader& reader, GeneralEnemySettings& settings)
{
    reader.Required("Health", settings.Health);
    reader.Required("Damage", settings.Damage);
    reader.Required("ExpPerKill", settings.ExpPerKill);
    reader.Required("GoldPerWave", settings.GoldPerWave);
    reader.Required("GoldPerBoss", settings.GoldPerBoss);
    reader.Required("ResetFrozenStateAfterSeconds", settings.ResetFrozenStateAfterSeconds, Eng::AtLeast(0));
    // An enemy of no health dies as it spawns and a wave of them never ends its spawning loop
    // with a fight; rewards and damage below 0 would pay the player for being hit.
    Core::Stats::AdvancedStat health = Core::Stats::AdvancedStat::CopyFromStat(settings.Health, 1.0f, 1.0f);
    health.CalculateLeveledValue(1);
    reader.Field("Health").Check(health.Value() > 0.0f, "BaseValue", "a number greater than 0 (the health at level 1)");
    for (const auto& [name, stat] : {std::pair{"Damage", &settings.Damage}, std::pair{"ExpPerKill", &settings.ExpPerKill},
                                     std::pair{"GoldPerWave", &settings.GoldPerWave},
                                     std::pair{"GoldPerBoss", &settings.GoldPerBoss}}) {
        reader.Field(name).Check(stat->BaseValue >= 0.0f, "BaseValue", "a number of 0 or more");
        reader.Field(name).Check(stat->MinValue >= 0.0f, "MinValue", "a number of 0 or more");
    }
}

} // namespace Kav::Gameplay::Enemies
