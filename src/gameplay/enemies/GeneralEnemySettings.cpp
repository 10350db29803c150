#include "gameplay/enemies/GeneralEnemySettings.h"

#include "core/stats/AdvancedStatContent.h"
#include "engine/ContentReader.h"

namespace Kav::Gameplay::Enemies {

void Read(Eng::ContentReader& reader, GeneralEnemySettings& settings)
{
    reader.Required("Health", settings.Health);
    reader.Required("Damage", settings.Damage);
    reader.Required("ExpPerKill", settings.ExpPerKill);
    reader.Required("GoldPerWave", settings.GoldPerWave);
    reader.Required("GoldPerBoss", settings.GoldPerBoss);
    reader.Required("ResetFrozenStateAfterSeconds", settings.ResetFrozenStateAfterSeconds, Eng::AtLeast(0));
}

} // namespace Kav::Gameplay::Enemies
