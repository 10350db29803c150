/*
 * Maps linear progress to eased progress with one closed formula per curve, keeping no state.
 * Progress is clamped first, so a caller that overshoots gets the curve's end value.
 */
#include "engine/tween/Ease.h"

#include "engine/Math.h"

#include <cmath>

namespace Eng {

namespace {

float OutBounce(float t)
{
    // Arcs of one parabola, shifted so that neighbours meet at 1; the added constant is an arc's
    // low point. At t = 1 the last arc gives 0.015625 + 0.984375 = 1.
    constexpr float STRENGTH_F = 7.5625f;
    constexpr float SPAN_F = 2.75f;
    if (t < 1.0f / SPAN_F)
        return STRENGTH_F * t * t;
    if (t < 2.0f / SPAN_F) {
        t -= 1.5f / SPAN_F;
        return STRENGTH_F * t * t + 0.75f;
    }
    if (t < 2.5f / SPAN_F) {
        t -= 2.25f / SPAN_F;
        return STRENGTH_F * t * t + 0.9375f;
    }
    t -= 2.625f / SPAN_F;
    return STRENGTH_F * t * t + 0.984375f;
}

} // namespace

float EvaluateEase(e_Ease ease, float t)
{
    t = Clamp01(t);
    switch (ease) {
    case e_Ease::Linear:
        return t;
    case e_Ease::InQuad:
        return t * t;
    case e_Ease::OutQuad:
        return t * (2.0f - t);
    case e_Ease::InOutQuad:
        if (t < 0.5f)
            return 2.0f * t * t;
        // Both halves give 0.5 at t = 0.5, so the curve has no jump.
        return 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case e_Ease::InSine:
        return 1.0f - std::cos(t * PI_F * 0.5f);
    case e_Ease::OutSine:
        return std::sin(t * PI_F * 0.5f);
    case e_Ease::InOutSine:
        return 0.5f * (1.0f - std::cos(PI_F * t));
    case e_Ease::OutBounce:
        return OutBounce(t);
    }
    return t;
}

} // namespace Eng
