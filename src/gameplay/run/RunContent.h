#pragma once
// The content the run scene is built from: content/tower_stats.json, content/gameplay.json and
// content/chapters.json. Loaded once by the host at start-up; must outlive the engine that builds
// scenes from it.

#include "gameplay/run/GameplaySettings.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/progression/ProgressionSettings.h"

#include <string_view>

namespace Eng {
class ContentReader;
}

namespace Kav::Gameplay {

inline constexpr std::string_view GAMEPLAY_FILE = "gameplay.json";

// content/gameplay.json: the gameplay settings and the run controller's scene fields.
struct GameplayContent {
    GameplaySettings Settings;
    // Game seconds before the first level starts.
    float DelayStart = 3.0f;
};

void Read(Eng::ContentReader& reader, GameplayContent& content);

struct RunContent {
    Metagame::Towers::TowerStats TowerStats;
    GameplayContent Gameplay;
    Metagame::Progression::ProgressionSettings Progression;
};

} // namespace Kav::Gameplay
