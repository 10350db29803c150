/*
 * Parses and checks the run camera section. Read takes the two intervals first, then the scalars,
 * and passes ReadRig to the reader for each camera; the vector helpers share ReadNumbers, which
 * checks the element count.
 */
#include "gameplay/cameras/RunCameraSettings.h"

#include "engine/ContentReader.h"

#include <vector>

namespace Kav::Gameplay {

namespace {

std::vector<float> ReadNumbers(Eng::ContentReader& reader, std::size_t count, std::string_view what)
{
    std::vector<float> values;
    reader.Get(values);
    // The callers index the result without a check of their own, so the count must match exactly.
    if (values.size() != count)
        reader.Fail(what);
    return values;
}

void ReadRig(Eng::ContentReader& reader, RunCameraRig& rig)
{
    reader.Required("Priority", rig.Priority);
    ReadVector3(reader.Field("Rotation"), rig.Rotation);
    // Without the key the offset keeps the value already in rig.
    if (reader.Has("FollowOffset"))
        ReadVector3(reader.Field("FollowOffset"), rig.FollowOffset);
    reader.Optional("FieldOfView", rig.FieldOfView, Eng::Between(1, 179));
}

} // namespace

void ReadVector3(Eng::ContentReader reader, Eng::Vector3& out)
{
    const auto values = ReadNumbers(reader, 3, "an array of 3 numbers");
    out = {values[0], values[1], values[2]};
}

void ReadVector2(Eng::ContentReader reader, Eng::Vector2& out)
{
    const auto values = ReadNumbers(reader, 2, "an array of 2 numbers");
    out = {values[0], values[1]};
}

void Read(Eng::ContentReader& reader, RunCameraSettings& settings)
{
    ReadVector2(reader.Field("TowerRange"), settings.TowerRange);
    // Equal ends are refused too, because DistanceForRange divides by high minus low. The negated
    // test also catches NaN.
    if (!(settings.TowerRange.y > settings.TowerRange.x))
        reader.Field("TowerRange").Fail("an interval [low, high] with high above low");
    ReadVector2(reader.Field("CameraDistances"), settings.CameraDistances);
    // Only the signs are checked here, not the order: a far distance below the near one is
    // accepted and makes the view close in as the range grows.
    if (settings.CameraDistances.x <= 0.0f || settings.CameraDistances.y <= 0.0f)
        reader.Field("CameraDistances").Fail("two distances greater than 0");
    reader.Required("GUIMask", settings.GUIMask);
    reader.Required("BlendSeconds", settings.BlendSeconds, Eng::AtLeast(0));
    reader.Required("TowerCamera", settings.TowerCamera, ReadRig);
    reader.Required("UpgradesCamera", settings.UpgradesCamera, ReadRig);
    reader.Required("BossCamera", settings.BossCamera, ReadRig);
    reader.Required("SuperSpeedCamera", settings.SuperSpeedCamera, ReadRig);
}

} // namespace Kav::Gameplay
