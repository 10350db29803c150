/*
 * Animates an upgrade tab between its resting and its selected look. Awake records the resting
 * height and the button image's colour, and ButtonSelected then steers scale, height and colour
 * towards one look or the other. The tweens on the tab share its object as target, so one kill
 * clears them before the next change.
 */
#include "ui/upgrades/GUIUpgradeCategoryButton.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Kav::Gameplay::GUI {

namespace {

// Tweens one axis of a transform's local scale; the transform's object is the target.
void TweenScaleAxis(Eng::TweenSystem& tweens, Eng::Transform& transform, bool yAxis, float end, float seconds)
{
    Eng::Transform* at = &transform;
    tweens
        .To([at, yAxis] { return yAxis ? at->LocalScale().y : at->LocalScale().x; },
            [at, yAxis](float value) {
                Eng::Vector3 scale = at->LocalScale();
                (yAxis ? scale.y : scale.x) = value;
                at->SetLocalScale(scale);
            },
            end, seconds)
        .SetTarget(&transform.GetGameObject())
        .SetEase(Eng::e_Ease::OutQuad);
}

} // namespace

GUIUpgradeCategoryButton::GUIUpgradeCategoryButton(Eng::Button* button, Eng::Image* icon, Eng::Color selectedColor)
    : m_Button(button), m_Icon(icon), m_SelectedButtonColor(selectedColor)
{
}

void GUIUpgradeCategoryButton::Awake()
{
    // Both looks are measured from this stored height and not from the current one, so a change in
    // mid-tween cannot make the tab drift.
    m_RestY = GetTransform().LocalPosition().y;
    if (Eng::Button* button = m_Button.Get())
        if (auto* image = button->GetComponent<Eng::Image>())
            m_DefaultButtonColor = image->GetColor();
}

void GUIUpgradeCategoryButton::ButtonSelected(bool state)
{
    if (m_State == state)
        return;
    m_State = state;
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    // A quick reselect replaces the running look instead of fighting it.
    tweens.KillByTarget(&GetGameObject());
    const float scale = state ? SELECTED_SCALE : 1.0f;
    TweenScaleAxis(tweens, GetTransform(), true, scale, SELECT_SECONDS);
    // The icon is a child and inherits the tab's y scale. Widening its x to the same 1.2 keeps its
    // proportions. Its tweens have their own target, hence the second kill.
    if (Eng::Image* icon = m_Icon.Get()) {
        tweens.KillByTarget(&icon->GetGameObject());
        TweenScaleAxis(tweens, icon->GetTransform(), false, scale, SELECT_SECONDS);
    }
    tweens.LocalMoveAxis(GetTransform(), Eng::e_Axis::Y, m_RestY + (state ? SELECTED_RAISE : 0.0f), SELECT_SECONDS)
        .SetTarget(&GetGameObject())
        .SetEase(Eng::e_Ease::OutQuad);
    if (Eng::Button* button = m_Button.Get())
        if (auto* image = button->GetComponent<Eng::Image>())
            image->SetColor(state ? m_SelectedButtonColor : m_DefaultButtonColor);
}

} // namespace Kav::Gameplay::GUI
