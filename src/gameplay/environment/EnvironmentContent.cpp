/*
 * Reads the environments file into layouts and checks them, so that the builder can use the values
 * without testing them again. The file's reader goes through the environments one by one; each
 * layout reads its shared fields first, then those of its kind. Rules that span several layouts,
 * such as unique names, are checked once all are read. The two lookups then serve the manager: by
 * name first, by kind as a fallback.
 */
#include "gameplay/environment/EnvironmentContent.h"

#include "engine/ContentReader.h"

#include <set>

namespace Kav::Gameplay::Progression {

namespace {

constexpr Eng::ContentEnumName<e_EnvironmentKind> KIND_NAMES[] = {
    {"Static", e_EnvironmentKind::Static},
    {"Moving", e_EnvironmentKind::Moving},
};

// Replaces what out held: it is sized to the array first, then each element is read into its own
// slot, so the file's order is kept. An empty array gives an empty vector; callers that need at
// least one point check that themselves.
void ReadPoints(Eng::ContentReader& reader, std::string_view field, std::vector<Eng::Vector3>& out)
{
    Eng::ContentReader points = reader.Field(field);
    const std::size_t count = points.ArraySize();
    out.assign(count, Eng::Vector3());
    for (std::size_t i = 0; i < count; ++i)
        Gameplay::ReadVector3(points.Element(i), out[i]);
}

// Both fields may be missing: Rotate then keeps the layout's default and Trees stays empty.
void ReadStatic(Eng::ContentReader& reader, EnvironmentLayout& layout)
{
    reader.Optional("Rotate", layout.Rotate);
    if (reader.Has("Trees"))
        ReadPoints(reader, "Trees", layout.Trees);
}

void ReadMoving(Eng::ContentReader& reader, EnvironmentLayout& layout)
{
    ReadPoints(reader, "Grounds", layout.Grounds);
    if (layout.Grounds.empty())
        reader.Field("Grounds").Fail("an array of at least one ground piece");
    ReadPoints(reader, "WayPoints", layout.WayPoints);
    if (layout.WayPoints.empty())
        reader.Field("WayPoints").Fail("an array of at least one waypoint");
    // Highest valid waypoint index, the upper limit for SwitchGroundIndex: three waypoints allow 0
    // to 2. It has to be worked out after WayPoints is read.
    const double lastWayPoint = static_cast<double>(layout.WayPoints.size() - 1);
    reader.Required("SwitchGroundIndex", layout.SwitchGroundIndex, Eng::Between(0, lastWayPoint));
    reader.Required("MoveDuration", layout.MoveDuration, Eng::GreaterThan(0));
    reader.Required("EnemySpeedMultiplier", layout.EnemySpeedMultiplier, Eng::GreaterThan(0));
    Gameplay::ReadVector3(reader.Field("MoveGroundsBy"), layout.MoveGroundsBy);
    reader.Optional("RotateTowerGraphics", layout.RotateTowerGraphics);
}

} // namespace

void Read(Eng::ContentReader& reader, EnvironmentLayout& layout)
{
    reader.Required("Name", layout.Name);
    if (layout.Name.empty())
        reader.Field("Name").Fail("a non-empty string");
    // Must be read before the branch at the end, which picks the kind's own fields by it.
    reader.Required("Kind", layout.Kind, KIND_NAMES);
    reader.Optional("EnemySpawnRadius", layout.EnemySpawnRadius, Eng::AtLeast(0));
    if (reader.Has("CameraTarget")) {
        Gameplay::ReadVector3(reader.Field("CameraTarget"), layout.CameraTarget);
        // The flag is needed because a target at the origin is a valid position and could not be
        // told from an absent one.
        layout.HasCameraTarget = true;
    }
    if (reader.Has("SpawnPoints"))
        ReadPoints(reader, "SpawnPoints", layout.SpawnPoints);
    if (layout.Kind == e_EnvironmentKind::Static)
        ReadStatic(reader, layout);
    else
        ReadMoving(reader, layout);
}

// The pointer leads into Environments and stays valid only while that vector is not changed. The
// same holds for FirstOfKind.
const EnvironmentLayout* EnvironmentContent::Find(std::string_view name) const
{
    for (const EnvironmentLayout& layout : Environments)
        if (layout.Name == name)
            return &layout;
    return nullptr;
}

const EnvironmentLayout* EnvironmentContent::FirstOfKind(e_EnvironmentKind kind) const
{
    for (const EnvironmentLayout& layout : Environments)
        if (layout.Kind == kind)
            return &layout;
    return nullptr;
}

void Read(Eng::ContentReader& reader, EnvironmentContent& content)
{
    reader.Required("Environments", content.Environments);
    if (content.Environments.empty())
        reader.Field("Environments").Fail("an array of at least one environment");
    // insert reports false for a name already present, so the later of two equal entries is
    // blamed: with A, B, A the error points at element 2.
    std::set<std::string> names;
    for (std::size_t i = 0; i < content.Environments.size(); ++i)
        if (!names.insert(content.Environments[i].Name).second)
            reader.Field("Environments").Element(i).Field("Name").Fail("a Name used by no other environment");
    reader.Required("RunCameras", content.RunCameras);
    reader.Required("MenuCameras", content.MenuCameras);
}

Eng::ContentResult<EnvironmentContent> LoadEnvironmentContent(const std::filesystem::path& contentRoot)
{
    return Eng::LoadContentFile<EnvironmentContent>(contentRoot, ENVIRONMENTS_FILE);
}

} // namespace Kav::Gameplay::Progression
