#pragma once
// Marks that a horizontal scroll area is being dragged, so that the menu's swipe navigation leaves
// the gesture alone. Sits on the ScrollRect's object and hears the same begin-drag and end-drag
// events (input phase); the flag drops one frame after the drag ends, so the swipe detector that
// sees the finger lift in that frame still ignores it.

#include "engine/Behaviour.h"
#include "engine/Sequence.h"
#include "engine/ui/PointerEvents.h"

namespace Kav::Core::GUI {

class GUIHorizontalScrollRect : public Eng::Behaviour, public Eng::IBeginDragHandler, public Eng::IEndDragHandler {
public:
    static inline bool HorizontalScrollRectDragging = false;
    static void ResetDragging() { HorizontalScrollRectDragging = false; }

    void OnBeginDrag(const Eng::PointerEventData& data) override;
    void OnEndDrag(const Eng::PointerEventData& data) override;

protected:
    // A marker switched off in the middle of its drag must not leave the flag raised for good.
    void OnDisable() override;

private:
    Eng::Sequence DropFlagNextFrame();

    bool m_Marked = false;
};

} // namespace Kav::Core::GUI
