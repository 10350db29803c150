/*
 * Maps a world point to the screen through the field view, then into the parent's local space,
 * where the widget is anchored. The follower repeats this with a fresh point on each call.
 */
#include "ui/core/WorldPlacement.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/camera/FieldView.h"
#include "engine/ui/RectTransform.h"

namespace Kav::Core::GUI {

bool PlaceOverWorldPoint(Eng::GameObject& widget, Eng::Vector3 world)
{
    auto* rect = widget.GetComponent<Eng::RectTransform>();
    Eng::Transform* parent = widget.GetTransform().Parent();
    auto* container = parent ? parent->GetGameObject().GetComponent<Eng::RectTransform>() : nullptr;
    if (!rect || !container)
        return false;
    const Eng::Vector2 screen = Eng::FieldView::Of(widget.GetEngine()).WorldToScreen(world);
    // A screen point with no local position leaves the widget where it was, and the result is
    // still true.
    if (const auto local = container->ScreenToLocal(screen))
        rect->SetAnchoredPosition(*local);
    return true;
}

void GUIWorldFollower::Follow()
{
    if (!m_Point)
        return;
    if (const std::optional<Eng::Vector3> point = m_Point())
        PlaceOverWorldPoint(GetGameObject(), *point);
}

} // namespace Kav::Core::GUI
