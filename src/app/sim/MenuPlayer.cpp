/*
 * Plays the menu between two runs, pressing the widgets a player would press and falling back to
 * the underlying data operations where a widget is absent. Act is called repeatedly and carries
 * the visit through its stages: claims, reward popup, economy actions, then cards and upgrades,
 * with the menu tutorial taking precedence while it lasts. The progress lives in m_Visit, so
 * BeginVisit has to reset it before a new visit. StartRun leaves the menu once Ready() agrees.
 * Results are mostly judged by comparing levels, counters and the gold balance before and after an
 * action, not by trusting the call.
 */
#include "app/sim/MenuPlayer.h"

#include "cards/CardSettings.h"
#include "core/systems/Saturating.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "gameplay/towers/AdvancedStatTower.h"
#include "gameplay/towers/TowerStats.h"
#include "gameplay/towers/UpgradeLock.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/menu/MenuSceneBuilder.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/quests/QuestSettings.h"
#include "cards/BoostersSettings.h"
#include "metagame/ads/KestrovaAdManager.h"
#include "metagame/shop/FreeRewards.h"
#include "metagame/shop/MonetizationManager.h"
#include "metagame/shop/ShopSettings.h"
#include "ui/boosters/GUIBlessing.h"
#include "ui/boosters/GUIBlessingsPopup.h"
#include "ui/store/GUIConfirmPurchasePopup.h"
#include "ui/store/GUIStoreView.h"
#include "metagame/state/MetagameManager.h"
#include "metagame/state/PersistantData.h"
#include "metagame/tutorial/MetagameTutorial.h"
#include "ui/cards/GUICard.h"
#include "ui/cards/GUICardView.h"
#include "ui/menu/GUIMenuManager.h"
#include "ui/rewards/GUIRewardPopup.h"
#include "ui/superspeed/GUISuperSpeedPopup.h"
#include "ui/upgrades/GUIStatUpgrade.h"
#include "ui/upgrades/GUIUpgradeLock.h"
#include "ui/upgrades/GUIUpgradesView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Kav::App::Sim {

using Metagame::PersistantData;
using Metagame::Towers::AdvancedStatTower;
using Metagame::Towers::e_PriceType;
using Metagame::Towers::e_TowerStats;
using Metagame::Towers::TowerStats;
using Metagame::Towers::UpgradeLock;

