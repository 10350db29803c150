#pragma once
// A levelled value: configured growth (base value, per-level value, rule, cap) turns a level into
// m_Value; an ordered list of effects turns that into the value the game reads; listeners hear of
// every recomputation. Stats are owned by the object that holds them (the tower stat set, an enemy,
// a card, an item) and are used on the main thread only.
//
// Effects are not owned: the list holds the addresses of effects that their creators keep alive
// (and remove before destroying). The list is created on the first AddStatEffect and may be shared
// with other stats through CopyStatEffects. A copy of a stat (copy constructor or assignment)
// copies every field member-wise, so it shares the effect list and carries the listeners; use
// CopyFromStat for a fresh stat with the same configuration.

#include "core/stats/effects/StatEffect.h"
#include "engine/Delegate.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Kav::Core::Stats {

class AdvancedStat {
public:
    enum class e_Calculation : int32_t {
        Percentage = 0,
        Add = 1,
        Exponentional = 2,
    };

    using StatEffectList = std::vector<Effects::StatEffect*>;
    using ValueChangedCallback = Eng::Delegate<>;

    // Configured per stat in the content.
    float BaseValue = 0.0f;
    float PerLevelValue = 0.0f;
    float Exponent = 0.0f;
    e_Calculation Calculation = e_Calculation::Percentage;
    bool Rounded = false;
    float MinValue = 0.0f;
    int32_t MaxLevel = 0; // 0 or less: no cap

    // The value after effects when the list holds at least one effect, else the levelled value.
    float Value() const;
    int32_t Level() const { return m_Level; }
    bool HasStatEffect() const { return m_StatEffects && !m_StatEffects->empty(); }
    bool IsMaxed() const { return MaxLevel > 0 && m_Level == MaxLevel; }

    // Sets the level (capped at MaxLevel) and recomputes the value from the requested level (not
    // the capped one), then re-applies the effects and notifies.
    void CalculateLeveledValue(int32_t level);

    // A new stat with copyFrom's configuration, BaseValue and PerLevelValue scaled; no level,
    // values, effects or listeners.
    static AdvancedStat CopyFromStat(const AdvancedStat& copyFrom, float perLevelMultiplier,
                                     float baseValueMultiplier);

    // Adding an effect already in the list does nothing (no re-processing, no notification).
    void AddStatEffect(Effects::StatEffect* effect);
    // Re-processes whenever the list exists, even if the effect was not in it.
    void RemoveStatEffect(Effects::StatEffect* effect);
    // Re-processes only if the list holds this effect.
    void UpdateStatEffect(Effects::StatEffect* effect);
    void ClearStatEffects();
    // This stat then uses copyFrom's very list object (none if copyFrom has none yet); no
    // re-processing.
    void CopyStatEffects(const AdvancedStat& copyFrom);
    const std::shared_ptr<StatEffectList>& GetStatEffects() const { return m_StatEffects; }

    // Appends the listener (once: a listener already in the chain is not added again), then
    // invokes the whole chain once.
    void AddValueChangedCallback(const ValueChangedCallback& callback);
    // Replaces every listener with this one and invokes it at once; a null callback only clears.
    void SetValueChangedCallback(const ValueChangedCallback& callback);
    // Detaches one listener by identity without invoking anything (for listeners that die before
    // the stat).
    void RemoveValueChangedCallback(const ValueChangedCallback& callback);
    const Eng::Event<>& GetValueChangedCallback() const { return m_ValueChangedCallback; }
    void ClearCallbacks() { m_ValueChangedCallback.Clear(); }

private:
    void ProcessStatEffects();
    float RoundNumber(float value) const;

    int32_t m_Level = 0;
    Eng::Event<> m_ValueChangedCallback;
    std::shared_ptr<StatEffectList> m_StatEffects;
    float m_Value = 0.0f;
    float m_AffectedValue = 0.0f;
};

} // namespace Kav::Core::Stats
