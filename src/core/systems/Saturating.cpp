/*
 * Limits doubles and sums to a whole-number type through two templates. The rounding pair rounds
 * before limiting, so 2147483647.5, which rounds to one past the int32 range, still gives the
 * maximum.
 */
#include "core/systems/Saturating.h"

#include "core/systems/Rounding.h"

#include <cmath>
#include <limits>

namespace Kav::Core::Systems {

namespace {

template <class T>
T Saturate(double value)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    // The bounds as doubles: the upper one of int64 rounds up to 2^63, hence >= for it.
    constexpr double lowest = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double highest = static_cast<double>(std::numeric_limits<T>::max());
    if (value <= lowest)
        return std::numeric_limits<T>::min();
    if (value >= highest)
        return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

template <class T>
T Add(T a, T b)
{
    T sum;
    // A sum overflows only when both operands have the same sign, so the sign of b tells which end
    // was passed.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    return sum;
}

} // namespace

int32_t SaturatingInt32(double value) { return Saturate<int32_t>(value); }
int64_t SaturatingInt64(double value) { return Saturate<int64_t>(value); }
int32_t RoundToInt32(double value) { return Saturate<int32_t>(RoundHalfEven(value)); }
int64_t RoundToInt64(double value) { return Saturate<int64_t>(RoundHalfEven(value)); }
int32_t SaturatingAdd(int32_t a, int32_t b) { return Add(a, b); }
int64_t SaturatingAdd(int64_t a, int64_t b) { return Add(a, b); }

} // namespace Kav::Core::Systems
