/*
 * Averages the damage since the first hit: AddDamage starts the clock and sums, and Update turns
 * the sum into text.
 */
#include "gameplay/enemies/DPSMeter.h"

#include "core/systems/Rounding.h"
#include "engine/Engine.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/state/PersistantData.h"

#include <charconv>

namespace Kav::Gameplay::Enemies {

void DPSMeter::AddDamage(float damage)
{
    // A negative start time means that no hit has come yet.
    if (m_TimeStarted < 0.0f)
        m_TimeStarted = static_cast<float>(GetEngine().Time());
    m_AllAccumulatedDamage += damage;
}

void DPSMeter::OnResetButton()
{
    m_AllAccumulatedDamage = 0.0f;
    m_TimeStarted = -1.0f;
}

void DPSMeter::OnAddExpButton() { Metagame::PersistantData::GetTowerStats().Exp.AddCurrentValue(TEST_EXP_F); }

void DPSMeter::Update()
{
    const float elapsed = static_cast<float>(GetEngine().Time()) - m_TimeStarted;
    // Also avoids dividing by zero in the frame of the first hit.
    if (m_TimeStarted < 0.0f || elapsed <= 0.0f)
        return;
    // 300 damage over 7 s shows as 42.86.
    const float perSecond =
        static_cast<float>(Core::Systems::RoundHalfEvenTwoDecimals(m_AllAccumulatedDamage / elapsed));
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, perSecond);
    // to_chars writes no terminator, so the end pointer sets the length.
    m_Text.assign(buffer, written.ptr);
}

} // namespace Kav::Gameplay::Enemies
