#pragma once
// Marks a part of a screen where a finger that moves is a swipe, not a tap: it takes the drag, so
// that the buttons inside fire only for taps, and a swipe that starts on one (the menu's tab
// swipes, the book's page turns) does not press it too. The swipe itself is read from the raw
// touches by the swipe detector, which this does not touch. Added by the chapter views' builder;
// the UI system calls it in the input phase.

#include "engine/Behaviour.h"
#include "engine/ui/PointerEvents.h"

namespace Kav::Metagame::GUI {

class GUISwipeArea : public Eng::Behaviour, public Eng::IBeginDragHandler, public Eng::IDragHandler {
public:
    void OnBeginDrag(const Eng::PointerEventData& /*data*/) override {}
    void OnDrag(const Eng::PointerEventData& /*data*/) override {}
};

} // namespace Kav::Metagame::GUI