namespace {

// A card upgrade is bought only with this many times its price in hand.
constexpr float CARD_UPGRADE_GOLD_FACTOR = 2.0f;

// Page names of the panel's categories, in lock-type order (see UpgradePanelBuilder).
constexpr std::array<const char*, UpgradeChoice::CATEGORY_COUNT> CATEGORY_PAGES = {"Offensive", "Defensive", "Money"};

// Without game data the phase counts as the first run, which makes Act return without touching
// anything.
int32_t TutorialPhase()
{
    const Metagame::GameData* game = Metagame::PlayerCloudData::Game();
    return game ? game->TutorialPhase : Metagame::MetagameManager::TUTORIAL_PHASE_FIRST_RUN;
}

// The scene index alone is not enough: the menu's manager must have finished initialising and the
// persistent data must exist, since the code behind this check reads balances and settings through
// PersistantData.
bool MenuReady(const Eng::Engine& engine)
{
    const Metagame::MetagameManager* menu = Metagame::MetagameManager::Instance;
    return engine.ActiveScene() == Metagame::MENU_SCENE_INDEX && menu && menu->IsInitialized() &&
           PersistantData::Instance;
}

float Gold() { return PersistantData::GetPlayerData().Gold.Value; }

// Sums the levels of the upgradable stats, skipping indices without one. The tutorial step
// compares two such sums to find out whether a press bought something.
int32_t PermanentLevels()
{
    TowerStats& stats = PersistantData::GetTowerStats();
    int32_t levels = 0;
    for (int32_t stat = 0; stat < Metagame::Towers::UPGRADABLE_TOWER_STAT_COUNT; ++stat)
        if (const AdvancedStatTower* upgradable = stats.GetUpgradableStat(static_cast<Metagame::Towers::e_TowerStats>(stat)))
            levels += upgradable->Level();
    return levels;
}

// Whole gold that left the balance between two readings (never negative).
int32_t Paid(float before, float after) { return before > after ? Core::Systems::RoundToInt32(before - after) : 0; }

// The menu's upgrade panel, when this menu has one.
Gameplay::GUI::GUIUpgradesView* MenuPanel(const Eng::Engine& engine)
{
    // A panel that is being destroyed, or that is found outside the menu scene, counts as none;
    // BuyStat and BuyLock then work on the data directly.
    Gameplay::GUI::GUIUpgradesView* panel = Gameplay::GUI::GUIUpgradesView::Instance;
    if (!panel || engine.ActiveScene() != Metagame::MENU_SCENE_INDEX || panel->IsDestroying())
        return nullptr;
    return panel;
}

// The bought count and the locks of a category (lock type order).
int32_t BoughtLocks(const TowerStats& stats, std::size_t category)
{
    // The order has to match CATEGORY_PAGES and UpgradeLock::e_LockType, because BuyLock uses one
    // index for all three.
    const std::array<int32_t, UpgradeChoice::CATEGORY_COUNT> bought = {
        stats.CurrentOffensiveLock, stats.CurrentDefensiveLock, stats.CurrentMoneyLock};
    return bought.at(category);
}

const std::vector<UpgradeLock>& Locks(const TowerStats& stats, std::size_t category)
{
    // Pointers avoid copying the lists and let the returned reference refer to stats itself, not
    // to this local array.
    const std::array<const std::vector<UpgradeLock>*, UpgradeChoice::CATEGORY_COUNT> locks = {
        &stats.OffensiveLocks, &stats.DefensiveLocks, &stats.MoneyLocks};
    return *locks.at(category);
}

// Depth-first search for the row showing this very stat. The match is by address, so the stat must
// be the object the panel's rows were built on, not a copy. Null when no row matches.
Gameplay::GUI::GUIStatUpgrade* FindRow(const Eng::Transform& at, const AdvancedStatTower& stat)
{
    if (auto* row = at.GetGameObject().GetComponent<Gameplay::GUI::GUIStatUpgrade>(); row && row->Stat() == &stat)
        return row;
    for (const Eng::Transform* child : at.Children())
        if (Gameplay::GUI::GUIStatUpgrade* found = FindRow(*child, stat))
            return found;
    return nullptr;
}

} // namespace

// The card grant is remembered outside m_Visit, so this reset does not make GrantCards hand out
// its copies again.
void MenuPlayer::BeginVisit() { m_Visit = {}; }

// Moves the visit on by a small step per call. The early returns after the claims, a pending popup
// and an economy action give the menu time to react before the next step, so the caller has to
// keep calling until the visit is finished.
void MenuPlayer::Act(Eng::Engine& engine)
{
    // On a fresh save the menu's start-up goes straight into the first run: nothing to do here.
    if (!MenuReady(engine) || TutorialPhase() == Metagame::MetagameManager::TUTORIAL_PHASE_FIRST_RUN)
        return;
    // The tutorial has the menu to itself: claims, economy and purchases wait until the phase has
    // moved on.
    if (TutorialPhase() == Metagame::MetagameManager::TUTORIAL_PHASE_MENU) {
        FollowMenuTutorial(engine);
        return;
    }
    // The claims run once per visit. What becomes claimable later in the same visit, through a
    // purchase for instance, waits for the next one.
    if (!m_Visit.Claimed) {
        m_Visit.Claimed = true;
        ClaimRewards();
        ClaimQuests();
        return;
    }
    // The popup stands over the menu: the upgrades wait until it is stepped through.
    StepRewardPopup();
    if (m_Visit.PopupPending)
        return;
    // ActOnEconomy returns true after an action, so this stage takes one action per call and the
    // popup step above gets its turn in between. It ends when nothing is left to do, or at once
    // when the economy is switched off.
    if (!m_Visit.EconomyDone) {
        m_Visit.EconomyDone = !m_Settings.Economy || !ActOnEconomy();
        return;
    }
    // Cards come before upgrades because ManageCards holds back part of the gold, whereas
    // BuyUpgrades goes on until its best choice is out of reach.
    if (!m_Visit.Spent) {
        GrantCards();
        ManageCards();
        BuyUpgrades(engine);
        m_Visit.Spent = true;
    }
}

