/*
 * Fills the core settings from the content object's required Swipe field.
 */
#include "core/CoreSettings.h"

#include "engine/ContentReader.h"

namespace Kav::Core {

void Read(Eng::ContentReader& reader, CoreSettings& settings) { reader.Required("Swipe", settings.Swipe); }

} // namespace Kav::Core
