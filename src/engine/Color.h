/*
 * A plain colour value usable in constant expressions; components are stored as given, without
 * clamping.
 */
#pragma once
// A colour with red, green, blue and alpha from 0 to 1.

namespace Eng {

struct Color {
    // The defaults make a default-constructed colour opaque white, not transparent.
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }

    constexpr bool operator==(const Color&) const = default;

    // Component-wise, t not clamped.
    static constexpr Color LerpUnclamped(Color from, Color to, float t)
    {
        // A t beyond 1 overshoots: red from 0.2 to 0.6 at t 1.5 gives 0.8.
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
};

} // namespace Eng
