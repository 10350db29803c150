#include "cards/BoostersSettings.h"

#include "metagame/state/StartUpTrace.h"

namespace Kav::Metagame::Towers {

void BoostersSettings::InitializeBoosterSettings()
{
    StartUpTrace::Record("BoostersSettings.InitializeBoosterSettings");
}

} // namespace Kav::Metagame::Towers
