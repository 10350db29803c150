#pragma once
// The configured fields of an AdvancedStat in content:
//     {"BaseValue": 10, "PerLevelValue": 0.1, "Exponent": 1, "Calculation": "Percentage",
//      "Rounded": true, "MinValue": 0, "MaxLevel": 0}
// Every field is optional; an absent one keeps the value of a new stat. Level, values, effects and
// listeners are never read from content.

#include "core/stats/AdvancedStat.h"

namespace Eng {
class ContentReader;
}

namespace Kav::Core::Stats {

void Read(Eng::ContentReader& reader, AdvancedStat& stat);

} // namespace Kav::Core::Stats
