#include "gameplay/towers/AdvancedStatTower.h"

#include "core/stats/AdvancedStatContent.h"
#include "engine/ContentReader.h"
#include "gameplay/towers/TowerStats.h"

namespace Kav::Metagame::Towers {

using Core::Stats::AdvancedStat;

void AdvancedStatTower::CalculatePrice(e_PriceType priceType, int32_t level, const TowerStats& owner)
{
    const AdvancedStat* curve = nullptr;
    switch (priceType) {
    case e_PriceType::Exp: curve = &owner.BaseExpPrice; break;
    case e_PriceType::Gold: curve = &owner.BaseGoldPrice; break;
    }
    if (!curve)
        return;
    TowerStats::PriceCalculationStat = AdvancedStat::CopyFromStat(*curve, PriceMultiplier, 1.0f);
    TowerStats::PriceCalculationStat.CalculateLeveledValue(level);
    const float price = TowerStats::PriceCalculationStat.Value();
    if (priceType == e_PriceType::Exp) {
        m_ExpPrice = price;
        m_ExpPriceLevel = level;
    } else {
        m_GoldPrice = price;
        m_GoldPriceLevel = level;
    }
}

float AdvancedStatTower::GetPrice(e_PriceType priceType) const
{
    switch (priceType) {
    case e_PriceType::Exp: return m_ExpPrice;
    case e_PriceType::Gold: return m_GoldPrice;
    }
    return 0.0f;
}

int32_t AdvancedStatTower::GetPriceLevel(e_PriceType priceType) const
{
    switch (priceType) {
    case e_PriceType::Exp: return m_ExpPriceLevel;
    case e_PriceType::Gold: return m_GoldPriceLevel;
    }
    return 0;
}

void Read(Eng::ContentReader& reader, AdvancedStatTower& stat)
{
    Core::Stats::Read(reader, static_cast<AdvancedStat&>(stat));
    reader.Optional("PriceMultiplier", stat.PriceMultiplier, Eng::Positive());
}

} // namespace Kav::Metagame::Towers
