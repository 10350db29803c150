#pragma once
// The saved currencies section: the five balances. Lives in its PlayerCloudData slot; every change
// is written through to the preference store at once and marks the section for the next cloud push.
// Main thread only.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string_view>

namespace Kav::Metagame {

class CurrenciesData {
public:
    enum class e_CurrencyType : int32_t { Gold = 0, Gems = 1, SmallKeys = 2, BigKeys = 3, SuperSpeeds = 4 };

    static constexpr std::string_view GOLD_KEY = "Gold_1";
    static constexpr std::string_view GEMS_KEY = "Gems_1";
    static constexpr std::string_view SMALL_KEYS_KEY = "SmallKeys_1";
    static constexpr std::string_view BIG_KEYS_KEY = "BigKeys_1";
    static constexpr std::string_view SUPER_SPEED_KEY = "SuperSpeed_1";

    bool HasChanged = false;
    int32_t Gold = 0;
    int32_t Gems = 0;
    int32_t SmallKeys = 0; // shown as silver keys
    int32_t BigKeys = 0;   // shown as golden keys
    int32_t SuperSpeeds = 0;

    // A freshly created section (all balances 0), used when the cloud holds no valid copy.
    static std::unique_ptr<CurrenciesData> CreateFresh();

    void InitializeCurrenciesData();
    void SaveAll();

    // Sets the balance of that currency; an unknown currency value is ignored with a warning.
    void SaveCurrency(e_CurrencyType currency, int32_t newAmount);
    // The balance of that currency; 0 for an unknown value.
    int32_t GetCurrency(e_CurrencyType currency) const;

    // The cloud form: {Gold, Gems, SmallKeys, BigKeys, SuperSpeeds}.
    nlohmann::ordered_json ToCloudJson() const;
    // A new section read from a cloud copy; absent members keep the fresh values. nullptr, with an
    // error logged, when the copy does not fit (not an object, wrong kinds, out-of-range numbers).
    static std::unique_ptr<CurrenciesData> FromCloudJson(const nlohmann::ordered_json& json);
};

} // namespace Kav::Metagame
