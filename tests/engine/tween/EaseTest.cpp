// The easing curves at chosen points, against their closed forms.

#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Eng::e_Ease;

struct EasePoint {
    e_Ease Ease;
    // Progress through the tween, not seconds. Values outside 0 to 1 are allowed here, to test the
    // clamping.
    float T;
    float Expected;
};

std::vector<EasePoint> EasePoints()
{
    // Worked from the formulas: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, InOutQuad at 0.25 is
    // 2 * 0.25 * 0.25 = 0.125, and the first arc of the bounce at 0.2 is 7.5625 * 0.04 = 0.3025.
    std::vector<EasePoint> points = {
        {e_Ease::Linear, 0.25f, 0.25f},        {e_Ease::Linear, 0.5f, 0.5f},
        {e_Ease::InQuad, 0.25f, 0.0625f},      {e_Ease::InQuad, 0.5f, 0.25f},
        {e_Ease::InQuad, 0.75f, 0.5625f},      {e_Ease::OutQuad, 0.25f, 0.4375f},
        {e_Ease::OutQuad, 0.5f, 0.75f},        {e_Ease::OutQuad, 0.75f, 0.9375f},
        {e_Ease::InOutQuad, 0.25f, 0.125f},    {e_Ease::InOutQuad, 0.5f, 0.5f},
        {e_Ease::InOutQuad, 0.75f, 0.875f},    {e_Ease::InSine, 0.25f, 0.07612047f},
        {e_Ease::InSine, 0.5f, 0.29289322f},   {e_Ease::InSine, 0.75f, 0.61731657f},
        {e_Ease::OutSine, 0.25f, 0.38268343f}, {e_Ease::OutSine, 0.5f, 0.70710678f},
        {e_Ease::OutSine, 0.75f, 0.92387953f}, {e_Ease::InOutSine, 0.25f, 0.14644661f},
        {e_Ease::InOutSine, 0.5f, 0.5f},       {e_Ease::InOutSine, 0.75f, 0.85355339f},
        // One point on each arc of the bounce.
        {e_Ease::OutBounce, 0.2f, 0.3025f},    {e_Ease::OutBounce, 0.5f, 0.765625f},
        {e_Ease::OutBounce, 0.8f, 0.94f},      {e_Ease::OutBounce, 0.95f, 0.98453125f},
        // Progress outside [0, 1] is clamped.
        {e_Ease::OutQuad, -0.5f, 0.0f},        {e_Ease::InQuad, 1.5f, 1.0f},
    };
    // Each curve must begin at 0 and end at 1, or a tween would jump at its start or stop short of
    // its target. A new easing has to be added to this list to get these two checks.
    for (e_Ease ease : {e_Ease::Linear, e_Ease::InQuad, e_Ease::OutQuad, e_Ease::InOutQuad, e_Ease::InSine,
                        e_Ease::OutSine, e_Ease::InOutSine, e_Ease::OutBounce}) {
        points.push_back({ease, 0.0f, 0.0f});
        points.push_back({ease, 1.0f, 1.0f});
    }
    return points;
}

class EaseCurve : public ::testing::TestWithParam<EasePoint> {};

TEST_P(EaseCurve, MatchesItsFormula)
{
    const EasePoint& point = GetParam();
    // The tolerance leaves room for float rounding in the sines and in the bounce, whose results
    // need not match the decimal constants to the last bit.
    EXPECT_NEAR(Eng::EvaluateEase(point.Ease, point.T), point.Expected, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Eases, EaseCurve, ::testing::ValuesIn(EasePoints()));

} // namespace
