/*
 * Runs a timed boost on the tower's stats, with the save as the source of the time left. Changing
 * the time writes a new end to the save, and DetermineBoosterState then reads it back and switches
 * the effects on or off to match. While active, a one-second tick counts a local copy down and
 * ends the boost, and listeners are told after each state check and tick. InitializeBooster must
 * come before listeners are added, because it clears them.
 */
#include "cards/Booster.h"

#include "core/systems/TimeSystem.h"
#include "engine/ContentReader.h"
#include "engine/Log.h"
#include "gameplay/towers/TowerStatNames.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/state/PersistantData.h"
#include "ui/layout/WidgetLayout.h"

namespace Kav::Metagame::Towers {

namespace {

constexpr int32_t SECONDS_PER_HOUR = 3600;

} // namespace

Booster::Booster(const Booster& other) { *this = other; }

Booster& Booster::operator=(const Booster& other)
{
    // Without this test, clearing Effects below would also empty the source.
    if (this == &other)
        return *this;
    // Configuration only: a copy is never active and never ticks.
    ID = other.ID;
    Name = other.Name;
    Description = other.Description;
    Effects.clear();
    // The null effect makes each copy create its own on activation, so two boosters never share
    // one.
    for (const BoosterEffect& effect : other.Effects)
        Effects.push_back({effect.AffectedStat, effect.Value, effect.Method, nullptr});
    Icon = other.Icon;
    IconFrame = other.IconFrame;
    VFXColor = other.VFXColor;
    return *this;
}

Booster::~Booster()
{
    // The tick delegate points at this object and must not outlive it.
    if (m_Ticking)
        PersistantData::UnregisterOnSecondTick(m_Tick);
    // Effects left on a stat would point at freed memory.
    if (m_IsActive && PersistantData::Instance)
        DeactivateBooster();
}

std::string Booster::TimeText(int32_t seconds)
{
    // The fourth argument depends on the length: 3599 seconds passes true, 3600 passes false.
    return Core::Systems::TimeSystem::GetTimeStringFromSeconds(seconds, true, true, seconds < SECONDS_PER_HOUR, false);
}

void Booster::InitializeBooster()
{
    m_OnUpdateCallback.Clear();
    if (m_Ticking) {
        PersistantData::UnregisterOnSecondTick(m_Tick);
        m_Ticking = false;
    }
    // The menu's fresh stat set has no effects; taking ours off again is harmless and keeps a
    // second initialisation from stacking them.
    DeactivateBooster();
    DetermineBoosterState();
}

// Before the save is loaded the result is 0, so the booster counts as expired.
int32_t Booster::GetRemainingSeconds()
{
    const GameData* game = PlayerCloudData::Game();
    m_RemainingSeconds = game ? game->GetBoosterSeconds(ID) : 0;
    return m_RemainingSeconds;
}

void Booster::SetRemainingTimeString() { m_RemainingTimeString = TimeText(m_RemainingSeconds); }

// Acts only when the active flag disagrees with the time left, so extending a running boost does
// not apply its effects again. Listeners are called even when nothing switched.
void Booster::DetermineBoosterState()
{
    GetRemainingSeconds();
    SetRemainingTimeString();
    if (m_RemainingSeconds <= 0 && m_IsActive)
        DeactivateBooster();
    else if (m_RemainingSeconds > 0 && !m_IsActive)
        ActivateBooster();
    m_OnUpdateCallback.Invoke();
}

void Booster::SaveEndTime(int32_t secondsFromNow)
{
    GameData* game = PlayerCloudData::Game();
    if (!game) {
        Eng::Log::Error("Booster " + ID + " changed before the save was loaded; not saved");
        return;
    }
    game->SaveBoosterTime(ID, Core::Systems::TimeSystem::GetFutureTimeString(secondsFromNow));
}

void Booster::AddBoosterTime(int32_t seconds)
{
    // The new end is counted from now, so the time left has to be included: 300 added with 120
    // left saves an end 420 seconds ahead.
    SaveEndTime(seconds + GetRemainingSeconds());
    DetermineBoosterState();
}

void Booster::SetBoosterTime(int32_t seconds)
{
    SaveEndTime(seconds);
    DetermineBoosterState();
}

void Booster::ResetBoosterTime()
{
    SaveEndTime(-1);
    DetermineBoosterState();
}

void Booster::ActivateBooster()
{
    if (m_IsActive)
        return;
    m_IsActive = true;
    if (PersistantData::Instance) {
        TowerStats& stats = PersistantData::GetTowerStats();
        for (BoosterEffect& effect : Effects) {
            // Created once and kept for later activations. The stat receives only the raw pointer,
            // so this booster must keep the object alive until that same pointer has been removed.
            if (!effect.StatEffect)
                effect.StatEffect = std::make_shared<Core::Stats::Effects::StatEffect>(effect.Value, effect.Method);
            if (Core::Stats::AdvancedStat* stat = stats.GetTowerStat(effect.AffectedStat))
                stat->AddStatEffect(effect.StatEffect.get());
        }
    }
    GetRemainingSeconds();
    // The tick can still be registered from an earlier activation, since DeactivateBooster does
    // not remove it; the flag prevents a second registration, which would count down twice as
    // fast.
    if (!m_Ticking) {
        m_Tick = Eng::Delegate<>(this, &Booster::UpdateRemainingTime);
        PersistantData::RegisterOnSecondTick(m_Tick);
        m_Ticking = true;
    }
}

void Booster::DeactivateBooster()
{
    m_IsActive = false;
    if (!PersistantData::Instance)
        return;
    TowerStats& stats = PersistantData::GetTowerStats();
    for (BoosterEffect& effect : Effects)
        if (effect.StatEffect)
            if (Core::Stats::AdvancedStat* stat = stats.GetTowerStat(effect.AffectedStat))
                stat->RemoveStatEffect(effect.StatEffect.get());
}

// With 2 seconds left, two ticks count down to 0 and the third unregisters the tick and removes
// the effects. That branch also clears a tick left over after DetermineBoosterState switched the
// boost off.
void Booster::UpdateRemainingTime()
{
    if (m_RemainingSeconds <= 0) {
        if (m_Ticking) {
            PersistantData::UnregisterOnSecondTick(m_Tick);
            m_Ticking = false;
        }
        if (m_IsActive)
            DeactivateBooster();
    } else {
        SetRemainingTimeString();
        --m_RemainingSeconds;
    }
    m_OnUpdateCallback.Invoke();
}

void Read(Eng::ContentReader& reader, Booster& booster)
{
    // The ID is also the key of the saved time, so two boosters with the same ID would share one
    // end time.
    reader.Required("ID", booster.ID);
    if (booster.ID.empty())
        reader.Field("ID").Fail("a non-empty string");
    reader.Required("Name", booster.Name);
    reader.Required("Description", booster.Description);
    reader.Required("Icon", booster.Icon);
    reader.Optional("IconFrame", booster.IconFrame);
    if (reader.Has("VFXColor"))
        Gameplay::GUI::ReadColor(reader.Field("VFXColor"), booster.VFXColor);
    // The StatEffect pointer is not part of the content; ActivateBooster creates it from Value and
    // Method.
    reader.Required("Effects", booster.Effects, [](Eng::ContentReader& r, Booster::BoosterEffect& effect) {
        r.Required("AffectedStat", effect.AffectedStat, TOWER_STAT_NAMES);
        r.Required("Value", effect.Value);
        r.Required("Method", effect.Method, CALCULATION_METHOD_NAMES);
    });
}

} // namespace Kav::Metagame::Towers
