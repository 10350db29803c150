/*
 * Draws the progress through a set of free rewards. Shop::FreeRewards holds the real count, and
 * the popup keeps only a copy of what it last drew. SetDailyRewardProgress does the redrawing: it
 * gives each slot a state and swaps between the reward list and the come-back timer. CountDown
 * advances that timer on PersistantData's second tick, and hiding or disabling the popup drops the
 * tick.
 */
#include "ui/store/GUIFreeRewardsPopup.h"

#include "core/systems/TimeSystem.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "metagame/shop/FreeRewards.h"
#include "metagame/shop/MonetizationManager.h"
#include "metagame/state/PersistantData.h"
#include "ui/core/GUICore.h"

namespace Kav::Metagame::GUI {

namespace {

constexpr const char* COME_BACK_PREFIX = "New rewards in<br><color=yellow>";

} // namespace

// A type that matches no case is shown as the bare number. A BigKey reward of 1 reads "Royale
// Chest" and one of 3 "3x Royale Chest", while SuperSpeed keeps its count even at 1: "1x Super
// Speed".
std::string GUIFreeRewardsPopup::RewardText(const Shop::SingleFreeReward& reward)
{
    const std::string value = std::to_string(reward.RewardedValue);
    switch (reward.RewardType) {
    case Rewards::e_RewardBasicType::Gold: return value + " Gold";
    case Rewards::e_RewardBasicType::Gems: return value + " Gems";
    // A key is shown as the chest it opens; more than one says how many.
    case Rewards::e_RewardBasicType::SmallKey: return (reward.RewardedValue > 1 ? value + "x " : "") + "Big Chest";
    case Rewards::e_RewardBasicType::BigKey: return (reward.RewardedValue > 1 ? value + "x " : "") + "Royale Chest";
    case Rewards::e_RewardBasicType::SuperSpeed: return value + "x Super Speed";
    }
    return value;
}

// With no default case, a compiler that checks enum switches can report a reward type left out
// here; at run time such a value gets the gold icon.
std::string GUIFreeRewardsPopup::RewardIcon(const Shop::SingleFreeReward& reward)
{
    switch (reward.RewardType) {
    case Rewards::e_RewardBasicType::Gold: return "GoldIcon";
    case Rewards::e_RewardBasicType::Gems: return "GemIcon";
    case Rewards::e_RewardBasicType::SmallKey: return "SmallChestIcon";
    case Rewards::e_RewardBasicType::BigKey: return "BigChestIcon";
    case Rewards::e_RewardBasicType::SuperSpeed: return "SuperSpeedIcon";
    }
    return "GoldIcon";
}

void GUIFreeRewardsPopup::InitializeFreeRewardsPopup()
{
    // The base class's method is bound, but it is virtual, so a press still reaches the override
    // here and stops the countdown.
    for (const Eng::Ref<Eng::Button>& close : m_Widgets.CloseButtons)
        if (Eng::Button* button = close.Get())
            Core::GUI::GUICore::AddOnClick(*button, Eng::Delegate<>(static_cast<GUIPopupWindow*>(this), &GUIPopupWindow::HidePopupWindow));
    if (Eng::Button* claim = m_Widgets.ClaimButton.Get())
        Core::GUI::GUICore::AddOnClick(*claim, Eng::Delegate<>(this, &GUIFreeRewardsPopup::OnClaimButton));
    SetDailyRewardProgress();
}

void GUIFreeRewardsPopup::ShowPopupWindow()
{
    // Redrawn before the base shows the window, so it opens with the current set, and the
    // countdown starts here if the whole set is taken.
    SetDailyRewardProgress();
    GUIPopupWindow::ShowPopupWindow();
}

void GUIFreeRewardsPopup::HidePopupWindow()
{
    // The countdown runs only while the popup is shown.
    SetCountdownRegistered(false);
    GUIPopupWindow::HidePopupWindow();
}

void GUIFreeRewardsPopup::OnClaimButton()
{
    // Nothing is redrawn here. The store view listens to the rewards' OnChanged and calls
    // SetDailyRewardProgress from there.
    if (Shop::FreeRewards* rewards = MonetizationManager::FreeRewards)
        rewards->ShowFreeRewardsAd();
}

void GUIFreeRewardsPopup::SetDailyRewardProgress()
{
    const Shop::FreeRewards* rewards = MonetizationManager::FreeRewards;
    if (!rewards)
        return;
    const auto& set = rewards->CurrentFreeRewards();
    const int32_t taken = rewards->FreeRewardsCount();
    // The widget, text and state arrays have six entries each, so c_FreeRewardsCount must not go
    // above 6. A set with fewer rewards leaves the remaining texts and icons as they were, but
    // their states are still updated.
    for (int32_t i = 0; i < Shop::FreeRewards::c_FreeRewardsCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        RewardWidgets& view = m_Widgets.Rewards[index];
        if (index < set.size()) {
            m_Texts[index] = RewardText(set[index]);
            if (Eng::Text* text = view.Text.Get())
                text->SetText(m_Texts[index]);
            if (Eng::Image* icon = view.Icon.Get())
                icon->SetSprite(RewardIcon(set[index]));
        }
        // Rewards are taken in order, so the count alone decides each state. With 2 taken, slots 0
        // and 1 are Claimed, slot 2 is Available and 3 to 5 are Unavailable.
        m_States[index] = i == taken ? e_RewardState::Available
                          : i < taken ? e_RewardState::Claimed
                                      : e_RewardState::Unavailable;
        if (Eng::GameObject* content = view.Content.Get())
            content->SetActive(m_States[index] != e_RewardState::Claimed);
        if (Eng::GameObject* mark = view.ClaimedMark.Get())
            mark->SetActive(m_States[index] == e_RewardState::Claimed);
        if (Eng::Image* shadow = view.Shadow.Get())
            shadow->GetGameObject().SetActive(m_States[index] == e_RewardState::Unavailable);
    }
    const bool allTaken = !rewards->FreeRewardsAvailable();
    m_ComeBackShown = allTaken;
    if (Eng::GameObject* group = m_Widgets.RewardsGroup.Get())
        group->SetActive(!allTaken);
    if (Eng::Button* claim = m_Widgets.ClaimButton.Get())
        claim->GetGameObject().SetActive(!allTaken);
    if (Eng::GameObject* comeBack = m_Widgets.ComeBackGroup.Get())
        comeBack->SetActive(allTaken);
    if (allTaken) {
        m_RemainingSeconds = rewards->RemainingRefreshSeconds();
        // Called once by hand so that the time is written at once and not a second later.
        CountDown();
        SetCountdownRegistered(true);
    } else {
        SetCountdownRegistered(false);
    }
}

void GUIFreeRewardsPopup::CountDown()
{
    m_ComeBackText = COME_BACK_PREFIX + Core::Systems::TimeSystem::GetTimeStringFromSeconds(
                                            m_RemainingSeconds > 0 ? m_RemainingSeconds : 0, true, true, true, false);
    if (Eng::Text* text = m_Widgets.ComeBackTime.Get())
        text->SetText(m_ComeBackText);
    // Lowered after the text is written: 61 seconds left shows 61 now and 60 on the next tick. It
    // stops at 0, which then stays on screen.
    if (m_RemainingSeconds > 0)
        --m_RemainingSeconds;
}

void GUIFreeRewardsPopup::SetCountdownRegistered(bool registered)
{
    // Callers may ask for the same state repeatedly; this check keeps the tick from being
    // registered twice or removed when it was not registered.
    if (registered == m_CountdownRegistered)
        return;
    m_CountdownRegistered = registered;
    m_CountdownTick = Eng::Delegate<>(this, &GUIFreeRewardsPopup::CountDown);
    if (registered)
        PersistantData::RegisterOnSecondTick(m_CountdownTick);
    else
        PersistantData::UnregisterOnSecondTick(m_CountdownTick);
}

void GUIFreeRewardsPopup::OnDisable()
{
    // Covers a popup that is disabled without HidePopupWindow being called, which would otherwise
    // leave its tick registered.
    SetCountdownRegistered(false);
    GUIPopupWindow::OnDisable();
}

} // namespace Kav::Metagame::GUI
