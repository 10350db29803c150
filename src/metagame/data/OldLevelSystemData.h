#pragma once
// The stored state of the earlier level system: three levels with twenty progress rewards each.
// Held by GameData, loaded, saved and transferred with it; the chapter system neither reads nor
// changes it, but players' saves and the cloud copy carry it, so it is kept intact.

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Kav::Metagame {

class OldLevelSystemData {
public:
    static constexpr std::size_t LEVEL_COUNT = 3;
    static constexpr std::size_t PROGRESS_REWARD_COUNT = 20;

    // Per-level keys: the level's LevelID followed by the suffix.
    static constexpr std::string_view UNLOCKED_KEY = "LU_1";
    static constexpr std::string_view LEVEL_KEY = "LR_1";
    // Per-reward keys: the level's asset name, the reward index in decimal, then the suffix.
    static constexpr std::string_view PROGRESS_REWARD_KEY = "PR_1";

    std::array<bool, LEVEL_COUNT> LevelUnlocked{};
    std::array<int32_t, LEVEL_COUNT> ReachedLevel{};
    std::array<int32_t, PROGRESS_REWARD_COUNT> ProgressRewards0{};
    std::array<int32_t, PROGRESS_REWARD_COUNT> ProgressRewards1{};
    std::array<int32_t, PROGRESS_REWARD_COUNT> ProgressRewards2{};

    // Reads the keys of the catalogue's old levels; the first level is always unlocked afterwards.
    void InitializeOldLevelSystemData();
    // For levels 0 to 2 the unlock and level keys, then for rewards 0 to 19 the reward keys of
    // levels 0, 1 and 2.
    void SaveAll() const;

    // The rewards of level 0, 1 or 2.
    std::array<int32_t, PROGRESS_REWARD_COUNT>& ProgressRewards(std::size_t level);
    const std::array<int32_t, PROGRESS_REWARD_COUNT>& ProgressRewards(std::size_t level) const;

    // The nested cloud object: {LevelUnlocked, ReachedLevel, ProgressRewards0, ProgressRewards1,
    // ProgressRewards2}, arrays of 3, 3, 20, 20 and 20 entries.
    nlohmann::ordered_json ToCloudJson() const;
    // Reads a cloud object over this one; absent members are left as they are. False with error
    // set (this object then partly read) when it does not fit, including arrays of the wrong size.
    bool ReadCloudJson(const nlohmann::ordered_json& json, std::string& error);
};

} // namespace Kav::Metagame
