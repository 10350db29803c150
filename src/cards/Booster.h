#pragma once
// Minimal collaborator, completed by the boosters issue: a blessing's timer as a count of seconds
// left, without the wall clock, the stat modifiers or the saved end time. Held by BoostersSettings.

#include <cstdint>
#include <string>

namespace Kav::Metagame::Towers {

class Booster {
public:
    // The booster's asset name: its saved end time is keyed by it.
    std::string ID;

    bool IsActive() const { return m_RemainingSeconds > 0; }
    int32_t GetRemainingSeconds() const { return m_RemainingSeconds; }
    // Extends the time left (never replaces it).
    void AddBoosterTime(int32_t seconds);

private:
    int32_t m_RemainingSeconds = 0;
};

} // namespace Kav::Metagame::Towers
