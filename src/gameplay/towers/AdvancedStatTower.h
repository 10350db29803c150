#pragma once
// An upgradable tower stat with its two prices: the in-run exp price and the permanent gold price,
// each computed from the stat set's shared price curve scaled by this stat's PriceMultiplier.

#include "core/stats/AdvancedStat.h"
#include "gameplay/towers/e_PriceType.h"

#include <cstdint>

namespace Eng {
class ContentReader;
}

namespace Kav::Metagame::Towers {

class TowerStats;

class AdvancedStatTower : public Core::Stats::AdvancedStat {
public:
    // Scales the growth of the shared price curve for this stat.
    float PriceMultiplier = 1.0f;

    // Computes the price of priceType at level from the matching shared curve of owner and stores
    // it with its level. Any other price type changes nothing.
    void CalculatePrice(e_PriceType priceType, int32_t level, const TowerStats& owner);
    // 0 for price types other than Exp and Gold.
    float GetPrice(e_PriceType priceType) const;
    int32_t GetPriceLevel(e_PriceType priceType) const;

private:
    float m_ExpPrice = 0.0f;
    float m_GoldPrice = 0.0f;
    int32_t m_ExpPriceLevel = 0;
    int32_t m_GoldPriceLevel = 0;
};

// The stat's curve fields plus "PriceMultiplier" (optional, greater than 0).
void Read(Eng::ContentReader& reader, AdvancedStatTower& stat);

} // namespace Kav::Metagame::Towers
