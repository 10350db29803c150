#pragma once
// Conversions of the game's real values (stats, rewards, balances) to whole numbers that cannot
// overflow: a value beyond the target's range becomes the nearest end of that range, and NaN
// becomes 0. Game code uses these wherever a float or double turns into an integer or integers are
// added, so that content or effects with extreme numbers give a capped amount instead of undefined
// behaviour (a gold gain of 1e10 must pay the most gold there is, not a wrapped amount). Pure
// functions; any thread.

#include <cstdint>

namespace Kav::Core::Systems {

// Truncates towards zero, then saturates.
int32_t SaturatingInt32(double value);
int64_t SaturatingInt64(double value);
// Rounds to nearest, halves to even (the game's rounding), then saturates.
int32_t RoundToInt32(double value);
int64_t RoundToInt64(double value);
// a + b, capped at the range of the type.
int32_t SaturatingAdd(int32_t a, int32_t b);
int64_t SaturatingAdd(int64_t a, int64_t b);

} // namespace Kav::Core::Systems
