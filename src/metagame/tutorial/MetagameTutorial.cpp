#include "metagame/tutorial/MetagameTutorial.h"

#include "metagame/state/StartUpTrace.h"

namespace Kav::Metagame::Tutorial {

void MetagameTutorial::InitializeMetagameTutorial()
{
    StartUpTrace::Record("MetagameTutorial.InitializeMetagameTutorial");
    m_Started = true;
}

} // namespace Kav::Metagame::Tutorial
