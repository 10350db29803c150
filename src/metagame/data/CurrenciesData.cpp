#include "metagame/data/CurrenciesData.h"

#include "engine/Log.h"
#include "metagame/data/SaveSystem.h"

#include <string>

namespace Kav::Metagame {

void CurrenciesData::InitializeCurrenciesData() { Gold = SaveSystem::LoadDataPPInt(GOLD_KEY, 0); }

void CurrenciesData::SaveAll() { SaveSystem::SaveDataPP(GOLD_KEY, Gold); }

void CurrenciesData::SaveCurrency(e_CurrencyType currency, int32_t newAmount)
{
    if (currency != e_CurrencyType::Gold) {
        Eng::Log::Warning("Currency " + std::to_string(static_cast<int32_t>(currency)) + " is not saved yet");
        return;
    }
    Gold = newAmount;
    SaveSystem::SaveDataPP(GOLD_KEY, Gold);
    HasChanged = true;
}

} // namespace Kav::Metagame
