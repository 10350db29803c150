#pragma once
// The player's five currencies as live counters that the menu's status bar listens to, and the only
// way the game changes a currency: every change updates the counter, writes the new balance into the
// saved currencies section and reports an analytics resource event (source for a gain, sink
// otherwise) with the caller's item type and id. Amounts round to whole numbers, halves to even.
// Also keeps the saved game speed and the keys that other settings live under. Owned by the
// registry (PersistantData), one per process; refilled from the save at every scene start. Main
// thread only.

#include "core/stats/SimpleStat.h"
#include "metagame/currencies/e_GAItemType.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Kav::Metagame {

class PlayerData {
public:
    // The suffix of the versioned keys.
    static constexpr std::string_view c_GameVersion = "_1";
    static constexpr std::string_view c_MusicKey = "Music_1";
    static constexpr std::string_view c_SoundsKey = "Sounds_1";
    static constexpr std::string_view c_FPS60Key = "FPS60_1";
    // The instant of the first start, written once.
    static constexpr std::string_view c_InstallDayKey = "InstallDay";
    // Card id + this: the card is marked as new.
    static constexpr std::string_view c_CardNewAdd = "INC_1";
    static constexpr std::string_view CURRENT_TIME_SPEED_KEY = "CurrentTimeSpeed_1";

    Core::Stats::SimpleStat Gold;
    Core::Stats::SimpleStat Gems;
    Core::Stats::SimpleStat SmallKeys; // shown as silver keys
    Core::Stats::SimpleStat BigKeys;   // shown as golden keys
    Core::Stats::SimpleStat SuperSpeed;

    // The game speed last chosen in a run; 0 when never saved.
    static float CurrentTimeSpeed();
    static void SetCurrentTimeSpeed(float gameSpeed);

    // Sets the counters to the saved balances (the sections must be loaded) and writes the install
    // instant on the first start ever.
    void InitialDataLoad();
    // In the menu only: the status bar's texts and the store badge follow the counters from now on.
    void InitializePlayerDataCallbacks();
    void ClearCallbacks();

    // Change by a possibly negative amount; no lower bound, so spending callers check first.
    void AddGold(float amount, e_GAItemType itemType, const std::string& itemId);
    void AddGems(float amount, e_GAItemType itemType, const std::string& itemId);
    void AddSmallKey(int32_t amount, e_GAItemType itemType, const std::string& itemId);
    void AddBigKey(int32_t amount, e_GAItemType itemType, const std::string& itemId);
    // In the menu, the first charge received once the feature is unlocked announces super speed.
    void AddSuperSpeed(int32_t amount, e_GAItemType itemType, const std::string& itemId);

    bool HasEnoughGold(float amount) const;
    bool HasEnoughGem(float amount) const;

private:
    void AnnounceSuperSpeedOnce();
};

} // namespace Kav::Metagame
