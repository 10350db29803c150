#pragma once
// The format of a paid advert impression, as the advert adapter reports it with its revenue.

#include <cstdint>
#include <string_view>

namespace KestrovaHelper {

enum class AdvertType : int32_t { Banner = 0, Interstitial = 1, VideoReward = 2, OfferWall = 3 };

// The member name ("VideoReward"); "Unknown" for a value outside the enumeration.
std::string_view AdvertTypeName(AdvertType type);

} // namespace KestrovaHelper
