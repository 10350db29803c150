#pragma once
// The run-wide delays, revive and reward parameters, from content/gameplay.json. The registry
// (PersistantData) owns the live copy; the run controller, the waves and the results read it.

#include <cstdint>
#include <string>
#include <vector>

namespace Eng {
class ContentReader;
}

namespace Kav::Gameplay {

// One level of the earlier level system: its LevelID keys its unlock and level entries, its asset
// name its progress rewards. Only the save still knows these levels.
struct OldLevelSettings {
    std::string LevelID;
    std::string AssetName;
};

void Read(Eng::ContentReader& reader, OldLevelSettings& level);

class GameplaySettings {
public:
    // The earlier level system's levels (their saved state travels with the game section).
    std::vector<OldLevelSettings> AllLevels;
    // Multiplies the four delays below when they are read.
    float DelayMultiplier = 1.0f;
    // Share of the collected gold that the results-popup advert adds.
    float CollectGoldAdMultiplier = 1.5f;
    // The revive is offered only once the player has played at least this many games.
    int32_t ShowReviveAfterPlayedGames = 0;
    int32_t ReviveGemPrice = 0;
    int32_t RevivePopupDuration = 0;
    // Shares of the run's collected exp granted by each kind of revive.
    float ReviveAdExpPercentage = 0.0f;
    float ReviveGemExpPercentage = 0.0f;
    // Physics layer mask of the ground, for downward ray tests.
    int32_t GroundLayer = 0;

    // Game seconds, each × DelayMultiplier.
    float DelayBeforeWave() const { return m_DelayBeforeWave * DelayMultiplier; }
    float DelayAfterWave() const { return m_DelayAfterWave * DelayMultiplier; }
    float DelayAfterBoss() const { return m_DelayAfterBoss * DelayMultiplier; }
    float BossDespawnDelay() const { return m_BossDespawnDelay * DelayMultiplier; }

    // The saved games-played count has reached ShowReviveAfterPlayedGames.
    bool CanShowRevive() const;

private:
    friend void Read(Eng::ContentReader& reader, GameplaySettings& settings);

    float m_DelayBeforeWave = 1.0f;
    float m_DelayAfterWave = 2.0f;
    float m_DelayAfterBoss = 6.0f;
    float m_BossDespawnDelay = 1.5f;
};

void Read(Eng::ContentReader& reader, GameplaySettings& settings);

} // namespace Kav::Gameplay