// Presses at most one button per call: the popup's collect button while rewards are showing,
// otherwise the button the tutorial currently points at. Without a tutorial object it does
// nothing.
void MenuPlayer::FollowMenuTutorial(Eng::Engine& engine)
{
    Eng::GameObject* object = engine.Find("MetagameTutorial");
    auto* tutorial = object ? object->GetComponent<Metagame::Tutorial::MetagameTutorial>() : nullptr;
    if (!tutorial)
        return;
    // The reward popup first: the tutorial waits for its collect button.
    if (Metagame::GUI::GUIRewardPopup* popup = Metagame::GUI::GUIMenuManager::RewardPopup; popup && popup->HasRewards()) {
        // The click event is preferred because it runs whatever listens to the button, which
        // calling the popup's handler directly would bypass.
        if (Eng::Button* collect = popup->GetWidgets().ContinueButton.Get())
            collect->OnClick().Invoke();
        else
            popup->OnButtonContinue();
        return;
    }
    // A button that is absent or not yet interactable is simply tried again on the next call.
    Eng::Button* button = tutorial->CurrentButton();
    if (!button || !button->IsInteractable())
        return;
    // What the tutorial's presses pay and buy counts in the visit's figures like the player's own.
    if (!m_Visit.TutorialGoldCounted) {
        // The flag keeps later presses of the same visit from adding the tutorial's gold again.
        m_Visit.TutorialGoldCounted = true;
        m_Visit.RewardGold += static_cast<int32_t>(std::lround(tutorial->GoldGiven()));
    }
    // These readings must be taken before the press, as the figures below are differences against
    // them.
    const float goldBefore = Gold();
    const int32_t levelsBefore = PermanentLevels();
    const int32_t claimedBefore = PersistantData::GetQuestSettings().QuestsClaimed();
    button->OnClick().Invoke();
    m_Visit.QuestsClaimed += PersistantData::GetQuestSettings().QuestsClaimed() - claimedBefore;
    // Signed, unlike Paid, since a press can cost gold or give it. A balance going from 100 to 130
    // yields -30, and subtracting that adds 30 to RewardGold.
    const int32_t paid = static_cast<int32_t>(std::lround(goldBefore - Gold()));
    if (paid > 0)
        m_Visit.GoldSpent += paid;
    else if (paid < 0)
        m_Visit.RewardGold -= paid;
    // Counts levels, not presses: a press that raises the sum by two adds two to both figures.
    if (const int32_t bought = PermanentLevels() - levelsBefore; bought > 0) {
        m_Visit.UpgradesBought += bought;
        m_Visit.PanelPurchases += bought;
    }
}

// Runs once in the life of this object, and not at all when the setting is zero or less. With a
// setting of 5, an unlocked card gets 5 copies and a locked one 6, the first of them separately.
void MenuPlayer::GrantCards()
{
    if (m_CardsGranted || m_Settings.GrantCardCopies <= 0)
        return;
    m_CardsGranted = true;
    Metagame::Cards::CardSettings& cards = PersistantData::GetCardSettings();
    for (const auto& card : cards.AllCards) {
        if (!card->IsUnlocked())
            cards.GrantCardCopies(*card, 1);
        cards.GrantCardCopies(*card, m_Settings.GrantCardCopies);
    }
}

