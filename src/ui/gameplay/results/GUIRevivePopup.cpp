/*
 * Carries one revive offer from opening to answer. InitializeRevivePopup resets the state, fills
 * in the texts, starts the countdown and opens the window; after that a button or the end of the
 * countdown can answer it, and m_PopupClosed records the answer so that a later one starts
 * nothing. A revive goes to GameplayManager::Revive, with true for the advert and false for gems,
 * while a refusal or a failed advert goes through OnCloseButton to the results. The bar's tweens
 * only draw the time; the Countdown sequence is what ends the offer.
 */
#include "ui/gameplay/results/GUIRevivePopup.h"

#include "core/systems/FormatNumber.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "gameplay/run/GameplayManager.h"
#include "gameplay/run/GameplaySettings.h"
#include "metagame/ads/KestrovaAdManager.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/state/PersistantData.h"
#include "ui/core/GUICore.h"
#include "ui/gameplay/GUIGameplayManager.h"

#include <algorithm>

namespace Kav::Gameplay::GUI {

namespace {

using Core::GUI::GUICore;
using Core::Systems::FormatNumber;
using Metagame::PersistantData;

const Eng::Color PRICE_AFFORDABLE = Eng::Color::White();
const Eng::Color PRICE_TOO_HIGH{1.0f, 0.3f, 0.3f, 1.0f};

} // namespace

GUIRevivePopup::GUIRevivePopup(References references)
    : m_CloseButton(references.CloseButton), m_AdButton(references.AdButton), m_GemButton(references.GemButton),
      m_AdExpTextWidget(references.AdExpText), m_GemExpTextWidget(references.GemExpText),
      m_PriceTextWidget(references.PriceText), m_TimeBar(references.TimeBar)
{
}

void GUIRevivePopup::InitializeRevivePopup(int32_t adExp, int32_t gemExp)
{
    // Bound once: a listener added on every opening would answer twice.
    if (!m_ButtonsWired) {
        m_ButtonsWired = true;
        if (Eng::Button* button = m_CloseButton.Get())
            GUICore::AddOnClick(*button, Eng::Delegate<>(this, &GUIRevivePopup::OnCloseButton));
        if (Eng::Button* button = m_AdButton.Get())
            GUICore::AddOnClick(*button, Eng::Delegate<>(this, &GUIRevivePopup::OnReviveAdButton));
        if (Eng::Button* button = m_GemButton.Get())
            GUICore::AddOnClick(*button, Eng::Delegate<>(this, &GUIRevivePopup::OnReviveGemButton));
    }
    // Opens the offer for an answer again. A warning time of zero means that none was shown yet,
    // so the first press without gems is not held back.
    m_PopupClosed = false;
    m_FloatingTextTime = 0.0f;

    const GameplaySettings& settings = PersistantData::GetGameplaySettings();
    m_AdExpText = FormatNumber::NormalFormat(static_cast<float>(adExp)) + " Exp";
    m_GemExpText = FormatNumber::NormalFormat(static_cast<float>(gemExp)) + " Exp";
    m_PriceText = PRICE_PREFIX + std::to_string(settings.ReviveGemPrice);
    if (Eng::Text* text = m_AdExpTextWidget.Get())
        text->SetText(m_AdExpText);
    if (Eng::Text* text = m_GemExpTextWidget.Get())
        text->SetText(m_GemExpText);
    // The balance is read once per opening; the price colour and OnReviveGemButton both go by this
    // result.
    m_HasGems = PersistantData::GetPlayerData().HasEnoughGem(static_cast<float>(settings.ReviveGemPrice));
    if (Eng::Text* text = m_PriceTextWidget.Get()) {
        text->SetText(m_PriceText);
        text->SetColor(m_HasGems ? PRICE_AFFORDABLE : PRICE_TOO_HIGH);
    }

    // A countdown left from an earlier offer would otherwise run out during this one and close it.
    StopSequence(m_Countdown);
    // A negative duration counts as zero, so the offer then closes as soon as the start delay is
    // over.
    const float duration = static_cast<float>(std::max(settings.RevivePopupDuration, 0));
    StartTimeBar(duration);
    m_Countdown = StartSequence(Countdown(duration), "GUIRevivePopup.Countdown");
    ShowPopupWindow();
}

// Waits the same delay and runs for the same duration as Countdown, so the bar is empty when the
// offer ends. Both must be changed together.
void GUIRevivePopup::StartTimeBar(float duration)
{
    Eng::Slider* bar = m_TimeBar.Get();
    if (!bar)
        return;
    // Tweens from an earlier offer would go on writing the bar's value and scale against the new
    // ones.
    StopTimeBar();
    bar->SetNormalizedValue(1.0f);
    Eng::Transform& transform = bar->GetTransform();
    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    tweens
        .To([bar] { return bar->NormalizedValue(); }, [bar](float value) { bar->SetNormalizedValue(value); }, 0.0f,
            duration)
        .SetDelay(COUNTDOWN_DELAY_SECONDS)
        .SetEase(Eng::e_Ease::Linear)
        .SetTarget(bar);
    // A half cycle lasts 0.5 s, and an even number of them brings the scale back to 1. A duration
    // of 10 gives 20 half cycles, so the pulse stops together with the bar; zero gives none and
    // the pulse is skipped.
    const int halfCycles = 2 * static_cast<int>(duration);
    if (halfCycles > 0)
        tweens.Scale(transform, PULSE_SCALE, PULSE_SECONDS)
            .SetDelay(COUNTDOWN_DELAY_SECONDS)
            .SetLoops(halfCycles, Eng::e_LoopType::Yoyo)
            .SetTarget(&transform);
}

void GUIRevivePopup::StopTimeBar()
{
    Eng::Slider* bar = m_TimeBar.Get();
    if (!bar)
        return;
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    tweens.KillByTarget(bar, false);
    // The pulse has the transform as its target, not the slider, so it needs a kill of its own.
    tweens.KillByTarget(&bar->GetTransform(), false);
}

// Keeps running after a button has answered; at its end OnCloseButton then finds m_PopupClosed set
// and starts no results.
Eng::Sequence GUIRevivePopup::Countdown(float duration)
{
    co_await Eng::Wait(COUNTDOWN_DELAY_SECONDS);
    co_await Eng::Wait(duration);
    OnCloseButton();
}

void GUIRevivePopup::OnReviveAdButton()
{
    // A second tap while the advert is being asked for must not ask again.
    if (m_PopupClosed)
        return;
    // Set before the request, so that a countdown running out during the advert cannot start the
    // results.
    m_PopupClosed = true;
    HidePopupWindow();
    // The failure may be reported later, so the callback looks the popup up again through the
    // reference and does nothing if it is gone.
    const Eng::Ref<GUIRevivePopup> self(this);
    Metagame::KestrovaAdManager::ShowRewardedVideo(
        [] {
            if (GameplayManager* run = GameplayManager::Instance)
                run->Revive(true);
        },
        [self] {
            // The advert manager logs its own cause; the offer only learns that no reward came.
            if (GUIRevivePopup* popup = self.Get())
                popup->OnReviveRewardedAdFailed("no reward");
        });
}

void GUIRevivePopup::OnReviveGemButton()
{
    if (m_PopupClosed)
        return;
    const GameplaySettings& settings = PersistantData::GetGameplaySettings();
    if (m_HasGems) {
        PersistantData::GetPlayerData().AddGems(-static_cast<float>(settings.ReviveGemPrice),
                                                Metagame::e_GAItemType::Gameplay, REVIVE_FOR_GEMS_ITEM_ID);
        m_PopupClosed = true;
        HidePopupWindow();
        if (GameplayManager* run = GameplayManager::Instance)
            run->Revive(false);
        return;
    }

    GUIGameplayManager* hud = GUIGameplayManager::Instance;
    if (!hud)
        return;
    hud->SetGlobalFloatingTexts(true);
    const float now = static_cast<float>(GetEngine().Time());
    // The limit itself still counts as too soon: after a warning at 5.0 s, a press at 6.0 s shows
    // nothing and one at 6.1 s warns again.
    if (m_FloatingTextTime != 0.0f && now - m_FloatingTextTime <= NOT_ENOUGH_GEMS_INTERVAL_SECONDS)
        return;
    m_FloatingTextTime = now;
    Eng::Vector2 at;
    float unitsToPixels = 1.0f;
    if (Eng::Button* button = m_GemButton.Get()) {
        if (const auto* rect = button->GetGameObject().GetComponent<Eng::RectTransform>())
            at = rect->WorldCenter();
        if (const auto* canvas = button->GetGameObject().GetComponentInParent<Eng::Canvas>())
            unitsToPixels = canvas->ScaleFactor();
    }
    // The offset is in canvas units and the centre in pixels, so at a scale factor of 2 the 50
    // units become 100 pixels. Without a canvas the factor stays 1.
    at.y += NOT_ENOUGH_GEMS_OFFSET_Y * unitsToPixels;
    hud->ShowFloatingText({at.x, at.y, 0.0f}, NOT_ENOUGH_GEMS_TEXT, false, NOT_ENOUGH_GEMS_SECONDS);
}

void GUIRevivePopup::OnCloseButton()
{
    // Hiding comes before the test for an answer, so a window still open goes away in either case.
    if (PopupVisible())
        HidePopupWindow();
    if (m_PopupClosed)
        return;
    m_PopupClosed = true;
    StartSequence(ShowGameOverAfterDelay(), "GUIRevivePopup.ShowGameOverAfterDelay");
}

Eng::Sequence GUIRevivePopup::ShowGameOverAfterDelay()
{
    co_await Eng::Wait(GAME_OVER_DELAY_SECONDS);
    // Looked up only after the wait, because the run may have ended in the meantime.
    if (GameplayManager* run = GameplayManager::Instance)
        run->ShowGameOverScreen();
}

void GUIRevivePopup::OnReviveRewardedAdFailed(const std::string& reason)
{
    // The press on the advert button set this flag, and OnCloseButton would return early on it.
    // Clearing it lets the results follow.
    m_PopupClosed = false;
    OnCloseButton();
    Eng::Log::Warning("Revive Rewarded Ad Failed: " + reason);
}

void GUIRevivePopup::EndOffer()
{
    // From here on the button handlers return early, even if a press still arrives.
    m_PopupClosed = true;
    StopSequence(m_Countdown);
    StopTimeBar();
    if (PopupVisible())
        HidePopupWindow();
}

} // namespace Kav::Gameplay::GUI
