/*
 * Records game events in memory and sends them to the analytics SDKs once the consent allows it.
 * Each event method first stores a record, then passes one or more sends to Dispatch, which runs,
 * drops or queues them. When the consent is applied, OnConsentApplied empties the queue, sending
 * its contents in order or discarding them. Records, queue and flags share one State, which
 * ClearRecorded resets. The records are kept whatever the consent says, so they show what was
 * raised, not what was sent.
 */
#include "metagame/analytics/AnalyticsManager.h"

#include "engine/Delegate.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "kit/analytics/AnalyticsHelper.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/data/CardsData.h"
#include "metagame/data/CurrenciesData.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/settings/SettingsManager.h"
#include "metagame/state/PersistantData.h"
#include "metagame/state/StartUpTrace.h"
#include "vendors/analytics/AnalyticsVendors.h"

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <string_view>
#include <utility>

namespace Kav::Analytics {

namespace {

using KestrovaHelper::AnalyticsHelper;
using Platform::e_GameAnalyticsProgressionStatus;
using Platform::e_GameAnalyticsResourceFlow;

// The index is the placement id, so the order must stay as it is: id 4 gives "4.Game_Over". A new
// step belongs at the end, with the array size raised.
constexpr std::array<std::string_view, 13> TUTORIAL_STEP_NAMES = {
    "0.Started",           "1.Upgrade_AttackSpeed", "2.Let_Player_Play",     "3.Time_Forward",
    "4.Game_Over",         "5.Menu_Loaded",         "6.Damage_Upgraded",     "7.Quest_Collected",
    "8.Shop_Chest_Collected", "9.Card_Info_Selected", "10.Card_Equipped",    "11.Menu_Finished",
    "12.Gameplay_Completed",
};

struct Records {
    bool Initialized = false;
    std::vector<AnalyticsManager::GameOverRecord> GameOver;
    std::vector<AnalyticsManager::ChapterOverRecord> ChapterOver;
    std::vector<AnalyticsManager::TutorialRecord> Tutorial;
    std::vector<AnalyticsManager::ResourceRecord> Resource;
    // Sends that wait for the consent, in the order raised.
    std::deque<std::function<void()>> Pending;
    // Limits the overflow warning to one for each wait; it is cleared when the consent is applied.
    bool PendingOverflowReported = false;
};

Records& State()
{
    // Built on first use, so an event raised before InitializeAnalyticsManager finds its state
    // ready.
    static Records records;
    return records;
}

void OnConsentApplied(bool active)
{
    // The queue is moved out before anything is sent, so a send that raised another event could
    // not disturb the loop below. A second call in a row finds the queue empty and sends nothing
    // twice.
    std::deque<std::function<void()>> pending = std::exchange(State().Pending, {});
    State().PendingOverflowReported = false;
    // With the consent denied, the waiting sends are discarded with the local queue.
    if (!active)
        return;
    for (const auto& send : pending)
        send();
}

const Eng::Delegate<bool>& ConsentListener()
{
    // A single shared delegate, so that ClearRecorded removes the same listener that was added.
    static const Eng::Delegate<bool> listener(&OnConsentApplied);
    return listener;
}

// Sends now when analytics are allowed, drops while they are denied, and waits while the consent
// is not yet known.
void Dispatch(std::function<void()> send)
{
    // Once the consent is applied nothing is queued: the send runs now or is lost for good.
    if (AnalyticsHelper::IsConsentApplied()) {
        if (AnalyticsHelper::IsActive())
            send();
        return;
    }
    // Added here too, because an event can come before InitializeAnalyticsManager or after
    // ClearRecorded, and without a listener the queue would never be emptied.
    AnalyticsHelper::OnConsentApplied().Add(ConsentListener());
    Records& state = State();
    state.Pending.push_back(std::move(send));
    // Checked after each push, so at most one entry has to go and the queue never stays above the
    // limit. The oldest goes first, which keeps the latest events.
    if (state.Pending.size() > AnalyticsManager::PENDING_EVENT_LIMIT) {
        state.Pending.pop_front();
        if (!state.PendingOverflowReported) {
            state.PendingOverflowReported = true;
            Eng::Log::Warning("Analytics: the consent is still not applied; the oldest waiting events are dropped");
        }
    }
}

e_GameAnalyticsProgressionStatus ToSdk(e_ProgressionStatus status)
{
    switch (status) {
    case e_ProgressionStatus::Start: return e_GameAnalyticsProgressionStatus::Start;
    case e_ProgressionStatus::Complete: return e_GameAnalyticsProgressionStatus::Complete;
    case e_ProgressionStatus::Fail: return e_GameAnalyticsProgressionStatus::Fail;
    }
    return e_GameAnalyticsProgressionStatus::Start;
}

void SendProgression(e_ProgressionStatus status, std::string progression01, std::optional<std::string> progression02)
{
    // The texts are moved into the send, since it may run long after the caller has returned. The
    // SDK is fetched inside it, so a queued event goes to the instance in place when it is sent.
    Dispatch([status, progression01 = std::move(progression01), progression02 = std::move(progression02)] {
        Vendors::AnalyticsVendors::GameAnalytics()->AddProgressionEvent(ToSdk(status), progression01, progression02);
    });
}

void SendDesign(std::string eventId, std::optional<float> value)
{
    Dispatch([eventId = std::move(eventId), value] {
        const auto sdk = Vendors::AnalyticsVendors::GameAnalytics();
        // A missing value and a value of 0 are different events, so the choice is made on the
        // optional and not on the number.
        if (value)
            sdk->AddDesignEvent(eventId, *value);
        else
            sdk->AddDesignEvent(eventId);
    });
}

void SendCustom(std::string eventName, Platform::AnalyticsParameters parameters)
{
    Dispatch([eventName = std::move(eventName), parameters = std::move(parameters)] {
        Vendors::AnalyticsVendors::EngineAnalytics()->CustomEvent(eventName, parameters);
    });
}

// The balances as the counters show them; the saved section when there is no registry.
float CurrentBalance(bool gold)
{
    // The registry is asked first, as its counters may differ from the saved section. With neither
    // of them loaded the balance is reported as 0.
    if (Metagame::PersistantData::Instance) {
        const Metagame::PlayerData& player = Metagame::PersistantData::GetPlayerData();
        return gold ? player.Gold.Value : player.Gems.Value;
    }
    if (const Metagame::CurrenciesData* currencies = Metagame::PlayerCloudData::Currencies())
        return static_cast<float>(gold ? currencies->Gold : currencies->Gems);
    return 0.0f;
}

// The card collection's count of unlocked cards and owned equip slots, read from the saved cards
// section: a card is unlocked once its level is above 0.
int32_t UnlockedCards()
{
    const Metagame::CardsData* cards = Metagame::PlayerCloudData::Cards();
    if (!cards)
        return 0;
    // Cards at levels 0, 1 and 3 count as 2.
    return static_cast<int32_t>(std::count_if(cards->OwnedCards.begin(), cards->OwnedCards.end(),
                                              [](const Metagame::CardsData::Card& card) { return card.Level > 0; }));
}

int32_t OwnedCardEquipSlots()
{
    const Metagame::CardsData* cards = Metagame::PlayerCloudData::Cards();
    return cards ? cards->OwnedEquipSlots : 0;
}

int32_t GamesPlayed()
{
    const Metagame::GameData* game = Metagame::PlayerCloudData::Game();
    return game ? game->GamesPlayed : 0;
}

} // namespace

void AnalyticsManager::InitializeAnalyticsManager()
{
    Kav::Metagame::StartUpTrace::Record("AnalyticsManager.InitializeAnalyticsManager");
    const KestrovaHelper::AnalyticsSettings& settings = AnalyticsHelper::Settings();
    Vendors::AnalyticsVendors::GameAnalytics()->Initialise(settings.GameKey, settings.SecretKey);
    AnalyticsHelper::OnConsentApplied().Add(ConsentListener());
    // Only IsInitialized reads this flag; Dispatch goes by the consent alone.
    State().Initialized = true;
}

bool AnalyticsManager::IsInitialized() { return State().Initialized; }

std::string AnalyticsManager::TutorialStepName(int32_t placementId)
{
    // Both ends are checked before the cast, because -1 as a size_t would be a huge index. Ids
    // below 0 or from 13 up give an empty name.
    const bool known = placementId >= 0 && placementId < static_cast<int32_t>(TUTORIAL_STEP_NAMES.size());
    return known ? std::string(TUTORIAL_STEP_NAMES[static_cast<std::size_t>(placementId)]) : std::string();
}

void AnalyticsManager::TutorialEvent(int32_t placementId)
{
    std::string stepName = TutorialStepName(placementId);
    // The record and the progression event take copies of the name; only the custom event, the
    // last user, may move it.
    State().Tutorial.push_back({placementId, stepName});
    SendProgression(e_ProgressionStatus::Start, std::string(TUTORIAL_PROGRESSION), stepName);
    SendCustom(std::string(TUTORIAL_STEP_EVENT),
               {{std::string(TUTORIAL_PHASE_PARAMETER), placementId},
                {std::string(TUTORIAL_NAME_PARAMETER), std::move(stepName)}});
}

void AnalyticsManager::GameOverEvent(int32_t gameplayTime, int32_t currentLevelReached, int32_t killedBosses,
                                     int32_t goldPerGame, bool superSpeed, bool revive)
{
    // Stored before the balances and settings are read, so the record holds just the arguments of
    // the call.
    State().GameOver.push_back({gameplayTime, currentLevelReached, killedBosses, goldPerGame, superSpeed, revive});

    // 1. The settings read the preference store, which only a running host has.
    bool sounds = false;
    bool music = false;
    bool fps60 = false;
    // Without a preference store the three settings are reported as false.
    if (Eng::Services::HasPreferences()) {
        const Metagame::SettingsManager settings;
        sounds = settings.Sounds();
        music = settings.Music();
        fps60 = settings.FPS60();
    }
    // Read once, so that the custom event and both games-played design events carry the same
    // count. The caller has to update the saved count first if this run is to be included.
    const int32_t gamesPlayed = GamesPlayed();
    // Filled now and not when sent: an event that waits for the consent still reports the balances
    // and cards as they were at the end of the run.
    Platform::AnalyticsParameters parameters = {
        {std::string(GOLD_PARAMETER), CurrentBalance(true)},
        {std::string(GEMS_PARAMETER), CurrentBalance(false)},
        {std::string(GOLD_PER_GAME_PARAMETER), goldPerGame},
        {std::string(UNLOCKED_CARDS_PARAMETER), UnlockedCards()},
        {std::string(CARD_EQUIP_SLOTS_PARAMETER), OwnedCardEquipSlots()},
        {std::string(SOUNDS_PARAMETER), sounds},
        {std::string(MUSIC_PARAMETER), music},
        {std::string(FPS60_PARAMETER), fps60},
        {std::string(LEVEL_REACHED_PARAMETER), currentLevelReached},
        {std::string(GAMES_PLAYED_PARAMETER), gamesPlayed},
        {std::string(GAMEPLAY_TIME_PARAMETER), gameplayTime},
        {std::string(KILLED_BOSSES_PARAMETER), killedBosses},
        {std::string(SUPER_SPEED_USED_PARAMETER), superSpeed},
        {std::string(REVIVE_USED_PARAMETER), revive},
    };

    // 2.
    if (gamesPlayed <= NUMBERED_GAMES_PLAYED_LIMIT)
        SendDesign(std::string(GAMES_PLAYED_DESIGN_EVENT) + ":" + std::to_string(gamesPlayed), std::nullopt);
    // 3.
    SendDesign(std::string(GAMES_PLAYED_DESIGN_EVENT), static_cast<float>(gamesPlayed));
    SendDesign(std::string(CURRENT_LEVEL_REACHED_DESIGN_EVENT), static_cast<float>(currentLevelReached));
    // 4.
    SendCustom(std::string(GAME_OVER_EVENT), std::move(parameters));
}

void AnalyticsManager::ChapterOverEvent(const std::string& chapterId, e_ProgressionStatus status)
{
    // A chapter gives one record for each status reported, so a start and its later end are
    // separate entries.
    State().ChapterOver.push_back({chapterId, status});
    SendProgression(status, chapterId, std::nullopt);
}

void AnalyticsManager::ResourceEvent(const std::string& currency, float amount, const std::string& itemType,
                                     const std::string& itemId)
{
    // The sign decides the flow: 25 is a Source, while -25 and also 0 are a Sink.
    const e_ResourceFlow flow = amount > 0.0f ? e_ResourceFlow::Source : e_ResourceFlow::Sink;
    State().Resource.push_back({flow, currency, amount, itemType, itemId});
    Dispatch([flow, currency, amount, itemType, itemId] {
        Vendors::AnalyticsVendors::GameAnalytics()->AddResourceEvent(
            flow == e_ResourceFlow::Source ? e_GameAnalyticsResourceFlow::Source : e_GameAnalyticsResourceFlow::Sink,
            currency, amount, itemType, itemId);
    });
}

// Counts sends, not event calls: while the consent is awaited and the queue has room, a
// TutorialEvent adds two and a GameOverEvent three, or four within the numbered games limit.
std::size_t AnalyticsManager::PendingEventCount() { return State().Pending.size(); }

// Returns the live list, not a copy: later events may move its elements, and ClearRecorded empties
// it, so don't keep references to single records.
const std::vector<AnalyticsManager::GameOverRecord>& AnalyticsManager::GameOverEvents() { return State().GameOver; }
const std::vector<AnalyticsManager::ChapterOverRecord>& AnalyticsManager::ChapterOverEvents()
{
    return State().ChapterOver;
}
const std::vector<AnalyticsManager::TutorialRecord>& AnalyticsManager::TutorialEvents() { return State().Tutorial; }
const std::vector<AnalyticsManager::ResourceRecord>& AnalyticsManager::ResourceEvents() { return State().Resource; }

void AnalyticsManager::ClearRecorded()
{
    AnalyticsHelper::OnConsentApplied().Remove(ConsentListener());
    // Besides the records this discards the waiting sends unsent and sets IsInitialized back to
    // false. The listener removed above returns with the next initialization or the next queued
    // event.
    State() = Records{};
}

} // namespace Kav::Analytics
