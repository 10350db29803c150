#pragma once
// The sceneries of the chapters and the camera set-ups, as content: content/environments.json.
// Each chapter names its scenery (the chapter's Environment); a layout gives the kind (standing or
// moving) and every point and number that kind needs. Loaded once by the host at start-up; must
// outlive the engine that builds scenes from it.

#include "engine/Content.h"
#include "engine/Math.h"
#include "gameplay/cameras/RunCameraSettings.h"
#include "metagame/cameras/MenuCameraSettings.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Eng {
class ContentReader;
}

namespace Kav::Gameplay::Progression {

inline constexpr std::string_view ENVIRONMENTS_FILE = "environments.json";

enum class e_EnvironmentKind : int32_t {
    Static = 0, // a battlefield around a standing tower
    Moving = 1, // a world sliding past a cart or a ship
};

// One scenery. Points are in the scenery's own space, whose origin is the tower's place.
struct EnvironmentLayout {
    std::string Name;
    e_EnvironmentKind Kind = e_EnvironmentKind::Static;
    float EnemySpawnRadius = 5.0f;
    bool HasCameraTarget = false;
    Eng::Vector3 CameraTarget;
    std::vector<Eng::Vector3> SpawnPoints;
    // Static.
    bool Rotate = false;
    std::vector<Eng::Vector3> Trees;
    // Moving.
    std::vector<Eng::Vector3> Grounds;
    std::vector<Eng::Vector3> WayPoints;
    int32_t SwitchGroundIndex = 0;
    float MoveDuration = 1.0f;
    float EnemySpeedMultiplier = 1.0f;
    Eng::Vector3 MoveGroundsBy;
    bool RotateTowerGraphics = false;
};

void Read(Eng::ContentReader& reader, EnvironmentLayout& layout);

struct EnvironmentContent {
    std::vector<EnvironmentLayout> Environments; // names unique
    Gameplay::RunCameraSettings RunCameras;
    Metagame::MenuCameraSettings MenuCameras;

    // nullptr when no layout has the name.
    const EnvironmentLayout* Find(std::string_view name) const;
    // The first layout of the kind, or nullptr.
    const EnvironmentLayout* FirstOfKind(e_EnvironmentKind kind) const;
};

void Read(Eng::ContentReader& reader, EnvironmentContent& content);

// contentRoot/environments.json, or the one error line.
Eng::ContentResult<EnvironmentContent> LoadEnvironmentContent(const std::filesystem::path& contentRoot);

} // namespace Kav::Gameplay::Progression
