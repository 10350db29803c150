#pragma once
// The saved general-progress section: tutorial phase, games played, best level, booster end times,
// claimed chapter rewards, running time, the remembered A/B mode and the earlier level system.
// Lives in its PlayerCloudData slot; every change is written through to the preference store at
// once and marks the section for the next cloud push. Main thread only.

#include "metagame/data/OldLevelSystemData.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kav::Metagame {

class GameData {
public:
    struct BoosterTime {
        std::string BoosterId;
        std::string Time; // time text: the end of the booster's active time
    };

    static constexpr std::string_view TUTORIAL_PHASE_KEY = "Tutorial_1";
    static constexpr std::string_view GAMES_PLAYED_KEY = "GamesPlayed_1";
    static constexpr std::string_view SUPER_SPEED_SHOWN_KEY = "SuperSpeedP_1";
    static constexpr std::string_view SELECTED_LEVEL_KEY = "SelectedLevel_1";
    static constexpr std::string_view MAX_LEVEL_REACHED_KEY = "maxReachedLevel";
    static constexpr std::string_view TOTAL_GAME_TIME_KEY = "TotalGameTime";
    static constexpr std::string_view AB_MODE_KEY = "CurrentABMode";
    // Per-booster key: the booster id followed by the suffix.
    static constexpr std::string_view BOOSTER_TIME_ADD = "BT_1";
    // Chapter reward key: the chapter's LevelID, this infix, the reward index in decimal.
    static constexpr std::string_view CHAPTER_REWARD_ADD = "_Reward_";
    static constexpr int32_t CHAPTER_REWARD_COUNT = 3;

    GameData() = default;
    // The lookup map points into the list, so a section is moved, never copied.
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;
    GameData(GameData&&) = default;
    GameData& operator=(GameData&&) = default;

    bool HasChanged = false;
    // Lookup over BoosterTimes (not persisted); entries point into BoosterTimes.
    std::map<std::string, BoosterTime*, std::less<>> BoosterTimesDatabase;
    // 0 nothing played yet, 1 menu tutorial due, 2 skill tutorial run due, 3 tutorials finished.
    int32_t TutorialPhase = 0;
    int32_t GamesPlayed = 0;
    bool SuperSpeedShown = false;
    // Kept and transferred; nothing reads it.
    int32_t SelectedLevel = 0;
    // The highest level, counted over all chapters, at which a run has ended.
    int32_t MaxLevelReached = 0;
    std::deque<BoosterTime> BoosterTimes; // in registration order
    OldLevelSystemData OldLevelSystem;
    // Accumulated seconds of running time.
    int32_t TotalGameTime = 0;
    // The A/B mode remembered for the cloud copy; empty when none.
    std::string ABMode;
    // The keys of the claimed chapter rewards, each once.
    std::vector<std::string> ClaimedChapterRewards;

    // A freshly created section: every number 0, flags false, lists empty, no A/B mode.
    static std::unique_ptr<GameData> CreateFresh();

    // Reads the fields, writes back an A/B mode that no longer matches, registers the catalogue's
    // boosters, loads the old level system and collects the claimed rewards of every chapter.
    void InitializeGameData();
    void SaveAll();
    // Deletes the booster keys of the catalogue's boosters and the reward keys of every chapter.
    void ClearAll();

    void SaveTutorialPhase(int32_t newPhase);
    void SaveSelectedLevel(int32_t newIndex);
    void SaveMaxLevelReachedNew(int32_t newMaxLevel);
    void AddGamesPlayed();
    void AddTotalGameTime(int32_t addedTime);
    void SaveSuperSpeedAsShown();
    // Unknown booster: ignored.
    void SaveBoosterTime(std::string_view boosterId, std::string_view newTimeString);
    // Adds the reward's key once and writes 1; marks the section changed even when already
    // claimed. A chapter index outside the catalogue is ignored with an error.
    void SaveChapterRewardAsClaimed(int32_t chapterIndex, int32_t rewardIndex);
    void SaveABMode();

    // Reads the booster's key and appends it to the list and the lookup; writes nothing. A booster
    // already registered is returned as it is.
    BoosterTime& AddBoosterToDatabase(std::string_view boosterId);
    // Appends the key to ClaimedChapterRewards unless it is there; writes nothing.
    void AddChapterRewardToDatabase(std::string_view chapterKey);

    // The catalogue chapter's LevelID + "_Reward_" + rewardIndex; empty for a chapter index
    // outside the catalogue.
    static std::string GetChapterRewardKey(int32_t chapterIndex, int32_t rewardIndex);
    bool IsChapterRewardClaimed(int32_t chapterIndex, int32_t rewardIndex) const;
    // Whole seconds until the booster's end time, 0 once it has passed or for an unknown booster.
    int32_t GetBoosterSeconds(std::string_view boosterId) const;

    // True when the cloud copy is further on: it has more games played or more running time.
    static bool IsCloudFurther(const GameData& local, const GameData& cloud);

    // The cloud form: {TutorialPhase, GamesPlayed, SuperSpeedShown, SelectedLevel,
    // MaxLevelReached, BoosterTimes: [{BoosterId, Time}...], OldLevelSystem: {...},
    // TotalGameTime, ABMode, ClaimedChapterRewards: [...]}.
    nlohmann::ordered_json ToCloudJson() const;
    // A new section read from a cloud copy, lookup rebuilt; absent members keep the fresh values.
    // nullptr, with an error logged, when the copy does not fit (including unreadable time texts,
    // a booster listed twice and old-level arrays of the wrong size).
    static std::unique_ptr<GameData> FromCloudJson(const nlohmann::ordered_json& json);

private:
    BoosterTime& Register(BoosterTime boosterTime);
};

} // namespace Kav::Metagame
