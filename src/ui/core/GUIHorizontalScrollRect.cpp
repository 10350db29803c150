/*
 * Raises a static flag shared by all markers while a drag lasts, with m_Marked recording which
 * marker raised it.
 */
#include "ui/core/GUIHorizontalScrollRect.h"

#include "engine/GameObject.h"

namespace Kav::Core::GUI {

void GUIHorizontalScrollRect::OnBeginDrag(const Eng::PointerEventData&)
{
    // A drop still pending from the previous drag would lower the flag during this one.
    StopAllSequences();
    m_Marked = true;
    HorizontalScrollRectDragging = true;
}

void GUIHorizontalScrollRect::OnEndDrag(const Eng::PointerEventData&)
{
    if (GetGameObject().ActiveInHierarchy())
        StartSequence(DropFlagNextFrame(), "GUIHorizontalScrollRect.DropFlag");
    else
        OnDisable();
}

Eng::Sequence GUIHorizontalScrollRect::DropFlagNextFrame()
{
    co_await Eng::NextFrame();
    m_Marked = false;
    HorizontalScrollRectDragging = false;
}

void GUIHorizontalScrollRect::OnDisable()
{
    // A marker that did not raise the flag must leave another's alone.
    if (!m_Marked)
        return;
    m_Marked = false;
    HorizontalScrollRectDragging = false;
}

} // namespace Kav::Core::GUI
