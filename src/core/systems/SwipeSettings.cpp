/*
 * Fills the swipe settings from content, with a time limit above zero and a screen share between 0
 * and 1.
 */
#include "core/systems/SwipeSettings.h"

#include "engine/ContentReader.h"

namespace Kav::Core::Systems {

void Read(Eng::ContentReader& reader, SwipeSettings& settings)
{
    reader.Required("TimeThreshold", settings.TimeThreshold, Eng::GreaterThan(0.0));
    reader.Required("ScreenPercentage", settings.ScreenPercentage, Eng::Between(0.0, 1.0));
}

} // namespace Kav::Core::Systems
