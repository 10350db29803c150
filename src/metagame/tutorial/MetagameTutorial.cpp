/*
 * Leads the player through the menu in a chain of steps: the damage upgrade, the quest, the chest,
 * a card and the free blessing. Each handler names its successor with SetStepCallback and then
 * requests the next step with ShowNextTutorialAfterTime; where a reward must be collected, a click
 * listener on the reward popup's button carries the chain on instead. At the start, saved progress
 * decides where the chain is entered, so an interrupted tutorial resumes. The chain ends in
 * FinishMetagameTutorial, which gives the menu back and saves the phase.
 */
#include "metagame/tutorial/MetagameTutorial.h"

#include "cards/BoostersSettings.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/analytics/AnalyticsManager.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/quests/Quest.h"
#include "metagame/quests/QuestSettings.h"
#include "metagame/state/PersistantData.h"
#include "metagame/state/StartUpTrace.h"
#include "cards/Card.h"
#include "cards/CardSettings.h"
#include "ui/cards/GUICard.h"
#include "ui/cards/GUICardView.h"
#include "ui/menu/GUIMenuManager.h"
#include "ui/quests/GUIQuestsPopup.h"
#include "ui/rewards/GUIRewardPopup.h"
#include "ui/tutorial/GUITutorialAperture.h"

