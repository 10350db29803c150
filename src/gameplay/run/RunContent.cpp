#include "gameplay/run/RunContent.h"

#include "engine/ContentReader.h"

namespace Kav::Gameplay {

void Read(Eng::ContentReader& reader, GameplayContent& content)
{
    reader.Required("GameplaySettings", content.Settings);
    reader.Required("GameplayManager", content.DelayStart, [](Eng::ContentReader& manager, float& delayStart) {
        manager.Required("DelayStart", delayStart, Eng::AtLeast(0));
    });
}

} // namespace Kav::Gameplay
