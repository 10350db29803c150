/*
 * Reads the menu camera section field by field into MenuCameraSettings, with one rig reader shared
 * by the three cameras.
 */
#include "metagame/cameras/MenuCameraSettings.h"

#include "engine/ContentReader.h"
#include "gameplay/cameras/RunCameraSettings.h"

namespace Kav::Metagame {

namespace {

void ReadRig(Eng::ContentReader& reader, MenuCameraRig& rig)
{
    Gameplay::ReadVector3(reader.Field("Position"), rig.Position);
    Gameplay::ReadVector3(reader.Field("Rotation"), rig.Rotation);
    // When left out, the rig keeps its 60 degrees; the limits stay clear of 0 and 180, where a
    // perspective view breaks down.
    reader.Optional("FieldOfView", rig.FieldOfView, Eng::Between(1, 179));
}

} // namespace

void Read(Eng::ContentReader& reader, MenuCameraSettings& settings)
{
    reader.Required("BookClosedCamera", settings.BookClosedCamera, ReadRig);
    reader.Required("BookOpenCamera", settings.BookOpenCamera, ReadRig);
    reader.Required("MenuCamera", settings.MenuCamera, ReadRig);
    reader.Required("BlendSeconds", settings.BlendSeconds, Eng::AtLeast(0));
}

} // namespace Kav::Metagame
