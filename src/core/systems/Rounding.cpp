#include "core/systems/Rounding.h"

#include <cfenv>
#include <cmath>

namespace Kav::Core::Systems {

double RoundHalfEven(double value)
{
    // nearbyint honours the current rounding mode; the default (and only mode we run in) is
    // to-nearest-even, so no mode switch is needed.
    return std::nearbyint(value);
}

double RoundHalfEvenTwoDecimals(double value) { return RoundHalfEven(value * 100.0) / 100.0; }

} // namespace Kav::Core::Systems
