#pragma once
// The easing curves of tweens: progress in [0, 1] to eased progress, 0 at 0 and 1 at 1.

#include "platform/Tween.h"

namespace Eng {

using e_Ease = Platform::e_Ease;

// t is clamped to [0, 1].
float EvaluateEase(e_Ease ease, float t);

} // namespace Eng