// Fills the free card slots first, then spends gold on the cards that are equipped, so a card
// equipped just now can be upgraded in the same visit.
void MenuPlayer::ManageCards()
{
    using Metagame::Cards::Card;
    Metagame::Cards::CardSettings& cards = PersistantData::GetCardSettings();
    Metagame::GUI::GUIMenuManager* menu = Metagame::GUI::GUIMenuManager::Instance;
    Metagame::GUI::Cards::GUICardView* view = menu ? menu->CardView() : nullptr;

    std::vector<Card*> waiting;
    for (const auto& card : cards.AllCards)
        if (card->IsUnlocked() && !card->IsEquipped())
            waiting.push_back(card.get());
    // Higher rarity first, then the lower card type. The stable sort leaves cards equal in both in
    // the order of AllCards, so the same save yields the same choice.
    std::stable_sort(waiting.begin(), waiting.end(), [](const Card* a, const Card* b) {
        if (a->Rarity != b->Rarity)
            return a->Rarity > b->Rarity;
        return a->CardType() < b->CardType();
    });
    // Doubles as the slot index for EquipCard: with two cards equipped, the next one goes to index
    // 2.
    int32_t equipped = static_cast<int32_t>(cards.GetEquippedCards().size());
    for (Card* card : waiting) {
        if (equipped >= cards.OwnedCardEquipSlots)
            break;
        if (Metagame::GUI::Cards::GUICard* widget = view ? view->FindCard(*card) : nullptr)
            widget->OnEquipButton();
        else
            card->EquipCard(equipped);
        // Checked on the card itself, so an equip that did not take effect neither uses up a slot
        // in the count nor shows in the figures.
        if (card->IsEquipped()) {
            ++equipped;
            ++m_Visit.CardsEquipped;
        }
    }

    // Only equipped cards reach the tower; and a card upgrade must leave as much gold again for the
    // tower's own upgrades, which are the cheaper power early on.
    for (Card* card : cards.GetEquippedCards()) {
        // Price and balance are read afresh on each pass. With 250 gold a card at price 100
        // passes, as 200 is needed; if that leaves 150 and the next price is 80, the 160 then
        // needed ends the loop. The guard bounds the passes by the maximum card level.
        for (int32_t guard = 0; guard < Metagame::Cards::CardSettings::MaxCardLevel; ++guard) {
            if (!card->IsUnlocked() || card->IsMaxed() || !card->UpgradeAvailable() ||
                Gold() < CARD_UPGRADE_GOLD_FACTOR * static_cast<float>(card->Price))
                break;
            const float before = Gold();
            const int32_t level = card->Level;
            card->UpgradeCard();
            // An unchanged level means the upgrade was refused; trying again would only repeat
            // that, so this card is left alone.
            if (card->Level == level)
                break;
            ++m_Visit.CardUpgrades;
            m_Visit.GoldSpent += Paid(before, Gold());
        }
    }
}

// Goes through the chapters' rewards and claims those that are claimable, counting a claim once
// the reward's own state confirms it.
void MenuPlayer::ClaimRewards()
{
    Metagame::Progression::ProgressionSettings& progression = PersistantData::GetProgressionSettings();
    for (auto& chapter : progression.AllChapters)
        for (auto& reward : chapter.ChapterRewards) {
            if (reward.State() != Metagame::Progression::e_ChapterRewardState::Claimable)
                continue;
            const float before = Gold();
            reward.ClaimChapterReward();
            if (reward.State() != Metagame::Progression::e_ChapterRewardState::Claimed)
                continue;
            ++m_Visit.RewardsClaimed;
            // The arguments are swapped on purpose, turning Paid into gold gained: 50 before and
            // 80 after gives 30.
            m_Visit.RewardGold += Paid(Gold(), before);
        }
}

void MenuPlayer::ClaimQuests()
{
    Metagame::Quests::QuestSettings& quests = PersistantData::GetQuestSettings();
    // A copy of the pointers, so the special quests and achievements can be appended without
    // changing the settings' own list, and a claim that alters that list does not disturb the
    // loop.
    std::vector<Metagame::Quests::Quest*> all = quests.CurrentDailyQuests;
    // The complete-all quest before the days quest: claiming the one may not make the other.
    for (Metagame::Quests::Quest* special : {quests.CompleteAllDailyQuest, quests.CompleteAllDailyQuestDays})
        if (special)
            all.push_back(special);
    all.insert(all.end(), quests.Achievements.begin(), quests.Achievements.end());
    for (Metagame::Quests::Quest* quest : all)
        // A levelled quest may be claimable again at once; its levels bound the loop.
        for (std::size_t level = 0; level <= quest->Goals.size(); ++level) {
            // The state is read again before each claim. A quest with three goals is claimed at
            // most four times here, even if it stayed claimable.
            if (quest->QuestState != Metagame::Quests::e_QuestState::Claimable)
                break;
            quest->ClaimQuestReward();
            ++m_Visit.QuestsClaimed;
        }
}

