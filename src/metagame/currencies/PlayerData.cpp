/*
 * Keeps five currency counters in step with the saved balances and with analytics. InitialDataLoad
 * fills the counters from the saved section, and InitializePlayerDataCallbacks ties them to the
 * menu's texts and store badge. The Add methods update the counter first and then write the
 * resulting balance through StoreBalance, so the save follows the counter. Loading has to come
 * before that: without the section, a change lives only in the counter. AddGold also feeds the
 * quests, and AddSuperSpeed may open a popup.
 */
#include "metagame/currencies/PlayerData.h"

#include "core/systems/Rounding.h"
#include "core/systems/Saturating.h"
#include "core/systems/TimeSystem.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "metagame/analytics/AnalyticsManager.h"
#include "metagame/currencies/e_GACurrency.h"
#include "metagame/data/CurrenciesData.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/data/SaveSystem.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/quests/QuestSettings.h"
#include "metagame/state/PersistantData.h"
#include "metagame/state/StartUpTrace.h"
#include "ui/menu/GUIMenuManager.h"

#include <cmath>

namespace Kav::Metagame {

using Core::Systems::RoundHalfEven;
using e_CurrencyType = CurrenciesData::e_CurrencyType;

namespace {

// Float amounts and the balances of gold and gems pass through here; halves go to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
int32_t Rounded(float value) { return Core::Systems::RoundToInt32(value); }
// Used for the key and super speed balances, which are built from whole numbers, so cutting off
// the fraction loses nothing.
int32_t Truncated(float value) { return Core::Systems::SaturatingInt32(value); }

void ReportResource(e_GACurrency currency, float amount, e_GAItemType itemType, const std::string& itemId)
{
    Analytics::AnalyticsManager::ResourceEvent(std::string(ToString(currency)), amount,
                                               std::string(ToString(itemType)), itemId);
}

// Takes the whole balance, not the change, so the counter must already hold the new value when
// this is called.
void StoreBalance(e_CurrencyType currency, int32_t balance)
{
    if (CurrenciesData* currencies = PlayerCloudData::Currencies())
        currencies->SaveCurrency(currency, balance);
    else
        Eng::Log::Error("A currency changed before the saved currencies were loaded; the balance is not saved");
}

} // namespace

float PlayerData::CurrentTimeSpeed() { return SaveSystem::LoadDataPPFloat(CURRENT_TIME_SPEED_KEY, 0.0f); }

void PlayerData::SetCurrentTimeSpeed(float gameSpeed) { SaveSystem::SaveDataPP(CURRENT_TIME_SPEED_KEY, gameSpeed); }

void PlayerData::InitialDataLoad()
{
    StartUpTrace::Record("PlayerData.InitialDataLoad");
    if (const CurrenciesData* currencies = PlayerCloudData::Currencies()) {
        Gold.SetCurrentValue(static_cast<float>(currencies->Gold));
        Gems.SetCurrentValue(static_cast<float>(currencies->Gems));
        SmallKeys.SetCurrentValue(static_cast<float>(currencies->SmallKeys));
        BigKeys.SetCurrentValue(static_cast<float>(currencies->BigKeys));
        SuperSpeed.SetCurrentValue(static_cast<float>(currencies->SuperSpeeds));
    } else {
        Eng::Log::Error("Player data loaded before the saved currencies; every balance starts at 0");
        for (Core::Stats::SimpleStat* counter : {&Gold, &Gems, &SmallKeys, &BigKeys, &SuperSpeed})
            counter->SetCurrentValue(0.0f);
    }
    // Loading happens again at later scene starts, so this key check is what keeps the first
    // instant from being overwritten.
    if (!SaveSystem::HasKey(c_InstallDayKey))
        Core::Systems::TimeSystem::SaveCurrentTime(c_InstallDayKey);
}

void PlayerData::InitializePlayerDataCallbacks()
{
    StartUpTrace::Record("PlayerData.InitializePlayerDataCallbacks");
    if (PersistantData::GameState() != e_GameState::Menu)
        return;
    // A menu without its screen (a headless host) has nothing to show the balances on.
    GUI::GUIMenuManager* menu = GUI::GUIMenuManager::Instance;
    if (!menu)
        return;
    // Added next to the listeners others hold (the upgrade panel's on gold); the menu's own
    // delegates keep their identity, so a second call adds nothing.
    Gold.AddCallback(menu->StatusGoldListener(), false);
    Gems.AddCallback(menu->StatusGemListener(), false);
    SmallKeys.AddCallback(menu->StoreBadgeListener(), false);
    BigKeys.AddCallback(menu->StoreBadgeListener(), false);
    SuperSpeed.AddCallback(menu->StatusSuperSpeedListener(), false);
    SuperSpeed.AddCallback(menu->StoreBadgeListener(), false);
    // The figures as they stand now, as a replaced listener would have shown them.
    menu->SetStatusGoldText();
    menu->SetStatusGemText();
    menu->SetStatusSuperSpeedText();
    menu->UpdateStoreNewInfoGroup();
}

void PlayerData::ClearCallbacks()
{
    for (Core::Stats::SimpleStat* counter : {&Gold, &Gems, &SmallKeys, &BigKeys, &SuperSpeed})
        counter->SetCallback(nullptr);
}

// The amount is reported as passed, but the counter moves by the rounded amount: AddGold(-2.5)
// reports -2.5 and takes 2 gold.
void PlayerData::AddGold(float amount, e_GAItemType itemType, const std::string& itemId)
{
    ReportResource(e_GACurrency::Gold, amount, itemType, itemId);
    Gold.AddCurrentValue(static_cast<float>(Rounded(amount)));
    StoreBalance(e_CurrencyType::Gold, Rounded(Gold.Value));
    // Only spending counts for the quest. The sign is flipped before rounding, and since halves go
    // to even on both sides of zero, -2.5 takes 2 gold and triggers with 2. The registry is
    // checked first because the quest settings are reached through it.
    if (amount < 0.0f && PersistantData::Instance)
        PersistantData::GetQuestSettings().QuestTrigger(Quests::e_QuestTrigger::SpendGold, Rounded(-amount));
}

void PlayerData::AddGems(float amount, e_GAItemType itemType, const std::string& itemId)
{
    Gems.AddCurrentValue(static_cast<float>(Rounded(amount)));
    StoreBalance(e_CurrencyType::Gems, Rounded(Gems.Value));
    ReportResource(e_GACurrency::Gems, amount, itemType, itemId);
}

void PlayerData::AddSmallKey(int32_t amount, e_GAItemType itemType, const std::string& itemId)
{
    SmallKeys.AddCurrentValue(static_cast<float>(amount));
    StoreBalance(e_CurrencyType::SmallKeys, Truncated(SmallKeys.Value));
    ReportResource(e_GACurrency::SmallKeys, static_cast<float>(amount), itemType, itemId);
}

void PlayerData::AddBigKey(int32_t amount, e_GAItemType itemType, const std::string& itemId)
{
    BigKeys.AddCurrentValue(static_cast<float>(amount));
    StoreBalance(e_CurrencyType::BigKeys, Truncated(BigKeys.Value));
    ReportResource(e_GACurrency::BigKeys, static_cast<float>(amount), itemType, itemId);
}

void PlayerData::AddSuperSpeed(int32_t amount, e_GAItemType itemType, const std::string& itemId)
{
    SuperSpeed.AddCurrentValue(static_cast<float>(amount));
    StoreBalance(e_CurrencyType::SuperSpeeds, Truncated(SuperSpeed.Value));
    ReportResource(e_GACurrency::SuperSpeed, static_cast<float>(amount), itemType, itemId);
    AnnounceSuperSpeedOnce();
}

// A charge received outside the menu, or before the feature is unlocked, returns before the flag
// is written, so a later charge can still make the announcement.
void PlayerData::AnnounceSuperSpeedOnce()
{
    if (PersistantData::GameState() != e_GameState::Menu || !PersistantData::Instance)
        return;
    GameData* game = PlayerCloudData::Game();
    if (!game || game->SuperSpeedShown || !PersistantData::GetProgressionSettings().SuperSpeedSettings.IsUnlocked())
        return;
    // Saved before the popup opens, so a charge added while it is showing finds the flag set and
    // opens no second one.
    game->SaveSuperSpeedAsShown();
    if (GUI::GUIMenuManager* menu = GUI::GUIMenuManager::Instance)
        menu->ShowSuperSpeedUnlockPopup();
}

bool PlayerData::HasEnoughGold(float amount) const { return amount <= Gold.Value; }

bool PlayerData::HasEnoughGem(float amount) const { return amount <= Gems.Value; }

} // namespace Kav::Metagame
