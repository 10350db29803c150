#pragma once
// Clips the widgets below it to its own rectangle (the viewport of a scroll area): outside it they
// are neither drawn nor hit. The clip is the rectangle's screen bounds; nested masks intersect.

#include "engine/Behaviour.h"

namespace Eng {

class RectMask : public Behaviour {};

} // namespace Eng