// Opens one chest through the store when there is one, otherwise through its data. The index must
// be valid for ChestsItemData. Success is read from the shop's own counters, so a refused opening
// adds nothing to the figures.
void MenuPlayer::OpenChest(std::size_t item)
{
    Metagame::Shop::ShopSettings& shop = PersistantData::GetShopSettings();
    const int32_t opened = shop.ChestsOpened();
    const int32_t unlocked = shop.CardsUnlocked();
    if (Metagame::GUI::GUIStoreView* store = Metagame::GUI::GUIMenuManager::StoreView) {
        // If the counter has not moved after the press while a confirmation popup exists, the
        // purchase is taken to be waiting for consent, which is then given.
        store->OnChestButton(item);
        // Gems: the store asks first, as it would a finger.
        if (Metagame::GUI::GUIConfirmPurchasePopup* confirm = store->ConfirmPopup(); confirm && shop.ChestsOpened() == opened)
            confirm->OnBuyButton();
    } else {
        auto& chest = shop.ChestsItemData[item];
        // The key is tried first; the other way of paying follows only when that returns false.
        if (!chest.BuyShopItemWithKey(shop, chest.KeyType))
            chest.BuyShopItem(shop);
    }
    m_Visit.ChestsOpened += shop.ChestsOpened() - opened;
    m_Visit.CardsUnlocked += shop.CardsUnlocked() - unlocked;
}

