#pragma once
// What the wave spawner reads of a chapter's scenery: where enemies enter and how fast a moving
// scenery makes them run. Part of the chapter's content; the scenery's own objects come with the
// environments.

#include "engine/Math.h"

#include <string>
#include <vector>

namespace Eng {
class ContentReader;
}

namespace Kav::Metagame::Progression {

struct ChapterEnvironment {
    std::string Name;
    // Extra distance beyond the tower's range at which enemies enter when there are no spawn points.
    float SpawnRadius = 5.0f;
    // Offsets from the tower; empty: enemies enter on a circle around the spawner.
    std::vector<Eng::Vector3> SpawnPoints;
    // Run-speed factor of enemies in moving chapters (cart and ship).
    float EnemySpeedMultiplier = 1.0f;
};

void Read(Eng::ContentReader& reader, ChapterEnvironment& environment);

} // namespace Kav::Metagame::Progression
