/*
 * Builds the tutorial spotlight once and then moves the same objects from step to step. Create
 * makes the shade, frame, hands and info panel, all anchored at the centre so that they share one
 * coordinate system with the hole. SetTutorialAperature finds the hole from the target and the
 * step, and places everything else from it. m_Shown separates a first show, which fades in, from a
 * move to another step. Hiding stops the timer, resets the game speed and fades the group out.
 */
#include "ui/tutorial/GUITutorialAperture.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "ui/core/GUIGroup.h"

#include <algorithm>

namespace Kav::Core::Tutorial {

namespace {

using Gameplay::GUI::CreateLayoutImage;
using Gameplay::GUI::CreateLayoutText;

// The shade reaches this far past the screen's edges, so that no safe-area margin shows a gap.
constexpr float SHADE_OVERHANG = 2000.0f;

void CentreAnchored(Eng::RectTransform& rect)
{
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
}

// Sizes are held at zero or above, so a piece of shade collapses instead of turning inside out
// when the hole reaches past its outer edge.
void Place(Eng::RectTransform& rect, Eng::Vector2 centre, Eng::Vector2 size)
{
    rect.SetAnchoredPosition(centre);
    rect.SetSizeDelta({std::max(size.x, 0.0f), std::max(size.y, 0.0f)});
}

// For images that may lie over the hole: taking raycasts there would keep the touch from the
// highlighted control.
Eng::Image& Passive(Eng::Image& image)
{
    image.SetRaycastTarget(false);
    return image;
}

} // namespace

GUITutorialAperture* GUITutorialAperture::Create(Eng::Engine& engine, Eng::Transform& parent,
                                                 const TutorialApertureLayout& layout)
{
    Eng::RectTransform& root = Eng::CreateUiObject(engine, OBJECT_NAME, parent.GetGameObject());
    root.StretchToParent();
    Eng::GameObject& object = root.GetGameObject();
    object.AddComponent<Eng::CanvasGroup>();
    GUI::GUIGroup* group = object.AddComponent<GUI::GUIGroup>();
    GUITutorialAperture* aperture = object.AddComponent<GUITutorialAperture>();
    aperture->m_Group = group;
    aperture->m_Rect = &root;

    // The order must match the indices PlaceShade uses: 0 top, 1 bottom, 2 left, 3 right.
    static constexpr const char* SHADE_NAMES[] = {"ShadeTop", "ShadeBottom", "ShadeLeft", "ShadeRight"};
    for (std::size_t i = 0; i < aperture->m_Shade.size(); ++i) {
        Gameplay::GUI::ImageLayout shade;
        // Only the colour comes from the layout; PlaceShade gives position and size at each step.
        shade.Color = layout.Shade;
        Eng::Image& image = CreateLayoutImage(engine, object, SHADE_NAMES[i], shade);
        Eng::RectTransform& rect = *image.GetComponent<Eng::RectTransform>();
        CentreAnchored(rect);
        aperture->m_Shade[i] = &rect;
    }
    // The frame keeps its layout size for now, because the first step reads its padding from it.
    Eng::Image& frame = Passive(CreateLayoutImage(engine, object, "Frame", layout.Frame));
    aperture->m_Frame = frame.GetComponent<Eng::RectTransform>();
    CentreAnchored(*aperture->m_Frame.Get());

    Eng::Image& left = Passive(CreateLayoutImage(engine, object, "LeftHand", layout.LeftHand));
    aperture->m_LeftHand = &left.GetGameObject();
    // The layout position serves as an offset from the hole's edge, not as a place on the screen.
    aperture->m_LeftHandOffset = layout.LeftHand.Rect.Position;
    CentreAnchored(*left.GetComponent<Eng::RectTransform>());
    Eng::Image& right = Passive(CreateLayoutImage(engine, object, "RightHand", layout.RightHand));
    aperture->m_RightHand = &right.GetGameObject();
    aperture->m_RightHandOffset = layout.RightHand.Rect.Position;
    CentreAnchored(*right.GetComponent<Eng::RectTransform>());

    Eng::Image& panel = Passive(CreateLayoutImage(engine, object, "Info", layout.InfoPanel));
    aperture->m_InfoPanel = panel.GetComponent<Eng::RectTransform>();
    CentreAnchored(*aperture->m_InfoPanel.Get());
    Eng::Text& text = CreateLayoutText(engine, panel.GetGameObject(), "Text", layout.InfoText);
    text.SetRaycastTarget(false);
    aperture->m_InfoText = &text;

    group->InitializeGroup(false);
    group->HideGroupImmediately();
    object.SetActive(false);
    return aperture;
}

bool GUITutorialAperture::LeftHandShown() const
{
    const Eng::GameObject* hand = m_LeftHand.Get();
    // The hand's object stays active after a hide, so m_Shown is checked as well.
    return m_Shown && hand && hand->ActiveSelf();
}

bool GUITutorialAperture::RightHandShown() const
{
    const Eng::GameObject* hand = m_RightHand.Get();
    return m_Shown && hand && hand->ActiveSelf();
}

void GUITutorialAperture::SetTutorialAperature(const TutorialAperatureTarget& step, Eng::Transform* target)
{
    if (Eng::GameObject* hand = m_LeftHand.Get())
        hand->SetActive(step.Hand == e_Hand::Left);
    if (Eng::GameObject* hand = m_RightHand.Get())
        hand->SetActive(step.Hand == e_Hand::Right);

    // Drawn above whatever the scene opened since the last step (popups move to the top too).
    GetTransform().SetAsLastSibling();
    // Stays at the screen's centre when there is no target, the target has no RectTransform, or
    // its position cannot be converted.
    Eng::Vector2 centre;
    if (Eng::RectTransform* root = m_Rect.Get(); root && target)
        if (const auto* rect = target->GetGameObject().GetComponent<Eng::RectTransform>())
            if (auto local = root->ScreenToLocal(rect->WorldCenter()))
                centre = *local;
    m_HoleCenter = {centre.x + step.AperatureOffset.x, centre.y + step.AperatureOffset.y};
    m_HoleSize = step.AperatureSize;
    PlaceShade();

    if (Eng::RectTransform* frame = m_Frame.Get()) {
        // Takes the padding back out of the frame's current size. With a 20 by 20 layout frame and
        // no earlier hole the padding is 20, so a 200 by 100 hole gives a 220 by 120 frame; the
        // next step subtracts 200 by 100 and gets 20 again. m_LastHoleSize may therefore change
        // only after the frame is placed.
        const Eng::Vector2 padding = frame->SizeDelta() - m_LastHoleSize;
        Place(*frame, m_HoleCenter, m_HoleSize + padding);
    }
    m_LastHoleSize = m_HoleSize;
    // Measured from the hole's left edge: centre 100, width 200 and offset -50 put the hand at x
    // -50. The right hand mirrors this from the right edge.
    if (Eng::GameObject* hand = m_LeftHand.Get())
        hand->GetComponent<Eng::RectTransform>()->SetAnchoredPosition(
            {m_HoleCenter.x - m_HoleSize.x * 0.5f + m_LeftHandOffset.x, m_HoleCenter.y + m_LeftHandOffset.y});
    if (Eng::GameObject* hand = m_RightHand.Get())
        hand->GetComponent<Eng::RectTransform>()->SetAnchoredPosition(
            {m_HoleCenter.x + m_HoleSize.x * 0.5f + m_RightHandOffset.x, m_HoleCenter.y + m_RightHandOffset.y});

    m_InfoTextShown = step.InfoText;
    if (Eng::RectTransform* panel = m_InfoPanel.Get()) {
        panel->GetGameObject().SetActive(!step.InfoText.empty());
        // Kept on the screen whatever side of it the control is on.
        Eng::Vector2 at = m_HoleCenter + step.InfoTextPosition;
        if (const Eng::RectTransform* root = m_Rect.Get()) {
            // How far the panel's centre may move from the screen's centre. A 600 wide panel on a
            // 1000 wide screen has 200 each way. A panel larger than the screen would give a
            // negative room, which is raised to 0: the panel is centred and the clamp's limits
            // stay in order.
            const Eng::Vector2 room = (root->Size() - panel->SizeDelta()) * 0.5f;
            at = {std::clamp(at.x, -std::max(room.x, 0.0f), std::max(room.x, 0.0f)),
                  std::clamp(at.y, -std::max(room.y, 0.0f), std::max(room.y, 0.0f))};
        }
        panel->SetAnchoredPosition(at);
    }
    if (Eng::Text* text = m_InfoText.Get())
        text->SetText(step.InfoText);

    // A step that follows another without a hide only moves the spotlight; the fade-in is not
    // played again.
    if (!m_Shown) {
        m_Shown = true;
        GetGameObject().SetActive(true);
        if (GUI::GUIGroup* group = m_Group.Get())
            group->ShowGroup(true);
    }
    // The previous step's timer must end even if this step has none, or it would hide this step
    // too early.
    StopSequence(m_AutoHide);
    if (step.HideAfter != 0.0f)
        m_AutoHide = StartSequence(HideAfterSeconds(step.HideAfter), "GUITutorialAperture.HideAfter");
    // Zero leaves the game speed as it is; it does not pause the game.
    if (step.TimeScale != 0.0f)
        GetEngine().SetTimeScale(step.TimeScale);
}

void GUITutorialAperture::HideTutorialAperature()
{
    StopSequence(m_AutoHide);
    // Comes before the m_Shown check, so the factor returns to 1 even when no step is showing,
    // whoever set it. Callers that need another speed must set it again after the hide.
    if (GetEngine().TimeScale() != 1.0f)
        GetEngine().SetTimeScale(1.0f);
    if (!m_Shown)
        return;
    m_Shown = false;
    m_InfoTextShown.clear();
    if (GUI::GUIGroup* group = m_Group.Get())
        group->ShowGroup(false);
}

Eng::Sequence GUITutorialAperture::HideAfterSeconds(float seconds)
{
    // Real time keeps the delay the same when the step itself has slowed the game.
    co_await Eng::WaitReal(seconds);
    HideTutorialAperature();
}

// Surrounds the hole with four rectangles. The top and bottom ones span the full width, while the
// side ones are only as high as the hole, so no two overlap and darken the shade twice. With a
// 1000 high screen the outer top is 500 + 2000 = 2500; a 200 high hole at y 0 has its top at 100,
// so the upper piece is 2400 high and centred at 1300.
void GUITutorialAperture::PlaceShade()
{
    Eng::RectTransform* root = m_Rect.Get();
    if (!root)
        return;
    const Eng::Vector2 screen = root->Size();
    const float left = m_HoleCenter.x - m_HoleSize.x * 0.5f;
    const float right = m_HoleCenter.x + m_HoleSize.x * 0.5f;
    const float bottom = m_HoleCenter.y - m_HoleSize.y * 0.5f;
    const float top = m_HoleCenter.y + m_HoleSize.y * 0.5f;
    const float outerLeft = -screen.x * 0.5f - SHADE_OVERHANG;
    const float outerRight = screen.x * 0.5f + SHADE_OVERHANG;
    const float outerBottom = -screen.y * 0.5f - SHADE_OVERHANG;
    const float outerTop = screen.y * 0.5f + SHADE_OVERHANG;
    const float width = outerRight - outerLeft;
    if (Eng::RectTransform* rect = m_Shade[0].Get())
        Place(*rect, {0.0f, (top + outerTop) * 0.5f}, {width, outerTop - top});
    if (Eng::RectTransform* rect = m_Shade[1].Get())
        Place(*rect, {0.0f, (outerBottom + bottom) * 0.5f}, {width, bottom - outerBottom});
    if (Eng::RectTransform* rect = m_Shade[2].Get())
        Place(*rect, {(outerLeft + left) * 0.5f, m_HoleCenter.y}, {left - outerLeft, m_HoleSize.y});
    if (Eng::RectTransform* rect = m_Shade[3].Get())
        Place(*rect, {(right + outerRight) * 0.5f, m_HoleCenter.y}, {outerRight - right, m_HoleSize.y});
}

} // namespace Kav::Core::Tutorial