// Takes the first action that applies and returns true, or returns false when none does, which
// ends the economy stage for this visit. The order matters: free rewards, blessings and chests
// with keys come before the super speed advert, and spending gems comes last.
bool MenuPlayer::ActOnEconomy()
{
    // A guard against an action that changes nothing.
    constexpr int32_t MAX_ECONOMY_ACTIONS = 200;
    // Counts calls, not successes: call 201 of a visit returns false whatever is still available.
    if (++m_Visit.EconomyActions > MAX_ECONOMY_ACTIONS)
        return false;
    Metagame::PlayerData& player = PersistantData::GetPlayerData();
    Metagame::Shop::ShopSettings& shop = PersistantData::GetShopSettings();

    // Adverts are watched at once here: the advert stand-in answers from its own thread, which
    // would make the frame of the reward, and so the run, depend on the machine's timing.
    if (Metagame::Shop::FreeRewards* free = Metagame::MonetizationManager::FreeRewards;
        free && free->FreeRewardsAvailable() && m_Visit.FreeRewardsTaken < Metagame::Shop::FreeRewards::c_FreeRewardsCount) {
        // Runs the handler for a finished advert directly. The count taken in this visit limits
        // this branch even if rewards stayed available.
        free->OnFreeRewardAdFinished();
        ++m_Visit.FreeRewardsTaken;
        return true;
    }

    Metagame::GUI::GUIStoreView* store = Metagame::GUI::GUIMenuManager::StoreView;
    if (Metagame::GUI::GUIBlessingsPopup* blessings = store ? store->BlessingsPopup() : nullptr) {
        Metagame::Towers::BoostersSettings& boosters = PersistantData::GetBoosterSettings();
        // Experience comes before damage. A hidden damage panel is entered as null, which the loop
        // skips.
        const std::pair<Metagame::GUI::GUIBlessing*, Metagame::Towers::Booster*> panels[] = {
            {blessings->ExpPanel(), &boosters.ExpBlessing.Booster},
            {blessings->DamagePanelShown() ? blessings->DmgPanel() : nullptr, &boosters.DmgBlessing.Booster}};
        for (const auto& [panel, booster] : panels) {
            if (!panel || booster->IsActive())
                continue;
            // The capped state is refreshed before it is read, and again after the view has been
            // counted, so the panel reflects the new count.
            panel->CheckCappedState();
            if (panel->Capped())
                continue;
            // The press counts the view against the cap; the advert is watched at once.
            Metagame::KestrovaAdManager::AddRewardedVideoCap(booster == &boosters.ExpBlessing.Booster
                                                                 ? boosters.ExpBlessing.AdPlacementID
                                                                 : boosters.DmgBlessing.AdPlacementID);
            panel->AddTimeForAd();
            panel->CheckCappedState();
            ++m_Visit.BlessingAdverts;
            return true;
        }
    }

    for (std::size_t i = 0; i < shop.ChestsItemData.size(); ++i) {
        const auto& item = shop.ChestsItemData[i];
        // Silver-key chests are paid from SmallKeys, the other kind from BigKeys.
        const float keys = item.KeyType == Metagame::Shop::e_KeyType::SilverKey ? player.SmallKeys.Value : player.BigKeys.Value;
        if (keys > 0.0f) {
            OpenChest(i);
            return true;
        }
    }

    // The advert is watched only when less than one whole charge is left, so charges are not piled
    // up this way.
    if (store && store->SuperSpeedShown() && !store->AdCapped() && player.SuperSpeed.Value < 1.0f &&
        !shop.SuperSpeedsData.empty()) {
        Metagame::KestrovaAdManager::AddRewardedVideoCap(Metagame::GUI::GUIStoreView::AD_PLACEMENT);
        shop.SuperSpeedsData.front().BuyShopItemWithAd(shop);
        store->RefreshStoreView();
        ++m_Visit.ShopPurchases;
        return true;
    }

    // The simple rule: a small chest for gems whenever the gems cover twice its price.
    for (std::size_t i = 0; i < shop.ChestsItemData.size(); ++i) {
        const auto& item = shop.ChestsItemData[i];
        // A chest priced at 50 gems needs 100 in hand. Small keys are used up by now, since the
        // key loop above would otherwise have returned, so OpenChest has to pay with gems.
        if (item.KeyType == Metagame::Shop::e_KeyType::SilverKey && player.Gems.Value >= 2.0f * static_cast<float>(item.GemPrice)) {
            OpenChest(i);
            ++m_Visit.ShopPurchases;
            return true;
        }
    }
    return false;
}

// Presses the popup's continue button once and records in PopupPending whether Act still has to
// wait.
void MenuPlayer::StepRewardPopup()
{
    Metagame::GUI::GUIRewardPopup* popup = Metagame::GUI::GUIMenuManager::RewardPopup;
    // The step limit lets the visit go on even if the popup keeps reporting rewards.
    m_Visit.PopupPending = popup && popup->HasRewards() && m_Visit.PopupSteps < MAX_POPUP_STEPS;
    if (!m_Visit.PopupPending)
        return;
    // One press a frame, as a finger would: the popup may show the next record only after a frame.
    popup->OnButtonContinue();
    ++m_Visit.PopupSteps;
    // Evaluated again after the press, so that Act can move on within the same call once the last
    // reward is gone.
    m_Visit.PopupPending = popup->HasRewards() && m_Visit.PopupSteps < MAX_POPUP_STEPS;
}

