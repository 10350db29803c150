/*
 * Decides whether a touch lands on the element: holes are tested first, then its own rectangle.
 */
#include "kit/ui/NonDrawingGraphic.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace KestrovaUi {

void NonDrawingGraphic::AddHole(const Platform::Rect& rect) { AddHole(Hole{rect, std::nullopt}); }

void NonDrawingGraphic::AddHole(const Hole& hole) { m_Holes.push_back(hole); }

void NonDrawingGraphic::RemoveHole(const Platform::Rect& rect) { RemoveHole(Hole{rect, std::nullopt}); }

// Equality includes the depth, so a hole added with one is removed only by the same depth;
// duplicates go together.
void NonDrawingGraphic::RemoveHole(const Hole& hole) { std::erase(m_Holes, hole); }

bool NonDrawingGraphic::IsRaycastLocationValid(Eng::Vector2 screenPoint) const
{
    for (const Hole& hole : m_Holes) {
        if (!hole.Rect.Contains(screenPoint.x, screenPoint.y))
            continue;
        // With a far plane of 100, a hole at depth 150 is skipped, while one at 100 or without a
        // depth still counts.
        if (m_CameraFarPlane && hole.Depth && *hole.Depth > *m_CameraFarPlane)
            continue;
        return false;
    }
    return true;
}

bool NonDrawingGraphic::HitTest(Eng::Vector2 screenPoint) const
{
    if (!IsRaycastLocationValid(screenPoint))
        return false;
    const auto* rect = GetComponent<Eng::RectTransform>();
    // Without a RectTransform no touch is taken.
    return rect && rect->ContainsScreenPoint(screenPoint);
}

void NonDrawingGraphic::DescribeTo(Platform::UiDrawItem& item, float /*scaleFactor*/) const { item.Color.A = 0.0f; }

} // namespace KestrovaUi
