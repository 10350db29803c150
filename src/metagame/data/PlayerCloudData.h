#pragma once
// Minimal collaborator, completed by the saved-progress issue: the process-wide slots of the saved
// sections the run needs. A slot is empty until LoadLocalData fills it and then lives until
// ClearSlots (the registry's destruction), so consecutive engines in one process start afresh.

#include <memory>

namespace Kav::Metagame {

class CurrenciesData;
class TowerStatsData;
class GameData;

class PlayerCloudData {
public:
    // nullptr until loaded.
    static CurrenciesData* Currencies();
    static TowerStatsData* TowerStats();
    static GameData* Game();

    // Fills every empty slot from the preference store; slots that hold a section are kept.
    static void LoadLocalData();
    static void ClearSlots();
};

} // namespace Kav::Metagame
