#include "cards/Booster.h"

namespace Kav::Metagame::Towers {

void Booster::AddBoosterTime(int32_t seconds)
{
    if (seconds > 0)
        m_RemainingSeconds += seconds;
}

} // namespace Kav::Metagame::Towers
