/*
 * Turns an advert format into its fixed label; the return after the switch catches integers cast
 * to the enum without a member.
 */
#include "kit/analytics/AdvertType.h"

namespace KestrovaHelper {

std::string_view AdvertTypeName(AdvertType type)
{
    switch (type) {
    case AdvertType::Banner: return "Banner";
    case AdvertType::Interstitial: return "Interstitial";
    case AdvertType::VideoReward: return "VideoReward";
    case AdvertType::OfferWall: return "OfferWall";
    }
    return "Unknown";
}

} // namespace KestrovaHelper
