#pragma once
// A booster: a timed set of modifiers on the tower stat set that runs on wall-clock time. Its saved
// end time (the game section, keyed by its id) decides whether it is active: while time is left its
// effects sit on the tower's stats, in the menu and in every run; when the once-per-second tick of
// the registry counts it down to 0 it takes them off at once, in the middle of a run too.
//
// Content (content/shop.json, the blessings), copied into the registry's BoostersSettings, which
// initialises it at every menu start after the tower stat set was reset. Screens (the boosters
// row, the blessings popup) listen to its tick. Main thread only.

#include "core/stats/effects/StatEffect.h"
#include "engine/Color.h"
#include "engine/Delegate.h"
#include "gameplay/towers/e_TowerStats.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Eng {
class ContentReader;
}

namespace Kav::Metagame::Towers {

class Booster {
public:
    struct BoosterEffect {
        e_TowerStats AffectedStat = e_TowerStats::Damage;
        float Value = 0.0f;
        Core::Stats::Effects::e_CalculationMethod Method = Core::Stats::Effects::e_CalculationMethod::Add;
        // Made on first activation and reused, so removal finds the very effect that was added.
        std::shared_ptr<Core::Stats::Effects::StatEffect> StatEffect;
    };

    Booster() = default;
    Booster(const Booster& other);
    Booster& operator=(const Booster& other);
    ~Booster();

    // The asset name: the saved end time is keyed by it.
    std::string ID;
    std::string Name;
    std::string Description;
    std::vector<BoosterEffect> Effects;
    std::string Icon;
    std::string IconFrame;
    Eng::Color VFXColor = Eng::Color::White();

    // Drops the listeners and the tick, takes the effects off, then reads the saved state.
    void InitializeBooster();
    void DetermineBoosterState();
    // The end time moves seconds further than the time left (never replaced).
    void AddBoosterTime(int32_t seconds);
    void SetBoosterTime(int32_t seconds);
    void ResetBoosterTime();

    void SubscribeToBoosterUpdate(const Eng::Delegate<>& callback) { m_OnUpdateCallback.Add(callback); }
    void UnsubscribeFromBoosterUpdate(const Eng::Delegate<>& callback) { m_OnUpdateCallback.Remove(callback); }

    // Seconds left by the saved end time, read again.
    int32_t GetRemainingSeconds();
    int32_t RemainingSeconds() const { return m_RemainingSeconds; }
    const std::string& RemainingTimeString() const { return m_RemainingTimeString; }
    bool IsActive() const { return m_IsActive; }

    // The per-second tick (public for the registry's tick and tests).
    void UpdateRemainingTime();
    // Takes the effects off without touching the saved time (the registry's teardown).
    void DeactivateBooster();

    // Remaining times: hours, minutes and seconds, seconds hidden above an hour.
    static std::string TimeText(int32_t seconds);

private:
    void ActivateBooster();
    void SaveEndTime(int32_t secondsFromNow);
    void SetRemainingTimeString();

    int32_t m_RemainingSeconds = 0;
    std::string m_RemainingTimeString;
    bool m_IsActive = false;
    bool m_Ticking = false;
    Eng::Event<> m_OnUpdateCallback;
    Eng::Delegate<> m_Tick;
};

void Read(Eng::ContentReader& reader, Booster& booster);

} // namespace Kav::Metagame::Towers
