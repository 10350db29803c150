/*
 * Drives two filled images towards one ratio, m_TargetFill. ChangeHealthbar computes it and starts
 * an AnimateFill sequence for each image, the trailing one with a delay; when the object is
 * inactive or gets disabled, ShowTargetFill writes the ratio directly instead. Create builds the
 * object tree, and CreateObject calls it again before copying the settings across. Visibility is
 * left to the GUIGroup on the same object.
 */
#include "ui/core/GUIHealthBar.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/core/GUIGroup.h"
#include "ui/core/WorldPlacement.h"

#include <string>

namespace Kav::Core::GUI {

namespace {

Eng::Image& MakeFill(Eng::Engine& engine, const char* name, Eng::GameObject& parent)
{
    Eng::GameObject* object = engine.CreateGameObject(name, &parent.GetTransform());
    object->AddComponent<Eng::RectTransform>()->StretchToParent();
    auto* image = object->AddComponent<Eng::Image>();
    image->SetRaycastTarget(false);
    image->SetFilled(true);
    image->SetFillAmount(1.0f);
    return *image;
}

void CopyLook(const Eng::Image& from, Eng::Image& to)
{
    to.SetColor(from.GetColor());
    to.SetSprite(from.Sprite());
    to.SetFillMethod(from.FillMethod());
}

} // namespace

GUIHealthBar& GUIHealthBar::Create(Eng::Engine& engine, std::string name, Eng::Transform* parent, bool withText)
{
    Eng::GameObject* object = engine.CreateGameObject(std::move(name), parent);
    object->AddComponent<Eng::RectTransform>();
    auto* canvasGroup = object->AddComponent<Eng::CanvasGroup>();
    // Both flags are cleared before GUIGroup is added, because the group records them as its shown
    // values at creation; cleared afterwards, they would be overwritten the next time the group is
    // shown.
    canvasGroup->SetInteractable(false);
    canvasGroup->SetBlocksRaycasts(false);
    auto* group = object->AddComponent<GUIGroup>();
    // Created before Health, so it lies beneath and is seen only where it is longer: after a drop
    // from 1.0 to 0.6 the strip between the two shows until this fill catches up.
    Eng::Image& change = MakeFill(engine, "HealthChange", *object);
    Eng::Image& health = MakeFill(engine, "Health", *object);
    Eng::Text* text = nullptr;
    if (withText) {
        Eng::GameObject* textObject = engine.CreateGameObject("HealthText", &object->GetTransform());
        textObject->AddComponent<Eng::RectTransform>()->StretchToParent();
        text = textObject->AddComponent<Eng::Text>();
        text->SetRaycastTarget(false);
    }
    auto* bar = object->AddComponent<GUIHealthBar>();
    bar->SetWidgets(group, &health, &change, text);
    return *bar;
}

// The copy is built anew and then filled setting by setting, so a new setting on the bar has to be
// copied here as well. The text child exists in the copy only if this bar has one.
Systems::IPoolable* GUIHealthBar::CreateObject(ReturnCallback onReturn, Parent parent)
{
    const Eng::Text* text = m_HealthText.Get();
    GUIHealthBar& copy = Create(GetEngine(), GetGameObject().Name(), parent, text != nullptr);
    if (const auto* rect = GetComponent<Eng::RectTransform>()) {
        auto* to = copy.GetComponent<Eng::RectTransform>();
        to->SetAnchors(rect->AnchorMin(), rect->AnchorMax());
        to->SetPivot(rect->Pivot());
        to->SetSizeDelta(rect->SizeDelta());
        to->SetAnchoredPosition(rect->AnchoredPosition());
        to->SetLocalScale(rect->LocalScale());
    }
    if (const Eng::Image* health = m_ActualHealth.Get())
        CopyLook(*health, *copy.m_ActualHealth.Get());
    if (const Eng::Image* change = m_ActualHealthChange.Get())
        CopyLook(*change, *copy.m_ActualHealthChange.Get());
    if (text) {
        Eng::Text* to = copy.m_HealthText.Get();
        to->SetFontSize(text->FontSize());
        to->SetAlignment(text->Alignment());
        to->SetColor(text->GetColor());
    }
    copy.m_HealthbarLerpDuration = m_HealthbarLerpDuration;
    copy.m_HealthbarChangeDelay = m_HealthbarChangeDelay;
    // Only copies receive a callback; on a bar that came straight from Create, ReturnToPool just
    // hides and resets.
    copy.m_ReturnToPool = std::move(onReturn);
    if (GUIGroup* group = copy.Group())
        group->HideGroupImmediately();
    return &copy;
}

void GUIHealthBar::SetWidgets(GUIGroup* group, Eng::Image* actualHealth, Eng::Image* actualHealthChange,
                              Eng::Text* healthText)
{
    m_Group = group;
    m_ActualHealth = actualHealth;
    m_ActualHealthChange = actualHealthChange;
    m_HealthText = healthText;
}

void GUIHealthBar::ShowHealthBar()
{
    if (GUIGroup* group = m_Group.Get())
        group->ShowGroupImmediately(true);
}

void GUIHealthBar::ChangeHealthbar(int32_t maxHealth, int32_t curHealth)
{
    if (Eng::Text* text = m_HealthText.Get())
        text->SetText(std::to_string(curHealth < 0 ? 0 : curHealth) + "/" + std::to_string(maxHealth));
    if (maxHealth <= 0)
        Eng::Log::Warning("GUIHealthBar on " + GetGameObject().Name() + ": maximum health " +
                          std::to_string(maxHealth) + " (shown empty)");
    // Both values are cast before dividing, as integer division would turn 30 of 120 into 0
    // instead of 0.25.
    m_TargetFill = maxHealth > 0 ? static_cast<float>(curHealth) / static_cast<float>(maxHealth) : 0.0f;
    if (!GetGameObject().ActiveInHierarchy()) {
        // Nothing animates on an inactive bar; it shows the values at once.
        ShowTargetFill();
        return;
    }
    // Sequences from earlier changes are not stopped here; each keeps the target it was started
    // with.
    StartSequence(AnimateFill(m_ActualHealth, m_TargetFill, 0.0f), "GUIHealthBar.Fill");
    StartSequence(AnimateFill(m_ActualHealthChange, m_TargetFill, m_HealthbarChangeDelay), "GUIHealthBar.TrailingFill");
}

// Takes a Ref and resolves it again after each wait, since the image may be destroyed while the
// sequence is suspended.
Eng::Sequence GUIHealthBar::AnimateFill(Eng::Ref<Eng::Image> image, float target, float delay)
{
    if (delay > 0.0f)
        co_await Eng::Wait(delay);
    Eng::Image* fill = image.Get();
    if (!fill)
        co_return;
    // Read after the delay, so the trailing fill starts from where it stands at that moment.
    const float start = fill->FillAmount();
    const float duration = m_HealthbarLerpDuration;
    float elapsed = 0.0f;
    // The fill is written before the time is added, so the first frame repeats the start value.
    // From 1.0 to 0.5 over 0.15 s with 0.06 s frames it writes 1.0, 0.8 and 0.6; elapsed is then
    // 0.18 and the loop ends. A duration of 0 skips the loop and its division.
    while (elapsed < duration) {
        co_await Eng::EndOfFrame();
        fill = image.Get();
        if (!fill)
            co_return;
        fill->SetFillAmount(start + (target - start) * (elapsed / duration));
        elapsed += GetEngine().DeltaTime();
    }
    // The last step in the loop falls short of the target, so the exact value is set here, in the
    // same frame as that step.
    fill->SetFillAmount(target);
}

void GUIHealthBar::OnDisable() { ShowTargetFill(); }

void GUIHealthBar::ShowTargetFill()
{
    if (Eng::Image* health = m_ActualHealth.Get())
        health->SetFillAmount(m_TargetFill);
    if (Eng::Image* change = m_ActualHealthChange.Get())
        change->SetFillAmount(m_TargetFill);
}

void GUIHealthBar::ReturnToPool()
{
    // Hidden first, so that the refill below is not seen. Health 1 of 1 makes the target 1.0, and
    // a bar deactivated before the refill ends jumps to it through OnDisable.
    if (GUIGroup* group = m_Group.Get())
        group->HideGroupImmediately();
    ChangeHealthbar(1, 1);
    if (m_ReturnToPool)
        m_ReturnToPool(this);
}

void GUIHealthBar::PlaceAtWorldPoint(Eng::Vector3 world)
{
    if (!PlaceOverWorldPoint(GetGameObject(), world))
        Eng::Log::Warning("GUIHealthBar.PlaceAtWorldPoint: " + GetGameObject().Name() + " has no rectangle to place");
}

} // namespace Kav::Core::GUI