// Buys greedily: each pass compares the best stat row with the next lock of each category and
// takes the lowest score. If the winner is too expensive the method stops and saves for it, even
// when something cheaper is affordable. The choice is made anew each time, since a purchase
// changes prices and locks.
void MenuPlayer::BuyUpgrades(Eng::Engine& engine)
{
    TowerStats& stats = PersistantData::GetTowerStats();
    const Metagame::PlayerData& player = PersistantData::GetPlayerData();
    for (int32_t purchase = 0; purchase < MAX_PURCHASES_PER_VISIT; ++purchase) {
        // The best row and the best lock, by weighted price.
        const UpgradeChoice::Pick row = m_Choice.Best(stats, e_PriceType::Gold);
        float price = row ? row.Stat->GetPrice(e_PriceType::Gold) : 0.0f;
        // Infinity when there is no row, so that a lock with a finite score wins the comparison.
        float score = row ? row.Score : std::numeric_limits<float>::infinity();
        int32_t lockCategory = -1;
        for (std::size_t category = 0; category < UpgradeChoice::CATEGORY_COUNT; ++category) {
            // The number of locks bought is the index of the next one. With two bought, that is
            // lock 2, and it is considered only if the category has at least four panel lines.
            const auto next = static_cast<std::size_t>(BoughtLocks(stats, category));
            const std::vector<UpgradeLock>& locks = Locks(stats, category);
            // A lock that would reveal no line of the panel is not worth its gold.
            if (next >= locks.size() || next + 1 >= m_Choice.PanelLines()[category].size())
                continue;
            // The weight affects the ranking, not the cost: at weight 0.5 a lock priced 100 scores
            // 50 and beats a row scoring 60, yet still needs 100 gold. On a tie the row or the
            // earlier category stays ahead.
            const float lockScore = static_cast<float>(locks[next].Price) * m_Settings.LockWeight;
            if (lockScore < score) {
                score = lockScore;
                price = static_cast<float>(locks[next].Price);
                lockCategory = static_cast<int32_t>(category);
            }
        }
        // Saving for the best one.
        if ((!row && lockCategory < 0) || !player.HasEnoughGold(price))
            return;
        const float before = Gold();
        const bool done = lockCategory >= 0 ? BuyLock(engine, lockCategory) : BuyStat(engine, row.Id);
        const int32_t paid = Paid(before, Gold());
        // Both signs are needed: the level or lock count went up and gold was paid. Otherwise the
        // next pass could pick the same item again, up to the purchase limit.
        if (!done || paid <= 0) {
            Eng::Log::Warning("kav-sim: a purchase in the menu changed nothing; the menu player stops buying");
            return;
        }
        m_Visit.GoldSpent += paid;
        // The conditional yields the counter itself, so the increment lands on exactly one of the
        // two.
        ++(lockCategory >= 0 ? m_Visit.LocksBought : m_Visit.UpgradesBought);
    }
}

// Buys one level, through the panel's row if there is one and on the data otherwise. The return
// value tells whether the level really rose.
bool MenuPlayer::BuyStat(Eng::Engine& engine, e_TowerStats id)
{
    TowerStats& stats = PersistantData::GetTowerStats();
    AdvancedStatTower* stat = stats.GetUpgradableStat(id);
    if (!stat)
        return false;
    const int32_t level = stat->Level();
    Gameplay::GUI::GUIUpgradesView* panel = MenuPanel(engine);
    // Once a row is found its result is final: a press without effect returns false and does not
    // fall through to the direct purchase.
    if (Gameplay::GUI::GUIStatUpgrade* cell = panel ? FindRow(panel->GetTransform(), *stat) : nullptr) {
        cell->OnUpgradeButton();
        m_Visit.PanelPurchases += stat->Level() > level ? 1 : 0;
        return stat->Level() > level;
    }
    // The direct route has no button to refuse the purchase, so affordability and the maximum
    // level are checked here.
    if (!stats.CanUpgradeStat(stat->GetPrice(e_PriceType::Gold)) || stat->IsMaxed())
        return false;
    stats.UpgradeStat(*stat, e_PriceType::Gold);
    return stat->Level() > level;
}

