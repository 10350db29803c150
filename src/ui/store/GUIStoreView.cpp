/*
 * Runs the store page: it binds the item buttons, writes titles and prices, and turns presses into
 * purchases. Items come from ShopSettings and are matched to the widgets by index, so both lists
 * must keep the same order. Gem purchases go through the confirm popup when there is one, while a
 * key or an advert skips it. InitializeStoreView connects everything and listens to the key and
 * super-speed counters, whose callbacks run RefreshStoreView. That ends in CheckAdCap, which
 * switches the advert item between its watch label and a countdown.
 */
#include "ui/store/GUIStoreView.h"

#include "core/systems/FormatNumber.h"
#include "core/systems/TimeSystem.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "metagame/ads/KestrovaAdManager.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/shop/FreeRewards.h"
#include "metagame/shop/MonetizationManager.h"
#include "metagame/shop/ShopSettings.h"
#include "metagame/state/PersistantData.h"
#include "ui/boosters/GUIBlessingsPopup.h"
#include "ui/boosters/GUIBoostersView.h"
#include "ui/chests/GUIChestInfoPopup.h"
#include "ui/core/GUICore.h"
#include "ui/menu/GUIMenuManager.h"
#include "ui/store/GUIConfirmPurchasePopup.h"
#include "ui/store/GUIFreeRewardsPopup.h"

