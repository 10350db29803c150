#include "core/stats/AdvancedStatContent.h"

#include "engine/ContentReader.h"

namespace Kav::Core::Stats {

namespace {

constexpr Eng::ContentEnumName<AdvancedStat::e_Calculation> CALCULATION_NAMES[] = {
    {"Percentage", AdvancedStat::e_Calculation::Percentage},
    {"Add", AdvancedStat::e_Calculation::Add},
    {"Exponentional", AdvancedStat::e_Calculation::Exponentional},
};

// Curves steeper than this outgrow every number the game holds within a few dozen levels.
constexpr double MAX_EXPONENT = 5.0;

} // namespace

void Read(Eng::ContentReader& reader, AdvancedStat& stat)
{
    // Bounded so that a levelled value stays a number the game's whole-number conversions hold.
    reader.Optional("BaseValue", stat.BaseValue, Eng::Bounded());
    reader.Optional("PerLevelValue", stat.PerLevelValue, Eng::Bounded());
    reader.Optional("Exponent", stat.Exponent, Eng::Between(0, MAX_EXPONENT));
    reader.Optional("Calculation", stat.Calculation, CALCULATION_NAMES);
    reader.Optional("Rounded", stat.Rounded);
    reader.Optional("MinValue", stat.MinValue, Eng::Bounded());
    // Absent: no cap. Present: a real cap of 1 or more (0 would read as "no cap" by accident).
    reader.Optional("MaxLevel", stat.MaxLevel, Eng::LevelRange());
    // A negative base to a fractional power is not a number.
    if (stat.Calculation == AdvancedStat::e_Calculation::Exponentional)
        reader.Check(stat.BaseValue * stat.PerLevelValue >= 0.0f, "PerLevelValue",
                     "a number of the sign of BaseValue (an Exponentional curve grows from BaseValue x PerLevelValue)");
}

} // namespace Kav::Core::Stats
