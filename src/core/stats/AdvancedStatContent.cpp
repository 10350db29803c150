#include "core/stats/AdvancedStatContent.h"

#include "engine/ContentReader.h"

namespace Kav::Core::Stats {

namespace {

constexpr Eng::ContentEnumName<AdvancedStat::e_Calculation> CALCULATION_NAMES[] = {
    {"Percentage", AdvancedStat::e_Calculation::Percentage},
    {"Add", AdvancedStat::e_Calculation::Add},
    {"Exponentional", AdvancedStat::e_Calculation::Exponentional},
};

} // namespace

void Read(Eng::ContentReader& reader, AdvancedStat& stat)
{
    reader.Optional("BaseValue", stat.BaseValue);
    reader.Optional("PerLevelValue", stat.PerLevelValue);
    reader.Optional("Exponent", stat.Exponent);
    reader.Optional("Calculation", stat.Calculation, CALCULATION_NAMES);
    reader.Optional("Rounded", stat.Rounded);
    reader.Optional("MinValue", stat.MinValue);
    reader.Optional("MaxLevel", stat.MaxLevel);
}

} // namespace Kav::Core::Stats
