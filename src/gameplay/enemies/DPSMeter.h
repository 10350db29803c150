#pragma once
// The training bench's damage meter: damage dealt to its dummy since the first hit, shown each
// frame as damage per second of game time. Its two buttons reset it and give the run 1000 exp for
// trying upgrades. Updated in Update; fed by the dummy whenever it is hit.

#include "engine/Behaviour.h"

#include <string>

namespace Kav::Gameplay::Enemies {

class DPSMeter final : public Eng::Behaviour {
public:
    static constexpr float TEST_EXP_F = 1000.0f;

    // Starts the clock at the first hit.
    void AddDamage(float damage);
    void OnResetButton();
    void OnAddExpButton();

    // Damage per second, two decimals at most, plain decimal text.
    const std::string& Text() const { return m_Text; }
    float AllAccumulatedDamage() const { return m_AllAccumulatedDamage; }

protected:
    void Update() override;

private:
    float m_AllAccumulatedDamage = 0.0f;
    float m_TimeStarted = -1.0f;
    std::string m_Text = "0";
};

} // namespace Kav::Gameplay::Enemies