// Buys the next lock of a category. Locks are bought in list order, so the count of bought ones is
// both the index of the next and the measure of success.
bool MenuPlayer::BuyLock(Eng::Engine& engine, int32_t category)
{
    TowerStats& stats = PersistantData::GetTowerStats();
    const auto index = static_cast<std::size_t>(category);
    const int32_t count = BoughtLocks(stats, index);
    const std::vector<UpgradeLock>& locks = Locks(stats, index);
    if (count < 0 || static_cast<std::size_t>(count) >= locks.size())
        return false;
    Gameplay::GUI::GUIUpgradesView* panel = MenuPanel(engine);
    // The path has to match the object names in the panel: category 0 looks for
    // "Pages/Offensive/List/Lock". If nothing is found there, the lock is opened on the data
    // below.
    const Eng::Transform* widget =
        panel ? panel->GetTransform().Find(std::string("Pages/") + CATEGORY_PAGES[index] + "/List/Lock") : nullptr;
    if (auto* lock = widget ? widget->GetGameObject().GetComponent<Gameplay::GUI::GUIUpgradeLock>() : nullptr) {
        lock->OnUnlockButton();
        m_Visit.PanelPurchases += BoughtLocks(stats, index) > count ? 1 : 0;
        return BoughtLocks(stats, index) > count;
    }
    // The cast relies on the category index having the same order as e_LockType.
    locks[static_cast<std::size_t>(count)].UnlockUpgrade(static_cast<UpgradeLock::e_LockType>(category));
    return BoughtLocks(stats, index) > count;
}

// Requires the setting, the unlock, a starting chapter beyond the first and at least one whole
// charge.
bool MenuPlayer::WantsSuperSpeed() const
{
    const auto& superSpeed = PersistantData::GetProgressionSettings().SuperSpeedSettings;
    return m_Settings.SuperSpeed && superSpeed.IsUnlocked() && superSpeed.StartingChapter() > 0 &&
           PersistantData::GetPlayerData().SuperSpeed.Value >= 1.0f;
}

void MenuPlayer::UseSuperSpeed()
{
    Metagame::GUI::GUIMenuManager* menu = Metagame::GUI::GUIMenuManager::Instance;
    if (Metagame::GUISuperSpeedPopup* popup = Metagame::GUI::GUIMenuManager::SuperSpeedPopup; menu && popup) {
        // The play-with-super-speed button opens the offer; Use takes a charge and loads the run.
        menu->OnSuperSuperPlayButton();
        popup->OnUseSuperSpeedButton();
        return;
    }
    // A menu without the offer's popup: the same operations.
    PersistantData::GetPlayerData().AddSuperSpeed(-1, Metagame::e_GAItemType::Gameplay,
                                                  Metagame::GUISuperSpeedPopup::USE_ITEM_ID);
    // Has to come before the scene is loaded, so that the run starts with super speed already
    // activated.
    PersistantData::GetProgressionSettings().SuperSpeedSettings.ActivateSuperSpeedUsage();
    if (Metagame::MetagameManager* manager = Metagame::MetagameManager::Instance)
        manager->LoadGameplayScene();
}

// Called until the menu is gone. The first call that finds the menu ready and Ready() true
// requests the run; later ones just deal with the super speed offer. Returns true once a run has
// been requested.
bool MenuPlayer::StartRun(Eng::Engine& engine)
{
    // After the request the menu may already be closing, so the answer comes from the flag and no
    // widget is touched.
    if (!MenuReady(engine))
        return m_Visit.RunRequested;
    if (!m_Visit.RunRequested) {
        if (!Ready())
            return false;
        // Set before the press, so that later calls do not start a second run or spend another
        // charge.
        m_Visit.RunRequested = true;
        if (WantsSuperSpeed()) {
            m_Visit.SuperSpeedUsed = true;
            UseSuperSpeed();
        } else if (Metagame::GUI::GUIMenuManager* menu = Metagame::GUI::GUIMenuManager::Instance) {
            menu->OnPlayButton();
        } else if (Metagame::MetagameManager* manager = Metagame::MetagameManager::Instance) {
            manager->LoadGameplayScene();
        }
    }
    // Play opens the offer once per process while super speed is unlocked. The player did not want
    // it (no charge, or the first chapter): closing it presses Play again, for a normal run.
    if (Metagame::GUISuperSpeedPopup* popup = Metagame::GUI::GUIMenuManager::SuperSpeedPopup;
        popup && popup->PlayButtonOnClose() && popup->PopupVisible())
        popup->OnCloseButton();
    return true;
}

} // namespace Kav::App::Sim
