#include "cards/CardSettings.h"

#include "metagame/state/StartUpTrace.h"

namespace Kav::Metagame::Cards {

void CardSettings::InitializeCardSettings() { StartUpTrace::Record("CardSettings.InitializeCardSettings"); }

} // namespace Kav::Metagame::Cards