namespace Kav::Metagame::Tutorial {

namespace {

using Kav::Analytics::AnalyticsManager;
using Quests::e_QuestState;

// Analytics step numbers.
constexpr int32_t STEP_MENU_LOADED = 5;
// A resumed tutorial enters further down the chain and does not send the numbers that lie before
// its entry point again.
constexpr int32_t STEP_DAMAGE_UPGRADED = 6;
constexpr int32_t STEP_QUEST_COLLECTED = 7;
constexpr int32_t STEP_CHEST_COLLECTED = 8;
constexpr int32_t STEP_CARD_INFO = 9;
constexpr int32_t STEP_CARD_EQUIPPED = 10;

constexpr float RESUME_DELAY_SECONDS = 1.2f;
constexpr float FIRST_STEP_DELAY_SECONDS = 1.5f;
constexpr float STEP_DELAY_SECONDS = 0.3f;
// Counted from the same moment as the last step's own delay of 0.3 seconds, which leaves that step
// roughly two seconds on screen.
constexpr float FINISH_DELAY_SECONDS = 2.3f;

// Reaches CardControl as a plain integer; there, a value other than the first two selects the
// equip button.
enum e_CardControl : int32_t { CARD_BUTTON = 0, CARD_INFO_BUTTON = 1, CARD_EQUIP_BUTTON = 2 };

GUI::GUIMenuManager* Menu() { return GUI::GUIMenuManager::Instance; }

// Tests Instance first because the getter asserts on it. InitializeMetagameTutorial treats a null
// result like a completed quest.
Quests::Quest* TutorialQuest()
{
    return PersistantData::Instance ? PersistantData::GetQuestSettings().TutorialQuest : nullptr;
}

} // namespace

// firstCard is the identifier of the card that EnsureTutorialCard gives to a player who owns none.
MetagameTutorial::MetagameTutorial(const Core::Tutorial::TutorialSteps* steps,
                                   const Core::Tutorial::TutorialApertureLayout* layout, std::string firstCard)
    : m_FirstCard(std::move(firstCard))
{
    SetTutorialContent(steps, layout);
}

// Chooses the entry point by testing the stages in chain order; the first unfinished one wins. A
// claimable quest leads to the upgrade or the quest. With the quest completed, a key in hand leads
// to the store, an unequipped card to the cards, and an inactive booster to the blessing. For
// example, no key, an equipped card and no active booster enters at OnSecondPlayTab.
void MetagameTutorial::InitializeMetagameTutorial()
{
    StartUpTrace::Record("MetagameTutorial.InitializeMetagameTutorial");
    m_Started = true;
    // Kept as a member so that StopWatchingCollect removes the very delegate that
    // WatchCollectButton added.
    m_CollectListener = Eng::Delegate<>(this, &MetagameTutorial::OnCollectButton);
    GUI::GUIMenuManager* menu = Menu();
    InitializeTutorialSequece(menu ? &menu->GetTransform() : nullptr, true);
    if (menu)
        if (Eng::Button* skip = menu->GetWidgets().SkipMetagameTutorialButton.Get())
            KeepAboveAperture(&skip->GetTransform());

    // With no steps there is nothing to show. Unless FinishesAtOnceWithoutSteps is set, the
    // tutorial then stays started until something else finishes it.
    if (m_Targets.empty()) {
        if (FinishesAtOnceWithoutSteps)
            FinishMetagameTutorial();
        return;
    }
    Quests::Quest* quest = TutorialQuest();
    // A missing quest counts as completed, which passes over the upgrade and quest steps instead
    // of waiting for a claim that cannot happen.
    const e_QuestState state = quest ? quest->QuestState : e_QuestState::Completed;
    if (state == e_QuestState::Available) {
        // Nothing to lead to: the menu is handed over rather than left without Play.
        Eng::Log::Warning("Menu tutorial: the tutorial quest is not claimable; the tutorial ends");
        FinishMetagameTutorial();
        return;
    }
    if (state == e_QuestState::Claimable) {
        const auto* damage = PersistantData::GetTowerStats().GetUpgradableStat(Towers::e_TowerStats::Damage);
        // Level 1, or a stat that is not found, means the upgrade still lies ahead; from level 2
        // on the tutorial resumes at the quest.
        if (!damage || damage->Level() <= 1) {
            SetStepCallback([this] { OnUpgradesTab(); });
            ShowNextTutorialAfterTime(FIRST_STEP_DELAY_SECONDS);
            PlayerData& player = PersistantData::GetPlayerData();
            // The gift is the full amount, not the shortfall, and goes only to a player who cannot
            // already pay it. Whoever still holds the gold after a restart gets no second gift.
            if (!player.HasEnoughGold(TUTORIAL_GOLD)) {
                player.AddGold(TUTORIAL_GOLD, e_GAItemType::Upgrades, "Tutorial");
                m_GoldGiven += TUTORIAL_GOLD;
            }
            AnalyticsManager::TutorialEvent(STEP_MENU_LOADED);
        } else {
            SetTutorialState(QUESTS_STEP);
            StartSequence(ContinueAfter(RESUME_DELAY_SECONDS, &MetagameTutorial::OnPlayTab), "MetagameTutorial.Resume");
        }
        return;
    }
    // Completed.
    if (menu)
        menu->ShowQuestButton();
    ActivateSingleButton(CollectButton(), true);
    // A fraction of a key is enough to enter here, but OnStoreTab asks for a whole one: with 0.5
    // the store step is shown and the chest step after it is skipped.
    if (PersistantData::GetPlayerData().SmallKeys.Value > 0.0f) {
        SetTutorialState(STORE_STEP);
        StartSequence(ContinueAfter(RESUME_DELAY_SECONDS, &MetagameTutorial::OnQuestsClosed), "MetagameTutorial.Resume");
        return;
    }
    // Runs before the equipped test so that the test has a card to look at; without one it would
    // report false.
    EnsureTutorialCard();
    if (!TutorialCardEquipped()) {
        SetTutorialState(CARDS_STEP);
        SetStepCallback([this] { OnCardsTab(); });
        ShowNextTutorialAfterTime(RESUME_DELAY_SECONDS);
        return;
    }
    const Towers::BlessingData& blessing = PersistantData::GetBoosterSettings().ExpBlessing;
    if (!blessing.Booster.IsActive()) {
        SetTutorialState(SECOND_PLAY_STEP - 1);
        StartSequence(ContinueAfter(RESUME_DELAY_SECONDS, &MetagameTutorial::OnSecondPlayTab),
                      "MetagameTutorial.Resume");
    } else {
        SetTutorialState(LAST_STEP - 1);
        StartSequence(ContinueAfter(RESUME_DELAY_SECONDS, &MetagameTutorial::OnBlessingsClosed),
                      "MetagameTutorial.Resume");
    }
}

// Lets the resume paths enter the chain at a handler: after the wait it calls that handler as if
// the step before it had just been completed.
Eng::Sequence MetagameTutorial::ContinueAfter(float delay, void (MetagameTutorial::*step)())
{
    co_await Eng::Wait(delay);
    (this->*step)();
}

// --- The upgrade -----------------------------------------------------------------------------------

void MetagameTutorial::OnUpgradesTab()
{
    // The successor is set before the step is requested, an order the other handlers keep too, so
    // the step cannot complete while the previous callback is still in place.
    SetStepCallback([this] { OnDamageUpgrade(); });
    ShowNextTutorialAfterTime(STEP_DELAY_SECONDS);
}

void MetagameTutorial::OnDamageUpgrade()
{
    // An info step, then the play tab.
    SetStepCallback([this] { OnPlayTab(); });
    // Both steps are requested here because an info step waits for no press that could ask for the
    // next one. The longer second delay leaves time to read it.
    ShowNextTutorialAfterTime(0.5f);
    ShowNextTutorialAfterTime(4.0f);
    AnalyticsManager::TutorialEvent(STEP_DAMAGE_UPGRADED);
}

// --- The quest ---------------------------------------------------------------------------------------

void MetagameTutorial::OnPlayTab()
{
    // The button has to be visible before the step below points at it.
    if (GUI::GUIMenuManager* menu = Menu())
        menu->ShowQuestButton();
    SetStepCallback([this] { OnQuestsButton(); });
    ShowNextTutorialAfterTime(STEP_DELAY_SECONDS);
}

// Looks for the claim button in the row bound to the tutorial quest, whatever its place among the
// daily rows. If the popup, the row or the button is missing, the reward is paid directly and the
// chain goes on at the store.
void MetagameTutorial::OnQuestsButton()
{
    Eng::Button* claim = nullptr;
    // The first test keeps a row without a quest from matching when the tutorial quest is null as
    // well.
    if (GUI::GUIQuestsPopup* popup = GUI::GUIMenuManager::QuestsPopup)
        for (const GUI::GUIQuest& row : popup->DailyRows())
            if (row.BoundQuest() && row.BoundQuest() == TutorialQuest())
                claim = row.GetWidgets().ClaimButton.Get();
    if (!claim) {
        // No quests screen to claim in: the quest's reward is paid as the skip would pay it.
        if (Quests::Quest* quest = TutorialQuest(); quest && quest->QuestState != e_QuestState::Completed)
            quest->ClaimQuestReward();
        Eng::Log::Warning("Menu tutorial: no claim button for the tutorial quest; its steps are skipped");
        SetTutorialState(STORE_STEP);
        OnQuestsClosed();
        return;
    }
    ActivateSingleButton(claim, false);
    SetTargetForNextTutorial(&claim->GetTransform());
    // Pressing claim must not advance the chain by itself; the click on the popup's collect button
    // does, through the watch set below.
    SetStepCallback({});
    ShowNextTutorialAfterTime(STEP_DELAY_SECONDS);
    WatchCollectButton(&MetagameTutorial::OnQuestRewardCollected);
}

void MetagameTutorial::OnQuestRewardCollected()
{
    // The same popup button serves the chest and the blessing later, so a listener left on it
    // would run this handler again for their rewards.
    StopWatchingCollect();
    SetStepCallback([this] { OnQuestsClosed(); });
    ShowNextTutorialAfterTime(STEP_DELAY_SECONDS);
    AnalyticsManager::TutorialEvent(STEP_QUEST_COLLECTED);
}

// --- The chest ---------------------------------------------------------------------------------------

void MetagameTutorial::OnQuestsClosed()
{
    SetStepCallback([this] { OnStoreTab(); });
    ShowNextTutorialAfterTime(STEP_DELAY_SECONDS);
}

// Prepares two ways out of the chest step. With a key, the click on the collect button leads on;
// without one, the null target makes the step count as skipped, and OnChestOpened moves on by
// itself.
void MetagameTutorial::OnStoreTab()
{
    SetStepCallback([this] { OnChestOpened(); });
    // The chest step shows how a key opens a chest; without a key it is skipped.
    if (PersistantData::GetPlayerData().SmallKeys.Value < 1.0f)
        SetTargetForNextTutorial(nullptr);
    else
        WatchCollectButton(&MetagameTutorial::OnChestRewardCollected);
    ShowNextTutorialAfterTime(STEP_DELAY_SECONDS);
}

void MetagameTutorial::OnChestOpened()
{
    // Without a chest to open there is no reward to collect.
    if (LastStepSkipped())
        OnChestRewardCollected();
}

void MetagameTutorial::OnChestRewardCollected()
{
    // The watch stays on while the popup still has rewards to show, so a chest that gives several
    // takes more than one click before the chain continues.
    if (const GUI::GUIRewardPopup* rewards = GUI::GUIMenuManager::RewardPopup; rewards && rewards->HasRewards())
        return;
    StopWatchingCollect();
    SetStepCallback([this] { OnCardsTab(); });
    ShowNextTutorialAfterTime(STEP_DELAY_SECONDS);
    ShowNextTutorialAfterTime(4.0f);
    AnalyticsManager::TutorialEvent(STEP_CHEST_COLLECTED);
}

// --- The card ----------------------------------------------------------------------------------------

void MetagameTutorial::OnCardsTab()
{
    // The card has to be owned before CardControl looks for its widget, because that lookup starts
    // from the first unlocked card.
    EnsureTutorialCard();
    SwitchOffCardGrid();
    SetTargetForNextTutorial(CardControl(CARD_BUTTON));
    SetStepCallback([this] { OnCardPressed(); });
    ShowNextTutorialAfterTime(STEP_DELAY_SECONDS);
}

void MetagameTutorial::OnCardPressed()
{
    SetTargetForNextTutorial(CardControl(CARD_INFO_BUTTON));
    SetStepCallback([this] { OnCardInfo(); });
    ShowNextTutorialAfterTime(STEP_DELAY_SECONDS);
}

void MetagameTutorial::OnCardInfo()
{
    // An info step, then the info's close button.
    SetStepCallback([this] { OnCardInfoClosed(); });
    ShowNextTutorialAfterTime(0.7f);
    ShowNextTutorialAfterTime(7.0f);
    AnalyticsManager::TutorialEvent(STEP_CARD_INFO);
}

void MetagameTutorial::OnCardInfoClosed()
{
    SetTargetForNextTutorial(CardControl(CARD_EQUIP_BUTTON));
    SetStepCallback([this] { OnCardEquipped(); });
    ShowNextTutorialAfterTime(STEP_DELAY_SECONDS);
}

void MetagameTutorial::OnCardEquipped()
{
    SetStepCallback([this] { OnSecondPlayTab(); });
    ShowNextTutorialAfterTime(STEP_DELAY_SECONDS);
    AnalyticsManager::TutorialEvent(STEP_CARD_EQUIPPED);
}

// --- The blessing ------------------------------------------------------------------------------------

void MetagameTutorial::OnSecondPlayTab()
{
    if (GUI::GUIMenuManager* menu = Menu())
        menu->ShowBlessingsButton();
    SetStepCallback([this] { OnBlessingsButton(); });
    ShowNextTutorialAfterTime(STEP_DELAY_SECONDS);
}

void MetagameTutorial::OnBlessingsButton()
{
    SetStepCallback([this] { OnFreeBlessing(); });
    ShowNextTutorialAfterTime(STEP_DELAY_SECONDS);
}

void MetagameTutorial::OnFreeBlessing()
{
    // A skipped step opened no reward, so no collect click would come and the chain has to move on
    // from here.
    if (LastStepSkipped()) {
        OnBlessingRewardCollected();
        return;
    }
    ActivateSingleButton(CollectButton(), true);
    WatchCollectButton(&MetagameTutorial::OnBlessingRewardCollected);
}

// Takes the first collect click as the end of the reward, without the check for further rewards
// that the chest step makes.
void MetagameTutorial::OnBlessingRewardCollected()
{
    StopWatchingCollect();
    SetStepCallback([this] { OnBlessingsClosed(); });
    ShowNextTutorialAfterTime(STEP_DELAY_SECONDS);
}

void MetagameTutorial::OnBlessingsClosed()
{
    // No further press is expected: the last step is only shown, and the timer below ends the
    // tutorial.
    SetStepCallback({});
    ShowNextTutorialAfterTime(STEP_DELAY_SECONDS);
    StartSequence(FinishAfter(FINISH_DELAY_SECONDS), "MetagameTutorial.Finish");
}

Eng::Sequence MetagameTutorial::FinishAfter(float delay)
{
    co_await Eng::Wait(delay);
    FinishMetagameTutorial();
}

// Can be reached from the closing timer and from the early exits of the start; m_Finished turns a
// repeated call into nothing, so the phase is saved and the event sent once. The listener and the
// step callback go before the scene's buttons come back on, so that a press on one of them cannot
// carry the chain further.
void MetagameTutorial::FinishMetagameTutorial()
{
    if (m_Finished)
        return;
    m_Finished = true;
    StopWatchingCollect();
    SetStepCallback({});
    ActivateSceneButtons(true);
    ActivateSceneScrollRects(true);
    if (Core::Tutorial::GUITutorialAperture* aperture = Aperture())
        aperture->HideTutorialAperature();
    if (GUI::GUIMenuManager* menu = Menu()) {
        // An early finish may have passed over OnPlayTab and OnSecondPlayTab, which normally
        // reveal these two buttons.
        menu->ShowQuestButton();
        menu->ShowBlessingsButton();
        menu->ActivateButtonsAfterTutorial();
    }
    if (GameData* game = PlayerCloudData::Game())
        game->SaveTutorialPhase(TUTORIAL_PHASE_AFTER_MENU);
    AnalyticsManager::TutorialEvent(MENU_FINISHED_STEP);
}

// --- The reward popup's collect button ---------------------------------------------------------------

Eng::Button* MetagameTutorial::CollectButton() const
{
    const GUI::GUIRewardPopup* rewards = GUI::GUIMenuManager::RewardPopup;
    return rewards ? rewards->GetWidgets().ContinueButton.Get() : nullptr;
}

// Keeps one watch at a time by dropping the previous one first, so a click reaches a single
// handler.
void MetagameTutorial::WatchCollectButton(void (MetagameTutorial::*onCollect)())
{
    StopWatchingCollect();
    m_OnCollect = onCollect;
    // Remembered so that the listener is later removed from this same button, even if RewardPopup
    // has changed by then.
    m_CollectRewardButton = CollectButton();
    if (Eng::Button* collect = m_CollectRewardButton.Get()) {
        ActivateSingleButton(collect, true);
        collect->OnClick().Add(m_CollectListener);
    }
}

// May be called with nothing watched: the reference is then null and the fields are just cleared
// again.
void MetagameTutorial::StopWatchingCollect()
{
    if (Eng::Button* collect = m_CollectRewardButton.Get())
        collect->OnClick().Remove(m_CollectListener);
    m_CollectRewardButton = nullptr;
    m_OnCollect = nullptr;
}

void MetagameTutorial::OnCollectButton()
{
    // Works on a copy because the handler may call StopWatchingCollect, which clears the member
    // during the call.
    if (auto onCollect = m_OnCollect)
        (this->*onCollect)();
}

// --- The tutorial card -------------------------------------------------------------------------------

namespace {

// The first card the player owns.
Cards::Card* TutorialCard()
{
    // The order of the collection decides, so a player who already owns another card is taught
    // with that one and not with m_FirstCard. The search is repeated at each use and nothing is
    // cached.
    for (const auto& card : PersistantData::GetCardSettings().AllCards)
        if (card->IsUnlocked())
            return card.get();
    return nullptr;
}

GUI::Cards::GUICard* TutorialCardWidget()
{
    GUI::GUIMenuManager* menu = Menu();
    GUI::Cards::GUICardView* view = menu ? menu->CardView() : nullptr;
    Cards::Card* card = TutorialCard();
    return view && card ? view->FindCard(*card) : nullptr;
}

} // namespace

// Gives null when the card, the view or the button is missing, the same value OnStoreTab passes on
// to have a step skipped.
Eng::Transform* MetagameTutorial::CardControl(int32_t which) const
{
    GUI::Cards::GUICard* widget = TutorialCardWidget();
    if (!widget)
        return nullptr;
    Eng::Button* button = which == CARD_BUTTON        ? widget->GetButton()
                          : which == CARD_INFO_BUTTON ? widget->GetInfoButton()
                                                      : widget->GetEquipButton();
    return button ? &button->GetTransform() : nullptr;
}

// Does nothing for a player who owns a card, so both the resume path and OnCardsTab can call it.
// An identifier that is not in the collection only logs a warning, and the lookups that follow
// find no card.
void MetagameTutorial::EnsureTutorialCard()
{
    if (TutorialCard())
        return;
    Cards::CardSettings& cards = PersistantData::GetCardSettings();
    if (Cards::Card* first = cards.FindCard(m_FirstCard)) {
        first->AddCardLevel(1);
        return;
    }
    Eng::Log::Warning("Menu tutorial: the first card " + m_FirstCard + " is not in the collection");
}

bool MetagameTutorial::TutorialCardEquipped() const
{
    const Cards::Card* card = TutorialCard();
    return card && card->IsEquipped();
}

// Covers the tutorial card's own button too, so OnCardsTab sets that button as its target only
// after this call. Cards without a widget in the view are passed over.
void MetagameTutorial::SwitchOffCardGrid()
{
    GUI::GUIMenuManager* menu = Menu();
    GUI::Cards::GUICardView* view = menu ? menu->CardView() : nullptr;
    if (!view)
        return;
    for (const auto& card : PersistantData::GetCardSettings().AllCards)
        if (GUI::Cards::GUICard* widget = view->FindCard(*card))
            ActivateSingleButton(widget->GetButton(), false);
}

void MetagameTutorial::OnDestroy()
{
    // The popup's button may outlive this object, and a click would then call into a destroyed
    // tutorial.
    StopWatchingCollect();
    TutorialSequence::OnDestroy();
}

} // namespace Kav::Metagame::Tutorial
