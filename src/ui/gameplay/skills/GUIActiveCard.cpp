/*
 * Keeps one skill button in step with its card and the tower's mana. InitializeGUIActiveCard has
 * to come first: it links card and button, stores the colours and scale that later calls restore,
 * and starts the reminder loop. CheckUsability compares the mana with the stored cost, while the
 * fill, frame and cooldown are set from outside through their own methods. The ready flash, the
 * active pulse and the reminder shake all animate the button's own transform, so StopAnimations
 * ends them together.
 */
#include "ui/gameplay/skills/GUIActiveCard.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Services.h"
#include "engine/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/audio/AudioClips.h"
#include "gameplay/audio/AudioManager.h"
#include "gameplay/skills/ActiveCard.h"
#include "gameplay/towers/Tower.h"
#include "ui/core/GUICore.h"
#include "ui/gameplay/GUIGameplayManager.h"

#include <algorithm>
#include <cmath>

namespace Kav::Gameplay::GUI {

GUIActiveCard::GUIActiveCard(References references)
    : m_Button(references.Button), m_CardIconBG(references.CardIconBG), m_CardIcon(references.CardIcon),
      m_ActiveFrame(references.ActiveFrame), m_Frame(references.Frame)
{
}

// Meant to run once per button: a second call would add another click listener and another
// reminder loop, and would store the grey as the usable colour. The card is kept as a plain
// pointer, so it must outlive its use here.
void GUIActiveCard::InitializeGUIActiveCard(Metagame::Cards::ActiveCard& card)
{
    m_OwnerCard = &card;
    card.AssignGUIActiveCard(this);
    // Copied once; a later change of the card's cost does not reach CheckUsability.
    m_ManaCost = card.ManaCost.Value();
    if (Eng::Image* background = m_CardIconBG.Get())
        background->SetSprite(card.Icon);
    if (Eng::Image* icon = m_CardIcon.Get()) {
        icon->SetSprite(card.Icon);
        icon->SetFilled(true);
        icon->SetFillMethod(Platform::e_FillMethod::Vertical);
        icon->SetFillAmount(1.0f);
        // The colours must be read before HasNoMana below paints the images grey, as they are what
        // CheckUsability restores.
        m_CardIconUsableColor = icon->GetColor();
    }
    if (Eng::Image* frame = m_Frame.Get())
        m_FrameUsableColor = frame->GetColor();
    if (Eng::Image* active = m_ActiveFrame.Get())
        active->GetGameObject().SetActive(false);
    if (Eng::Button* button = m_Button.Get())
        Core::GUI::GUICore::AddOnClick(*button, Eng::Delegate<>(this, &GUIActiveCard::OnButton));
    m_StartScale = GetTransform().LocalScale();
    // Grey until a check finds the mana, so that a button the tower cannot pay for never looks
    // usable; a tower that can pays flashes it at once.
    HasNoMana();
    CheckUsability();
    StartSequence(Reminder(), "GUIActiveCard.Reminder");
}

// Tests neither mana nor cooldown, so a press on a grey button reaches the card as well.
void GUIActiveCard::OnButton()
{
    if (m_OwnerCard)
        m_OwnerCard->UseActiveCard();
}

// The background takes the icon's colour too, so the part of the icon that is drained keeps the
// same tint.
void GUIActiveCard::SetColors(Eng::Color icon, Eng::Color frame)
{
    if (Eng::Image* image = m_CardIcon.Get())
        image->SetColor(icon);
    if (Eng::Image* image = m_CardIconBG.Get())
        image->SetColor(icon);
    if (Eng::Image* image = m_Frame.Get())
        image->SetColor(frame);
}

void GUIActiveCard::StopAnimations() { Eng::TweenSystem::Of(GetEngine()).KillByTarget(&GetTransform()); }

void GUIActiveCard::CheckUsability()
{
    m_Usable = false;
    if (m_IsOnCooldown)
        return;
    const Towers::Tower* tower = Towers::Tower::Instance;
    // Without a tower the mana counts as zero, so any card with a cost above zero stays grey.
    const float mana = tower ? tower->CurrentMana() : 0.0f;
    if (mana >= m_ManaCost) {
        // The flash and the sound belong to the change from too little mana to enough; further
        // mana gains stop here.
        if (m_HasMana)
            return;
        m_HasMana = true;
        m_Usable = true;
        ++m_ReadyFlashes;
        SetColors(m_CardIconUsableColor, m_FrameUsableColor);
        auto& tweens = Eng::TweenSystem::Of(GetEngine());
        Eng::Transform& transform = GetTransform();
        transform.SetLocalScale(m_StartScale);
        tweens.Scale(transform, READY_SCALE, READY_PULSE_SECONDS)
            .SetEase(Platform::e_Ease::InOutQuad)
            .SetLoops(2, Platform::e_LoopType::Yoyo)
            .SetTarget(&transform);
        // The first pulse takes two loops of 0.15 s, which is 0.3 s, and this one is delayed by
        // just that time. They play one after the other and do not fight over the scale.
        tweens.Scale(transform, READY_SECOND_SCALE, READY_PULSE_SECONDS)
            .SetEase(Platform::e_Ease::InOutQuad)
            .SetLoops(2, Platform::e_LoopType::Yoyo)
            .SetDelay(READY_SECOND_DELAY_SECONDS)
            .SetTarget(&transform);
        Audio::AudioManager::PlaySound(Audio::AudioClips::SkillReady);
    } else if (m_HasMana) {
        HasNoMana();
    }
}

void GUIActiveCard::HasNoMana()
{
    m_HasMana = false;
    SetColors(UNUSABLE_COLOR, UNUSABLE_COLOR);
}

void GUIActiveCard::ShowNoTargetInfo()
{
    const double now = GetEngine().Time();
    // Zero stands for no text shown yet, so the first call passes even early in the run.
    if (m_InfoTextTime != 0.0 && now <= m_InfoTextTime + NO_TARGETS_INTERVAL_SECONDS)
        return;
    m_InfoTextTime = now;
    ++m_NoTargetTextsShown;
    if (GUIGameplayManager* hud = GUIGameplayManager::Instance) {
        Eng::Vector2 centre;
        if (const auto* rect = GetGameObject().GetComponent<Eng::RectTransform>())
            centre = rect->WorldCenter();
        hud->ShowFloatingTextCritical({centre.x, centre.y, 0.0f}, NO_TARGETS_TEXT, false);
    }
}

// Progress is held within 0 and 1, so an overshooting timer cannot push the fill past its end.
// Draining from 1 to 0 at progress 0.25 gives a fill of 0.75.
void GUIActiveCard::SetCooldownProgress(float startFill, float endFill, float progress)
{
    const float t = std::clamp(progress, 0.0f, 1.0f);
    m_Fill = startFill + (endFill - startFill) * t;
    if (Eng::Image* icon = m_CardIcon.Get())
        icon->SetFillAmount(m_Fill);
}

void GUIActiveCard::ShowActiveFrame(bool state)
{
    m_ActiveFrameShown = state;
    if (Eng::Image* active = m_ActiveFrame.Get())
        active->GetGameObject().SetActive(state);
    if (!state || !m_OwnerCard)
        return;
    const float duration = m_OwnerCard->Duration.Value();
    // The count is even, so the yoyo ends at the start scale, and it is at least 2, so the
    // division below is never by zero. A duration of 5.4 s rounds to 5 and gives 10 loops of 0.54
    // s; 0.6 s gives 2 loops of 0.3 s.
    m_ActivePulseLoops = duration < 1.0f ? 2 : 2 * static_cast<int32_t>(std::lround(duration));
    m_ActivePulseSeconds = duration / static_cast<float>(m_ActivePulseLoops);
    Eng::Transform& transform = GetTransform();
    transform.SetLocalScale(m_StartScale);
    Eng::TweenSystem::Of(GetEngine())
        .Scale(transform, ACTIVE_PULSE_SCALE, m_ActivePulseSeconds)
        .SetEase(Platform::e_Ease::InOutQuad)
        .SetLoops(m_ActivePulseLoops, Platform::e_LoopType::Yoyo)
        .SetTarget(&transform);
}

void GUIActiveCard::SetCooldownState(bool state)
{
    // The tweens go first, or a running one would overwrite the scale set next.
    StopAnimations();
    GetTransform().SetLocalScale(Eng::Vector3::One());
    m_IsOnCooldown = state;
}

Eng::Sequence GUIActiveCard::Reminder()
{
    // The random first wait keeps buttons that were set up together from shaking in step. With the
    // interval that follows, the first shake can come 13 to 18 s after the setup.
    co_await Eng::Wait(Eng::Services::Random().Range(REMINDER_FIRST_MIN_SECONDS, REMINDER_FIRST_MAX_SECONDS));
    while (true) {
        co_await Eng::Wait(REMINDER_INTERVAL_SECONDS);
        if (!m_Usable)
            continue;
        ++m_Reminders;
        // A pulse still running would pull at the same scale as the shake.
        StopAnimations();
        Eng::Transform& transform = GetTransform();
        transform.SetLocalScale(Eng::Vector3::One());
        auto& tweens = Eng::TweenSystem::Of(GetEngine());
        tweens.ShakeScale(transform, REMINDER_SHAKE_SECONDS, 0.7f, 10, 90.0f).SetTarget(&transform);
        tweens.ShakeRotation(transform, REMINDER_SHAKE_SECONDS, 15.0f, 10, 90.0f).SetTarget(&transform);
    }
}

} // namespace Kav::Gameplay::GUI
