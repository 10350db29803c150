#pragma once
// Small double-precision counterparts of the engine's float math, for the kit's clocks and sums.

namespace KestrovaHelper {

class MathfHelper {
public:
    MathfHelper() = delete;

    static float Max(float a, float b) { return a > b ? a : b; }
    static double Max(double a, double b) { return a > b ? a : b; }
    static float Min(float a, float b) { return a < b ? a : b; }
    static double Min(double a, double b) { return a < b ? a : b; }
    static double Abs(double d) { return d < 0.0 ? -d : d; }
    // Below 0 gives 0, above 1 gives 1; anything else (NaN too) is returned as it is.
    static double Clamp01(double value)
    {
        if (value < 0.0)
            return 0.0;
        if (value > 1.0)
            return 1.0;
        return value;
    }
    // a + (b - a) * Clamp01(t).
    static double Lerp(double a, double b, double t) { return a + (b - a) * Clamp01(t); }
};

} // namespace KestrovaHelper
