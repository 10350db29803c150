/*
 * Shows a short text that fades in, may move or shrink, fades out and goes back to its pool. One
 * instance serves as the template: CreateObject builds a new object, copies the template's look
 * and stores the pool's return callback. ShowFloatingText first stops what is left of an earlier
 * show, then starts the tweens and a timed return. If the object is inactive at that moment,
 * m_ReturnPending makes OnEnable return it instead.
 */
#include "ui/core/GUIFloatingText.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/core/WorldPlacement.h"

namespace Kav::Core::GUI {

// The order must match the values of e_TextColor, which index this table.
GUIFloatingText::GUIFloatingText()
    : m_TextColors{Eng::Color(1.0f, 1.0f, 1.0f, 1.0f),   Eng::Color(1.0f, 0.0f, 0.0f, 1.0f),
                   Eng::Color(1.0f, 0.66f, 0.63f, 1.0f), Eng::Color(1.0f, 1.0f, 0.0f, 1.0f),
                   Eng::Color(0.9f, 0.4f, 1.0f, 1.0f),   Eng::Color(0.33f, 0.87f, 1.0f, 1.0f),
                   Eng::Color(0.12f, 0.91f, 0.15f, 1.0f)}
{
}

// Builds a bare text that starts invisible and takes no touches, so it cannot block the buttons it
// floats over.
GUIFloatingText& GUIFloatingText::Create(Eng::Engine& engine, std::string name, Eng::Transform* parent)
{
    Eng::GameObject* object = engine.CreateGameObject(std::move(name), parent);
    object->AddComponent<Eng::RectTransform>();
    auto* group = object->AddComponent<Eng::CanvasGroup>();
    group->SetAlpha(0.0f);
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
    auto* text = object->AddComponent<Eng::Text>();
    text->SetRaycastTarget(false);
    auto* floating = object->AddComponent<GUIFloatingText>();
    floating->SetWidgets(text, group);
    return *floating;
}

// Copies the rectangle, the font settings and the colour table by hand, so a property newly set on
// the template has to be added here to reach the pooled copies.
Systems::IPoolable* GUIFloatingText::CreateObject(ReturnCallback onReturn, Parent parent)
{
    GUIFloatingText& copy = Create(GetEngine(), GetGameObject().Name(), parent);
    if (const auto* rect = GetComponent<Eng::RectTransform>()) {
        auto* to = copy.GetComponent<Eng::RectTransform>();
        to->SetAnchors(rect->AnchorMin(), rect->AnchorMax());
        to->SetPivot(rect->Pivot());
        to->SetSizeDelta(rect->SizeDelta());
        to->SetAnchoredPosition(rect->AnchoredPosition());
        to->SetLocalScale(rect->LocalScale());
    }
    if (const Eng::Text* text = m_FloatingText.Get()) {
        Eng::Text* to = copy.m_FloatingText.Get();
        to->SetFontSize(text->FontSize());
        to->SetAlignment(text->Alignment());
        to->SetColor(text->GetColor());
    }
    copy.m_TextColors = m_TextColors;
    // Only instances made here receive the callback; without one, ReturnToPool merely leaves the
    // text invisible.
    copy.m_ReturnToPool = std::move(onReturn);
    return &copy;
}

void GUIFloatingText::SetWidgets(Eng::Text* text, Eng::CanvasGroup* canvasGroup)
{
    m_FloatingText = text;
    m_CanvasGroup = canvasGroup;
}

Eng::Color GUIFloatingText::GetColor(e_TextColor color) const
{
    const auto index = static_cast<int32_t>(color);
    // A value outside the table gives white rather than a read past its end; SetColor ignores such
    // a value.
    if (index < 0 || index >= static_cast<int32_t>(m_TextColors.size()))
        return Eng::Color::White();
    return m_TextColors[static_cast<std::size_t>(index)];
}

void GUIFloatingText::SetColor(e_TextColor color, Eng::Color value)
{
    const auto index = static_cast<int32_t>(color);
    if (index >= 0 && index < static_cast<int32_t>(m_TextColors.size()))
        m_TextColors[static_cast<std::size_t>(index)] = value;
}

void GUIFloatingText::StopAnimations()
{
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    // The fades name the canvas group as their target, so stopping the transform's tweens would
    // not end them; they are stopped separately below.
    tweens.KillByTarget(&GetTransform());
    if (Eng::CanvasGroup* group = m_CanvasGroup.Get())
        tweens.KillByTarget(group);
    StopSequence(m_ReturnSequence);
    // Cleared with the sequence, so that a later activation does not return the text a second
    // time.
    m_ReturnPending = false;
}

void GUIFloatingText::ShowFloatingText(const std::string& text, e_TextColor color, float fontSize, float duration,
                                       bool randomPosition, float randomPositionRange, float alpha, float moveY,
                                       float moveX, bool randomMoveX, bool moveYUpDown, bool scaleDown)
{
    Eng::Text* label = m_FloatingText.Get();
    Eng::CanvasGroup* group = m_CanvasGroup.Get();
    if (!label || !group) {
        Eng::Log::Warning("GUIFloatingText on " + GetGameObject().Name() + ": no text or canvas group to show");
        return;
    }
    // A text shown again before it went back must not be returned in the middle of this show.
    StopAnimations();

    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(GetColor(color));

    Eng::Transform& transform = GetTransform();
    if (randomPosition) {
        Platform::IRandom& random = Eng::Services::Random();
        const float dx = random.Range(-randomPositionRange, randomPositionRange);
        const float dy = random.Range(-randomPositionRange, randomPositionRange);
        // The offset is added to the current position, so the text must be placed before it is
        // shown. A range of 20 shifts each axis by -20 to 20.
        transform.SetLocalPosition(transform.LocalPosition() + Eng::Vector3(dx, dy, 0.0f));
    }

    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    auto getAlpha = [group] { return group->Alpha(); };
    auto setAlpha = [group](float value) { group->SetAlpha(value); };
    group->SetAlpha(0.0f);
    tweens.To(getAlpha, setAlpha, alpha, FADE_IN_DURATION).SetTarget(group).SetEase(Eng::e_Ease::OutQuad);
    // The delay counts from the start of the show, so duration includes the fade-in.
    tweens.To(getAlpha, setAlpha, 0.0f, FADE_OUT_DURATION)
        .SetTarget(group)
        .SetDelay(duration)
        .SetEase(Eng::e_Ease::OutQuad);

    // The shrink ends at scale 1, whatever scale was copied from the template.
    if (scaleDown) {
        transform.SetLocalScale(Eng::Vector3(SCALE_DOWN_START, SCALE_DOWN_START, SCALE_DOWN_START));
        tweens.Scale(transform, 1.0f, SCALE_DOWN_DURATION).SetEase(Eng::e_Ease::OutQuad);
    }

    if (moveX != 0.0f) {
        // With randomMoveX, a moveX of 30 gives a shift between -30 and 30, so texts shown
        // together spread to both sides.
        const float amount = randomMoveX ? Eng::Services::Random().Range(-moveX, moveX) : moveX;
        tweens.LocalMoveAxis(transform, Eng::e_Axis::X, amount, duration + MOVE_X_EXTRA_DURATION)
            .SetRelative()
            .SetEase(Eng::e_Ease::OutQuad);
    }

    if (moveY != 0.0f) {
        if (moveYUpDown) {
            // The climb is delayed by exactly the length of the dip, so the two do not pull on the
            // same axis at once. A moveY of 50 dips by 10 and then climbs 50; without moveYUpDown
            // the text only drifts up by 10.
            tweens.LocalMoveAxis(transform, Eng::e_Axis::Y, -moveY / 5.0f, MOVE_Y_DIP_DURATION)
                .SetRelative()
                .SetEase(Eng::e_Ease::OutQuad);
            tweens.LocalMoveAxis(transform, Eng::e_Axis::Y, moveY, duration + MOVE_Y_EXTRA_DURATION)
                .SetRelative()
                .SetDelay(MOVE_Y_DIP_DURATION)
                .SetEase(Eng::e_Ease::InQuad);
        } else {
            tweens.LocalMoveAxis(transform, Eng::e_Axis::Y, moveY / 5.0f, duration + MOVE_Y_EXTRA_DURATION)
                .SetRelative()
                .SetEase(Eng::e_Ease::Linear);
        }
    }

    // Set before the check, so that a text shown while inactive, which gets no timed return, is
    // still returned by OnEnable.
    m_ReturnPending = true;
    if (GetGameObject().ActiveInHierarchy())
        m_ReturnSequence = StartSequence(ReturnAfter(duration + RETURN_EXTRA_DURATION), "GUIFloatingText.Return");
}

Eng::Sequence GUIFloatingText::ReturnAfter(float seconds)
{
    co_await Eng::Wait(seconds);
    ReturnToPool();
}

void GUIFloatingText::OnEnable()
{
    if (m_ReturnPending)
        ReturnToPool();
}

void GUIFloatingText::ReturnToPool()
{
    // Clears the pending flag before the callback runs, so that a pool activating the object again
    // does not set off another return.
    StopAnimations();
    if (Eng::CanvasGroup* group = m_CanvasGroup.Get())
        group->SetAlpha(0.0f);
    if (m_ReturnToPool)
        m_ReturnToPool(this);
}

// Call this before ShowFloatingText, whose random offset and relative moves start from the
// position set here.
void GUIFloatingText::PlaceAtWorldPoint(Eng::Vector3 world)
{
    if (!PlaceOverWorldPoint(GetGameObject(), world))
        Eng::Log::Warning("GUIFloatingText.PlaceAtWorldPoint: " + GetGameObject().Name() + " has no rectangle to place");
}

} // namespace Kav::Core::GUI