namespace Kav::Metagame::GUI {

namespace {

void Write(const Eng::Ref<Eng::Text>& text, const std::string& value)
{
    if (Eng::Text* live = text.Get())
        live->SetText(value);
}

// Uses the same prefix and number format as the confirm popup's price, so an item costs the same
// text in both places; change them together. The conversion to float is exact for whole numbers up
// to 16,777,216.
std::string GemPrice(int32_t gems)
{
    return "<sprite=3> " + Core::Systems::FormatNumber::NormalFormat(static_cast<float>(gems));
}

// Null until PersistantData exists, so callers check the result. The function shares its name with
// the Shop namespace; a name before :: is looked up only among namespaces and types, so
// Shop::ShopSettings still compiles.
Shop::ShopSettings* Shop() { return PersistantData::Instance ? &PersistantData::GetShopSettings() : nullptr; }

// Any type other than SilverKey is counted from BigKeys, so a third kind of key would need its own
// branch.
int32_t Keys(Shop::e_KeyType type)
{
    if (!PersistantData::Instance)
        return 0;
    const PlayerData& player = PersistantData::GetPlayerData();
    return static_cast<int32_t>(type == Shop::e_KeyType::SilverKey ? player.SmallKeys.Value : player.BigKeys.Value);
}

} // namespace

// The press is recorded even when the item has no live button, so positions in m_Presses depend
// only on the widget counts: with 3 chests, gold pack 1 is entry 3 + 1 = 4.
void GUIStoreView::BindItem(const ItemWidgets& item, const Eng::Delegate<>& onBuy)
{
    m_Presses.push_back(onBuy);
    if (Eng::Button* buy = item.BuyButton.Get())
        Core::GUI::GUICore::AddOnClick(*buy, onBuy);
}

void GUIStoreView::BindPresses()
{
    m_Presses.clear();
    // The indexed presses hold a Ref and look the view up again when they fire, so a press that
    // outlives the view does nothing.
    const Eng::Ref<GUIStoreView> self(this);
    const auto press = [self](void (GUIStoreView::*method)(std::size_t), std::size_t index) {
        // One lambda serves all the item lists: the method pointer picks the handler and the index
        // is fixed at binding time.
        return Eng::Delegate<>([self, method, index] {
            if (GUIStoreView* live = self.Get())
                (live->*method)(index);
        });
    };
    for (std::size_t i = 0; i < m_Widgets.Chests.size(); ++i) {
        BindItem(m_Widgets.Chests[i], press(&GUIStoreView::OnChestButton, i));
        if (Eng::Button* info = m_Widgets.Chests[i].InfoButton.Get())
            Core::GUI::GUICore::AddOnClick(*info, press(&GUIStoreView::OnChestInfoButton, i));
    }
    for (std::size_t i = 0; i < m_Widgets.GoldPacks.size(); ++i)
        BindItem(m_Widgets.GoldPacks[i], press(&GUIStoreView::OnGoldButton, i));
    for (std::size_t i = 0; i < m_Widgets.SpeedPacks.size(); ++i)
        BindItem(m_Widgets.SpeedPacks[i], press(&GUIStoreView::OnSpeedButton, i));
    BindItem(m_Widgets.AdItem, Eng::Delegate<>(this, &GUIStoreView::OnAdButton));
    if (Eng::Button* free = m_Widgets.FreeRewardsButton.Get())
        Core::GUI::GUICore::AddOnClick(*free, Eng::Delegate<>(this, &GUIStoreView::OnFreeRewardsButton));
}

void GUIStoreView::InitializeStoreView()
{
    Shop::ShopSettings* shop = Shop();
    if (!shop)
        return;
    BindPresses();
    if (GUIConfirmPurchasePopup* confirm = m_Widgets.ConfirmPopup.Get())
        confirm->InitializeConfirmPurchasePopup();
    if (GUIChestInfoPopup* info = m_Widgets.ChestInfoPopup.Get())
        info->InitializeChestInfoPopup();
    if (GUIFreeRewardsPopup* free = m_Widgets.FreeRewardsPopup.Get())
        free->InitializeFreeRewardsPopup();
    // The blessings popup is initialised before the boosters view, which is handed a pointer to
    // it.
    if (GUIBlessingsPopup* blessings = m_Widgets.BlessingsPopup.Get())
        blessings->InitializeBlessingsPopup();
    if (GUIBoostersView* boosters = m_Widgets.BoostersView.Get())
        boosters->InitializeGUIBoosterView(m_Widgets.BlessingsPopup.Get());
    // The rewards object lives outside this view, so the callback goes through a Ref; OnDestroy
    // also clears it.
    if (Shop::FreeRewards* rewards = MonetizationManager::FreeRewards)
        rewards->OnChanged = [self = Eng::Ref<GUIStoreView>(this)] {
            if (GUIStoreView* live = self.Get())
                live->OnFreeRewardTaken();
        };

    // Titles and prices that do not change.
    for (std::size_t i = 0; i < m_Widgets.GoldPacks.size() && i < shop->GoldItemData.size(); ++i) {
        Write(m_Widgets.GoldPacks[i].Title, shop->GoldItemData[i].Title() + " Gold");
        Write(m_Widgets.GoldPacks[i].Price, GemPrice(shop->GoldItemData[i].GemPrice));
    }
    for (std::size_t i = 0; i < m_Widgets.SpeedPacks.size() && i < shop->SuperSpeedsData.size(); ++i) {
        Write(m_Widgets.SpeedPacks[i].Title, shop->SuperSpeedsData[i].Title());
        Write(m_Widgets.SpeedPacks[i].Price, GemPrice(shop->SuperSpeedsData[i].GemPrice));
    }
    // The advert item has no entry of its own: it borrows the first super-speed item, the same one
    // OnAdButton grants.
    if (!shop->SuperSpeedsData.empty())
        Write(m_Widgets.AdItem.Title, "Free " + shop->SuperSpeedsData.front().Title());
    for (std::size_t i = 0; i < m_Widgets.Chests.size() && i < shop->ChestsItemData.size(); ++i) {
        Write(m_Widgets.Chests[i].Title, shop->ChestsItemData[i].Title());
        if (Eng::Image* icon = m_Widgets.Chests[i].Icon.Get(); icon && shop->ChestsItemData[i].Chest)
            icon->SetSprite(shop->ChestsItemData[i].Chest->Icon);
    }

    // The delegate is built once and kept, because RemoveListeners passes the same one to take the
    // callbacks off again.
    if (!m_ListenersAdded) {
        m_RefreshListener = Eng::Delegate<>(this, &GUIStoreView::RefreshStoreView);
        m_ListenersAdded = true;
    }
    PlayerData& player = PersistantData::GetPlayerData();
    for (Core::Stats::SimpleStat* counter : {&player.SmallKeys, &player.BigKeys, &player.SuperSpeed})
        counter->AddCallback(m_RefreshListener, false);
    // Forgetting the known cap state makes the refresh below write the advert item in full, even
    // if the state is the same as before.
    m_AdCapKnown = false;
    RefreshStoreView();
}

void GUIStoreView::RemoveListeners()
{
    if (m_ListenersAdded && PersistantData::Instance) {
        PlayerData& player = PersistantData::GetPlayerData();
        for (Core::Stats::SimpleStat* counter : {&player.SmallKeys, &player.BigKeys, &player.SuperSpeed})
            counter->RemoveCallback(m_RefreshListener);
    }
    // Outside the check above, since the tick is tracked by its own flag and may be registered
    // regardless of the listeners.
    SetAdCountdownRegistered(false);
}

void GUIStoreView::OnDestroy()
{
    RemoveListeners();
    if (Shop::FreeRewards* rewards = MonetizationManager::FreeRewards)
        rewards->OnChanged = nullptr;
}

// The same test decides the label in RefreshStoreView and the branch in OnChestButton; keep the
// three in step, or a chest could offer a key and ask for gems. An index beyond the shop's list
// gives false.
bool GUIStoreView::ChestInKeyMode(std::size_t index) const
{
    Shop::ShopSettings* shop = Shop();
    return shop && index < shop->ChestsItemData.size() && Keys(shop->ChestsItemData[index].KeyType) > 0;
}

void GUIStoreView::RefreshStoreView()
{
    Shop::ShopSettings* shop = Shop();
    if (!shop)
        return;
    // Sized by the widgets and not by the shop's items, so a widget without an item keeps an empty
    // price text.
    m_ChestPrices.assign(m_Widgets.Chests.size(), {});
    for (std::size_t i = 0; i < m_Widgets.Chests.size() && i < shop->ChestsItemData.size(); ++i) {
        const Shop::ShopGemItemChest& item = shop->ChestsItemData[i];
        const int32_t keys = Keys(item.KeyType);
        const char* keyIcon = item.KeyType == Shop::e_KeyType::SilverKey ? "Silver Key" : "Golden Key";
        // Two silver keys give "Open: 2 Silver Keys", one golden key "Open: 1 Golden Key", and no
        // key the gem price.
        m_ChestPrices[i] = keys > 0 ? "Open: " + std::to_string(keys) + " " + keyIcon + (keys > 1 ? "s" : "")
                                    : GemPrice(item.GemPrice);
        Write(m_Widgets.Chests[i].Price, m_ChestPrices[i]);
    }
    m_SuperSpeedShown = PersistantData::GetProgressionSettings().SuperSpeedSettings.IsUnlocked();
    if (Eng::GameObject* group = m_Widgets.SuperSpeedGroup.Get())
        group->SetActive(m_SuperSpeedShown);
    if (const Shop::FreeRewards* rewards = MonetizationManager::FreeRewards)
        Write(m_Widgets.FreeRewardsText, rewards->FreeRewardsAvailable()
                                             ? "Free Rewards<br>" + std::to_string(rewards->GetRemainingFreeRewards()) + " left"
                                             : "Free Rewards");
    CheckAdCap();
}

void GUIStoreView::OnChestButton(std::size_t index)
{
    Shop::ShopSettings* shop = Shop();
    if (!shop || index >= shop->ChestsItemData.size())
        return;
    Shop::ShopGemItemChest& item = shop->ChestsItemData[index];
    // Owning a key takes priority over gems and opens the chest at once, with no confirmation.
    if (Keys(item.KeyType) > 0) {
        item.BuyShopItemWithKey(*shop, item.KeyType);
    } else if (GUIConfirmPurchasePopup* confirm = m_Widgets.ConfirmPopup.Get()) {
        // Showing the popup buys nothing yet. The action keeps only the index and finds the shop
        // again when it runs, so no reference to the item is held while the popup is open.
        confirm->ShowConfirmPurchasePopup(item.Title(), item.Chest ? item.Chest->Icon : std::string(), item.GemPrice,
                                          [index] {
                                              if (Shop::ShopSettings* live = Shop())
                                                  live->ChestsItemData[index].BuyShopItem(*live);
                                          });
    } else {
        item.BuyShopItem(*shop);
    }
    RefreshStoreView();
}

void GUIStoreView::OnChestInfoButton(std::size_t index)
{
    Shop::ShopSettings* shop = Shop();
    if (!shop || index >= shop->ChestsItemData.size() || !shop->ChestsItemData[index].Chest)
        return;
    if (GUIChestInfoPopup* info = m_Widgets.ChestInfoPopup.Get())
        info->ShowChestInfo(*shop->ChestsItemData[index].Chest);
}

void GUIStoreView::OnGoldButton(std::size_t index)
{
    Shop::ShopSettings* shop = Shop();
    if (!shop || index >= shop->GoldItemData.size())
        return;
    Shop::ShopGemItemGold& item = shop->GoldItemData[index];
    // Without a confirm popup the item is bought straight away. No refresh follows, because the
    // gold packs' titles and prices are written only at initialisation.
    if (GUIConfirmPurchasePopup* confirm = m_Widgets.ConfirmPopup.Get())
        confirm->ShowConfirmPurchasePopup(item.Title() + " Gold", "GoldIcon", item.GemPrice, [index] {
            if (Shop::ShopSettings* live = Shop())
                live->GoldItemData[index].BuyShopItem(*live);
        });
    else
        item.BuyShopItem(*shop);
}

void GUIStoreView::OnSpeedButton(std::size_t index)
{
    Shop::ShopSettings* shop = Shop();
    if (!shop || index >= shop->SuperSpeedsData.size())
        return;
    Shop::ShopGemItemSuperSpeed& item = shop->SuperSpeedsData[index];
    // The popup adds " Super Speed" to the title because it appears there without the store
    // section around it; the pack's own label shows the title alone.
    if (GUIConfirmPurchasePopup* confirm = m_Widgets.ConfirmPopup.Get())
        confirm->ShowConfirmPurchasePopup(item.Title() + " Super Speed", "SuperSpeedIcon", item.GemPrice, [index] {
            if (Shop::ShopSettings* live = Shop())
                live->SuperSpeedsData[index].BuyShopItem(*live);
        });
    else
        item.BuyShopItem(*shop);
}

void GUIStoreView::OnAdButton()
{
    Shop::ShopSettings* shop = Shop();
    if (!shop || shop->SuperSpeedsData.empty())
        return;
    // The stored flag may be out of date by the time of the press, so the cap is read again before
    // it is trusted.
    CheckAdCap();
    if (m_AdCapped)
        return;
    // The reward callback captures nothing and looks the shop up again, since it can run well
    // after this method has returned.
    KestrovaAdManager::ShowRewardedVideo(Eng::Delegate<>([] {
                                             if (Shop::ShopSettings* live = Shop(); live && !live->SuperSpeedsData.empty())
                                                 live->SuperSpeedsData.front().BuyShopItemWithAd(*live);
                                         }),
                                         nullptr);
    // Counted at the press: an abandoned advert still used its view.
    KestrovaAdManager::AddRewardedVideoCap(AD_PLACEMENT);
    // If this view was the last one allowed, the item switches to its countdown right away.
    CheckAdCap();
}

void GUIStoreView::CheckAdCap()
{
    if (!PersistantData::Instance)
        return;
    const int32_t capCount = PersistantData::GetAdSettings().DefaultAdCapCount;
    const bool capped = KestrovaAdManager::IsRewardedVideoCapped(AD_PLACEMENT, capCount);
    m_AdCountText = std::to_string(KestrovaAdManager::GetRewardedVideoCap(AD_PLACEMENT)) + "/" + std::to_string(capCount);
    // Refreshes come often, for instance on each counter change. Leaving here when the cap state
    // is the same keeps a running countdown from being restarted and the menu's badge from being
    // updated for nothing.
    if (m_AdCapKnown && capped == m_AdCapped)
        return;
    m_AdCapKnown = true;
    m_AdCapped = capped;
    if (capped) {
        // AdCountdown subtracts before it writes, so one second is added first: with 90 seconds
        // left, 91 is stored and the direct call below shows 90.
        m_AdRemaining = KestrovaAdManager::GetRewardedVideoCapTimeInSeconds(AD_PLACEMENT) + 1;
        AdCountdown();
        SetAdCountdownRegistered(true);
    } else {
        Write(m_Widgets.AdItem.Price, "Watch " + m_AdCountText);
        SetAdCountdownRegistered(false);
    }
    if (Eng::GameObject* group = m_Widgets.AdCappedGroup.Get())
        group->SetActive(capped);
    if (Eng::Button* button = m_Widgets.AdItem.BuyButton.Get())
        button->SetInteractable(!capped);
    if (!capped)
        Write(m_Widgets.AdItem.Price, "Watch " + m_AdCountText);
    // The free charge came or went: the store's badge counts it.
    if (GUIMenuManager* menu = GUIMenuManager::Instance)
        menu->UpdateStoreNewInfoGroup();
}

void GUIStoreView::AdCountdown()
{
    --m_AdRemaining;
    // Zero is still shown for a second; the tick after it gives -1 and ends the countdown.
    if (m_AdRemaining < 0) {
        SetAdCountdownRegistered(false);
        // Cleared so that CheckAdCap gets past its early return. If the cap still holds, it reads
        // a new remaining time and registers the tick again; if not, the item becomes available.
        m_AdCapKnown = false;
        CheckAdCap();
        return;
    }
    Write(m_Widgets.AdItem.Price, Core::Systems::TimeSystem::GetTimeStringFromSeconds(m_AdRemaining, true, true, true, false));
}

void GUIStoreView::SetAdCountdownRegistered(bool registered)
{
    // Keeps one registration at most, as CheckAdCap, AdCountdown and RemoveListeners all call this
    // without knowing the current state.
    if (registered == m_AdCountdownRegistered)
        return;
    m_AdCountdownRegistered = registered;
    m_AdTick = Eng::Delegate<>(this, &GUIStoreView::AdCountdown);
    if (registered)
        PersistantData::RegisterOnSecondTick(m_AdTick);
    else
        PersistantData::UnregisterOnSecondTick(m_AdTick);
}

void GUIStoreView::OnFreeRewardsButton()
{
    if (GUIFreeRewardsPopup* popup = m_Widgets.FreeRewardsPopup.Get())
        popup->ShowPopupWindow();
}

// Reached through the rewards' OnChanged. The popup is redrawn first, then the store's own "left"
// count.
void GUIStoreView::OnFreeRewardTaken()
{
    if (GUIFreeRewardsPopup* popup = m_Widgets.FreeRewardsPopup.Get())
        popup->SetDailyRewardProgress();
    RefreshStoreView();
    // Asked for explicitly, because CheckAdCap updates the badge only when the advert's cap state
    // changes, which a free reward need not do.
    if (GUIMenuManager* menu = GUIMenuManager::Instance)
        menu->UpdateStoreNewInfoGroup();
}

} // namespace Kav::Metagame::GUI
