#pragma once
// One blessing's offer: the rewarded-advert placement that adds time (and is capped), the seconds
// an advert adds, the seconds and gem price of a purchase, and the booster it runs. Plain content
// record held by BoostersSettings.

#include "cards/Booster.h"

#include <cstdint>
#include <string>

namespace Eng {
class ContentReader;
}

namespace Kav::Metagame::Towers {

struct BlessingData {
    std::string AdPlacementID;
    int32_t AdTimeInSeconds = 0;
    int32_t GemTimeInSeconds = 0;
    int32_t GemPrice = 0;
    Towers::Booster Booster;
};

void Read(Eng::ContentReader& reader, BlessingData& blessing);

} // namespace Kav::Metagame::Towers
