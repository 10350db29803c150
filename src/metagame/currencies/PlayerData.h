#pragma once
// Minimal collaborator, completed by the currencies issue: the player's gold as a live counter and
// the saved game speed. Every gold change reports an analytics resource event, updates the counter
// and writes the balance to the currencies section. Owned by the registry (PersistantData), one per
// process; main thread only.

#include "core/stats/SimpleStat.h"
#include "metagame/currencies/e_GAItemType.h"

#include <string>
#include <string_view>

namespace Kav::Metagame {

class PlayerData {
public:
    static constexpr std::string_view CURRENT_TIME_SPEED_KEY = "CurrentTimeSpeed_1";

    Core::Stats::SimpleStat Gold;

    // The game speed last chosen in a run; 0 when never saved.
    static float CurrentTimeSpeed();
    static void SetCurrentTimeSpeed(float gameSpeed);

    // Sets the counters to the stored balances; the sections must be loaded.
    void InitialDataLoad();
    // Menu only; the menu's status bar will attach here.
    void InitializePlayerDataCallbacks();
    void ClearCallbacks();

    // Adds round(amount) (halves to even), possibly negative, and stores the new balance.
    void AddGold(float amount, e_GAItemType itemType, const std::string& itemId);
    bool HasEnoughGold(float amount) const;
};

} // namespace Kav::Metagame
