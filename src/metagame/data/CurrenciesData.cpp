/*
 * Holds five int32 balances and moves them between memory, the preference store and the cloud JSON
 * form. SlotOf ties a currency value to its member and store key, and both SaveCurrency and
 * GetCurrency go through it. Loading, SaveAll and the two JSON methods name the balances
 * themselves, so a new currency needs a line in each of them as well. HasChanged is set by
 * SaveCurrency; loading and SaveAll leave it alone.
 */
#include "metagame/data/CurrenciesData.h"

#include "engine/Log.h"
#include "metagame/data/CloudJsonReader.h"
#include "metagame/data/SaveSystem.h"

#include <string>

namespace Kav::Metagame {

namespace {

// Pairs a pointer to a balance member with its store key; a null Field means that no currency
// matched.
struct CurrencySlot {
    int32_t CurrenciesData::*Field = nullptr;
    std::string_view Key;
};

// The balance field and key of a currency; no field for an unknown value.
CurrencySlot SlotOf(CurrenciesData::e_CurrencyType currency)
{
    using e_CurrencyType = CurrenciesData::e_CurrencyType;
    switch (currency) {
    case e_CurrencyType::Gold: return {&CurrenciesData::Gold, CurrenciesData::GOLD_KEY};
    case e_CurrencyType::Gems: return {&CurrenciesData::Gems, CurrenciesData::GEMS_KEY};
    case e_CurrencyType::SmallKeys: return {&CurrenciesData::SmallKeys, CurrenciesData::SMALL_KEYS_KEY};
    case e_CurrencyType::BigKeys: return {&CurrenciesData::BigKeys, CurrenciesData::BIG_KEYS_KEY};
    case e_CurrencyType::SuperSpeeds: return {&CurrenciesData::SuperSpeeds, CurrenciesData::SUPER_SPEED_KEY};
    }
    // Reachable, because an enum class variable can hold any int32_t, such as 7 after a cast. Both
    // callers test for the null Field before using it.
    return {};
}

} // namespace

std::unique_ptr<CurrenciesData> CurrenciesData::CreateFresh() { return std::make_unique<CurrenciesData>(); }

void CurrenciesData::InitializeCurrenciesData()
{
    Gold = SaveSystem::LoadDataPPInt(GOLD_KEY, 0);
    Gems = SaveSystem::LoadDataPPInt(GEMS_KEY, 0);
    SmallKeys = SaveSystem::LoadDataPPInt(SMALL_KEYS_KEY, 0);
    BigKeys = SaveSystem::LoadDataPPInt(BIG_KEYS_KEY, 0);
    SuperSpeeds = SaveSystem::LoadDataPPInt(SUPER_SPEED_KEY, 0);
}

void CurrenciesData::SaveAll()
{
    SaveSystem::SaveDataPP(GOLD_KEY, Gold);
    SaveSystem::SaveDataPP(GEMS_KEY, Gems);
    SaveSystem::SaveDataPP(SMALL_KEYS_KEY, SmallKeys);
    SaveSystem::SaveDataPP(BIG_KEYS_KEY, BigKeys);
    SaveSystem::SaveDataPP(SUPER_SPEED_KEY, SuperSpeeds);
}

void CurrenciesData::SaveCurrency(e_CurrencyType currency, int32_t newAmount)
{
    const CurrencySlot slot = SlotOf(currency);
    if (!slot.Field) {
        Eng::Log::Warning("Unknown currency " + std::to_string(static_cast<int32_t>(currency)) + " not saved");
        return;
    }
    // The amount replaces the balance and is not added to it: to grant 20 on top of 50, the caller
    // passes 70.
    this->*slot.Field = newAmount;
    SaveSystem::SaveDataPP(slot.Key, newAmount);
    HasChanged = true;
}

int32_t CurrenciesData::GetCurrency(e_CurrencyType currency) const
{
    const CurrencySlot slot = SlotOf(currency);
    return slot.Field ? this->*slot.Field : 0;
}

nlohmann::ordered_json CurrenciesData::ToCloudJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["Gold"] = Gold;
    json["Gems"] = Gems;
    json["SmallKeys"] = SmallKeys;
    json["BigKeys"] = BigKeys;
    json["SuperSpeeds"] = SuperSpeeds;
    return json;
}

std::unique_ptr<CurrenciesData> CurrenciesData::FromCloudJson(const nlohmann::ordered_json& json)
{
    auto section = CreateFresh();
    CloudJsonReader reader(json, "currencies");
    // No bounds are passed, so -5 is accepted, while 3000000000 does not fit int32_t and makes the
    // whole copy fail.
    reader.Int("Gold", section->Gold);
    reader.Int("Gems", section->Gems);
    reader.Int("SmallKeys", section->SmallKeys);
    reader.Int("BigKeys", section->BigKeys);
    reader.Int("SuperSpeeds", section->SuperSpeeds);
    if (!reader.Ok()) {
        Eng::Log::Error("Cloud currencies data invalid: " + reader.Error());
        return nullptr;
    }
    return section;
}

} // namespace Kav::Metagame
