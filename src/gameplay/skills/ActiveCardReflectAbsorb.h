#pragma once
// An active card: a shield for Duration game seconds that adds ReflectAbsorb to both the tower's
// ReflectDamage and AbsorbDamage stats (one effect the card owns and lends to both), with the
// tower's bubble shown. Always accepted. Content of the card settings; used from its skill button.

#include "core/stats/effects/StatEffect.h"
#include "gameplay/skills/ActiveCard.h"

#include <memory>

namespace Kav::Metagame::Cards {

class ActiveCardReflectAbsorb : public ActiveCard {
public:
    ActiveCardReflectAbsorb(const CardRecord& record, CardSettings& settings);
    static constexpr const char* m_Unit = "%";

    Core::Stats::AdvancedStat ReflectAbsorb;

    ~ActiveCardReflectAbsorb() override;

    bool OnUseActiveCard() override;
    void OnDurationOver() override;
    void SetupStats() override;
    void SetupDescription() override;

    // The effect lent to the tower's stats while the shield is up; null before the first set-up.
    const Core::Stats::Effects::StatEffect* ReflectAbsorbStatEffect() const { return m_ReflectAbsorbStatEffect.get(); }

private:
    void RemoveFromTower();

    std::unique_ptr<Core::Stats::Effects::StatEffect> m_ReflectAbsorbStatEffect;
    float m_NextReflectAbsorb = 0.0f;
    float m_NextDuration = 0.0f;
};

} // namespace Kav::Metagame::Cards
