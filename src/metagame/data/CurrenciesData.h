#pragma once
// Minimal collaborator, completed by the currencies issue: the saved currencies section, gold only.
// Lives in its PlayerCloudData slot; every change is written through to the preference store at once.

#include <cstdint>
#include <string_view>

namespace Kav::Metagame {

class CurrenciesData {
public:
    enum class e_CurrencyType : int32_t { Gold = 0, Gems = 1, SmallKeys = 2, BigKeys = 3, SuperSpeeds = 4 };

    static constexpr std::string_view GOLD_KEY = "Gold_1";

    bool HasChanged = false;
    int32_t Gold = 0;

    void InitializeCurrenciesData();
    void SaveAll();
    // Only gold is kept by this section for now; other currencies are ignored with a warning.
    void SaveCurrency(e_CurrencyType currency, int32_t newAmount);
};

} // namespace Kav::Metagame
