/*
 * Binds one blessing's data to its widgets and adds booster time by three routes: a rewarded
 * advert, gems, or a free offer. All three end in AddBlessingTime, which extends the booster,
 * redraws the time left and queues a reward record. InitializeBlessing must run first, since the
 * handlers do nothing while m_Blessing is null. After that the panel is driven by listeners on the
 * booster and the gem count, and by a one-second tick registered only while the advert is capped.
 * Unsubscribe undoes these registrations, both before a new binding and on destruction.
 */
#include "ui/boosters/GUIBlessing.h"

#include "cards/BlessingData.h"
#include "cards/BoostersSettings.h"
#include "core/systems/FormatNumber.h"
#include "core/systems/TimeSystem.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "metagame/ads/KestrovaAdManager.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/rewards/RewardData.h"
#include "metagame/state/PersistantData.h"
#include "ui/core/GUICore.h"
#include "ui/menu/GUIMenuManager.h"
#include "ui/rewards/GUIRewardPopup.h"
#include "ui/store/GUIConfirmPurchasePopup.h"

namespace Kav::Metagame::GUI {

namespace {

const Eng::Color PRICE_AFFORDABLE = Eng::Color::White();
const Eng::Color PRICE_TOO_HIGH{1.0f, 0.35f, 0.35f, 1.0f};

// A widget that is absent is skipped, here and in the helpers below, so a panel may be built
// without some of them.
void SetShown(const Eng::Ref<Eng::GameObject>& object, bool shown)
{
    if (Eng::GameObject* live = object.Get())
        live->SetActive(shown);
}

void SetButtonShown(const Eng::Ref<Eng::Button>& button, bool shown)
{
    if (Eng::Button* live = button.Get())
        live->GetGameObject().SetActive(shown);
}

void Write(const Eng::Ref<Eng::Text>& text, const std::string& value)
{
    if (Eng::Text* live = text.Get())
        live->SetText(value);
}

// An advert opened or closed for a blessing changes what the store offers for free.
void RefreshStoreBadge()
{
    if (GUIMenuManager* menu = GUIMenuManager::Instance)
        menu->UpdateStoreNewInfoGroup();
}

} // namespace

GUIBlessing::~GUIBlessing() = default;

void GUIBlessing::InitializeBlessing(Towers::BlessingData& blessing, bool freeOffer)
{
    // Must come before m_Blessing is replaced, because the old booster is reached through it.
    Unsubscribe();
    m_Blessing = &blessing;
    Towers::Booster& booster = blessing.Booster;
    Write(m_Widgets.Title, booster.Name);
    Write(m_Widgets.Description, booster.Description);
    if (Eng::Image* icon = m_Widgets.Icon.Get())
        icon->SetSprite(booster.Icon);
    // Appended to a prefix rather than a prefix inserted before a temporary: gcc 12's -O3 reads the
    // insertion as an overlapping copy (-Wrestrict).
    Write(m_Widgets.AdTimeText, std::string("+").append(Towers::Booster::TimeText(blessing.AdTimeInSeconds)));
    Write(m_Widgets.GemTimeText, std::string("+").append(Towers::Booster::TimeText(blessing.GemTimeInSeconds)));
    Write(m_Widgets.GemPriceText, std::string("<sprite=3> ")
                                      .append(Core::Systems::FormatNumber::NormalFormat(static_cast<float>(blessing.GemPrice))));
    if (Eng::Button* ad = m_Widgets.AdButton.Get())
        Core::GUI::GUICore::AddOnClick(*ad, Eng::Delegate<>(this, &GUIBlessing::OnAdButton));
    if (Eng::Button* gems = m_Widgets.GemButton.Get())
        Core::GUI::GUICore::AddOnClick(*gems, Eng::Delegate<>(this, &GUIBlessing::OnGemsButton));
    if (Eng::Button* free = m_Widgets.FreeButton.Get())
        Core::GUI::GUICore::AddOnClick(*free, Eng::Delegate<>(this, &GUIBlessing::OnFreeButton));
    // The free offer needs a booster with no time left; an active one shows the advert and gem
    // buttons instead.
    SetFreeShown(freeOffer && !booster.IsActive());

    m_UpdateListener = Eng::Delegate<>(this, &GUIBlessing::UpdateRemainingTime);
    booster.SubscribeToBoosterUpdate(m_UpdateListener);
    UpdateRemainingTime();
    if (PersistantData::Instance) {
        m_GemListener = Eng::Delegate<>(this, &GUIBlessing::UpdatePriceColour);
        PersistantData::GetPlayerData().Gems.AddCallback(m_GemListener, true);
    }
    // Makes the check below apply the cap widgets and the countdown even if the capped state
    // equals the one left from an earlier binding.
    m_CapKnown = false;
    CheckCappedState();
}

void GUIBlessing::Unsubscribe()
{
    // The booster belongs to the registry, which may have gone first at the engine's end.
    if (m_Blessing && PersistantData::Instance)
        m_Blessing->Booster.UnsubscribeFromBoosterUpdate(m_UpdateListener);
    if (PersistantData::Instance && m_GemListener)
        PersistantData::GetPlayerData().Gems.RemoveCallback(m_GemListener);
    SetCountdownRegistered(false);
}

void GUIBlessing::OnDestroy() { Unsubscribe(); }

void GUIBlessing::UpdateRemainingTime()
{
    if (!m_Blessing)
        return;
    const Towers::Booster& booster = m_Blessing->Booster;
    m_RemainingText = booster.IsActive() ? booster.RemainingTimeString() : INACTIVE_TEXT;
    Write(m_Widgets.RemainingTime, m_RemainingText);
    SetShown(m_Widgets.ActiveFrame, booster.IsActive());
}

void GUIBlessing::UpdatePriceColour()
{
    if (!m_Blessing || !PersistantData::Instance)
        return;
    if (Eng::Text* price = m_Widgets.GemPriceText.Get())
        price->SetColor(PersistantData::GetPlayerData().HasEnoughGem(static_cast<float>(m_Blessing->GemPrice))
                            ? PRICE_AFFORDABLE
                            : PRICE_TOO_HIGH);
}

void GUIBlessing::OnAdButton()
{
    if (!m_Blessing)
        return;
    // Checked again at the press, since the cap may have changed since the panel was last drawn.
    CheckCappedState();
    if (m_Capped)
        return;
    // No time is added here: AddTimeForAd is passed as a callback and does that when the ad
    // manager calls it.
    KestrovaAdManager::ShowRewardedVideo(Eng::Delegate<>(this, &GUIBlessing::AddTimeForAd), nullptr);
    // Counted at the press: an advert abandoned half-way still used its view.
    KestrovaAdManager::AddRewardedVideoCap(m_Blessing->AdPlacementID);
    // The view just counted may be the one that reaches the cap, so the button is disabled and the
    // countdown begun at once.
    CheckCappedState();
}

void GUIBlessing::CheckCappedState()
{
    if (!m_Blessing || !PersistantData::Instance)
        return;
    const int32_t capCount = PersistantData::GetAdSettings().DefaultAdCapCount;
    const bool capped = KestrovaAdManager::IsRewardedVideoCapped(m_Blessing->AdPlacementID, capCount);
    m_CapText = std::to_string(KestrovaAdManager::GetRewardedVideoCap(m_Blessing->AdPlacementID)) + "/" +
                std::to_string(capCount);
    Write(m_Widgets.CapText, m_CapText);
    // The count text is rewritten on every call, but the rest runs only when the state flips.
    // Otherwise each check while capped would start the countdown afresh.
    if (m_CapKnown && capped == m_Capped)
        return;
    m_CapKnown = true;
    m_Capped = capped;
    if (capped) {
        // CapCountdown subtracts one before it writes, so the extra second makes the first text
        // exact: 90 seconds left is stored as 91 and shown as 90.
        m_CapRemaining = KestrovaAdManager::GetRewardedVideoCapTimeInSeconds(m_Blessing->AdPlacementID) + 1;
        CapCountdown();
        SetCountdownRegistered(true);
    } else {
        SetCountdownRegistered(false);
    }
    SetShown(m_Widgets.CappedGroup, capped);
    SetShown(m_Widgets.AdInfoGroup, !capped);
    if (Eng::Button* ad = m_Widgets.AdButton.Get())
        ad->SetInteractable(!capped);
    RefreshStoreBadge();
}

void GUIBlessing::CapCountdown()
{
    --m_CapRemaining;
    // Zero is still shown for a second; the tick after it gives -1 and asks the ad manager again.
    // Clearing m_CapKnown lets that check act even if the placement is still capped, in which case
    // a new countdown starts.
    if (m_CapRemaining < 0) {
        SetCountdownRegistered(false);
        m_CapKnown = false;
        CheckCappedState();
        return;
    }
    m_CappedTimeText = Core::Systems::TimeSystem::GetTimeStringFromSeconds(m_CapRemaining, true, true, true, false);
    Write(m_Widgets.CappedTime, m_CappedTimeText);
}

void GUIBlessing::SetCountdownRegistered(bool registered)
{
    // Keeps registrations paired: a second registration could take two seconds off per tick.
    if (registered == m_CountdownRegistered)
        return;
    m_CountdownRegistered = registered;
    m_CapTick = Eng::Delegate<>(this, &GUIBlessing::CapCountdown);
    if (registered)
        PersistantData::RegisterOnSecondTick(m_CapTick);
    else
        PersistantData::UnregisterOnSecondTick(m_CapTick);
}

// The free button replaces both paid buttons, and m_FreeShown also records whether the offer may
// still be taken.
void GUIBlessing::SetFreeShown(bool shown)
{
    m_FreeShown = shown;
    SetButtonShown(m_Widgets.FreeButton, shown);
    SetButtonShown(m_Widgets.AdButton, !shown);
    SetButtonShown(m_Widgets.GemButton, !shown);
}

void GUIBlessing::OnFreeButton()
{
    // Without a standing offer a call here adds nothing.
    if (m_FreeShown)
        AddTimeForAd();
}

void GUIBlessing::AddTimeForAd()
{
    if (!m_Blessing)
        return;
    AddBlessingTime(m_Blessing->AdTimeInSeconds);
    // The offer is good for one use: the first time added through here, by the free button or an
    // advert, brings the paid buttons back.
    if (m_FreeShown) {
        SetFreeShown(false);
        RefreshStoreBadge();
    }
}

void GUIBlessing::OnGemsButton()
{
    if (!m_Blessing)
        return;
    GUIConfirmPurchasePopup* confirm = m_Widgets.ConfirmPopup.Get();
    // With no confirm popup the purchase goes ahead directly; AddTimeForGems still checks the
    // balance.
    if (!confirm) {
        AddTimeForGems();
        return;
    }
    const Towers::Booster& booster = m_Blessing->Booster;
    confirm->ShowConfirmPurchasePopup(booster.Name + "<size=30%><br><br><size=80%><color=green>+" +
                                          Towers::Booster::TimeText(m_Blessing->GemTimeInSeconds),
                                      booster.Icon, m_Blessing->GemPrice,
                                      [self = Eng::Ref<GUIBlessing>(this)] {
                                          // The panel is looked up again when the player confirms,
                                          // as it may be gone by then.
                                          if (GUIBlessing* live = self.Get())
                                              live->AddTimeForGems();
                                      },
                                      1.5f);
}

void GUIBlessing::AddTimeForGems()
{
    if (!m_Blessing || !PersistantData::Instance)
        return;
    PlayerData& player = PersistantData::GetPlayerData();
    // This is the check that decides the purchase. The price colour is only a hint, and gems may
    // have been spent while the confirm popup was open.
    if (!player.HasEnoughGem(static_cast<float>(m_Blessing->GemPrice)))
        return;
    player.AddGems(-static_cast<float>(m_Blessing->GemPrice), e_GAItemType::Booster, Towers::BoostersSettings::GEM_ITEM_ID);
    AddBlessingTime(m_Blessing->GemTimeInSeconds);
}

// Callers must have checked m_Blessing, which is used here without a test.
void GUIBlessing::AddBlessingTime(int32_t seconds)
{
    Towers::Booster& booster = m_Blessing->Booster;
    booster.AddBoosterTime(seconds);
    UpdateRemainingTime();
    // The time is already added at this point, so a missing reward popup costs only the record on
    // screen.
    if (GUIRewardPopup* popup = GUIMenuManager::RewardPopup) {
        popup->AddRewardToStack(std::make_shared<Rewards::RewardDataBooster>(
            booster.Icon, booster.Name, Towers::BoostersSettings::AddedTimeDescription(booster, seconds)));
        popup->ShowRewardsInStack();
    }
}

} // namespace Kav::Metagame::GUI
