#include "metagame/currencies/PlayerData.h"

#include "core/systems/Rounding.h"
#include "engine/Log.h"
#include "metagame/analytics/AnalyticsManager.h"
#include "metagame/data/CurrenciesData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/data/SaveSystem.h"
#include "metagame/quests/QuestSettings.h"
#include "metagame/state/PersistantData.h"

namespace Kav::Metagame {

using Core::Systems::RoundHalfEven;

float PlayerData::CurrentTimeSpeed() { return SaveSystem::LoadDataPPFloat(CURRENT_TIME_SPEED_KEY, 0.0f); }

void PlayerData::SetCurrentTimeSpeed(float gameSpeed) { SaveSystem::SaveDataPP(CURRENT_TIME_SPEED_KEY, gameSpeed); }

void PlayerData::InitialDataLoad()
{
    const CurrenciesData* currencies = PlayerCloudData::Currencies();
    if (!currencies) {
        Eng::Log::Error("Player data loaded before the saved currencies; gold starts at 0");
        Gold.SetCurrentValue(0.0f);
        return;
    }
    Gold.SetCurrentValue(static_cast<float>(currencies->Gold));
}

void PlayerData::InitializePlayerDataCallbacks() {}

void PlayerData::ClearCallbacks() { Gold.SetCallback(nullptr); }

void PlayerData::AddGold(float amount, e_GAItemType itemType, const std::string& itemId)
{
    Analytics::AnalyticsManager::ResourceEvent("Gold", amount, std::string(ToString(itemType)), itemId);
    Gold.AddCurrentValue(static_cast<float>(RoundHalfEven(amount)));
    if (CurrenciesData* currencies = PlayerCloudData::Currencies())
        currencies->SaveCurrency(CurrenciesData::e_CurrencyType::Gold,
                                 static_cast<int32_t>(RoundHalfEven(Gold.Value)));
    else
        Eng::Log::Error("Gold changed before the saved currencies were loaded; the balance is not saved");
    if (amount < 0.0f && PersistantData::Instance)
        PersistantData::GetQuestSettings().QuestTrigger(Quests::e_QuestTrigger::SpendGold,
                                                         static_cast<int32_t>(RoundHalfEven(-amount)));
}

bool PlayerData::HasEnoughGold(float amount) const { return amount <= Gold.Value; }

} // namespace Kav::Metagame
