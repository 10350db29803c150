#pragma once
// The game's one rounding rule: to nearest, halves to the even neighbour.

namespace Kav::Core::Systems {

// Whole number, halves to even (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);
// Two decimals in double precision: value * 100 rounded half to even, then / 100.
double RoundHalfEvenTwoDecimals(double value);

} // namespace Kav::Core::Systems
