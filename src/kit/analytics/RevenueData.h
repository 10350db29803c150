#pragma once
// One paid advert impression. The advert adapter fills it on the main thread and raises it with
// the advert facade's revenue event; the analytics facade fans it out to its sinks (or caches it
// until consent is applied). A plain value, copied freely.

#include "kit/analytics/AdvertType.h"

#include <optional>
#include <string>

namespace KestrovaHelper {

struct RevenueData {
    ::KestrovaHelper::AdvertType AdvertType = ::KestrovaHelper::AdvertType::Banner;
    std::string AdvertPlatform;
    std::string Currency;
    double Revenue = 0.0;
    std::optional<std::string> NetworkName;
    // The advert's format as the mediation reports it ("REWARDED", "BANNER").
    std::optional<std::string> Type;
    std::optional<std::string> ImpressionId;
    std::optional<std::string> PlacementId;
    std::optional<std::string> PlacementName;
    std::optional<std::string> AdUnitId;
    std::optional<std::string> AdUnitName;
    std::optional<std::string> AdGroupType;
    std::optional<std::string> AdGroupId;
    std::optional<std::string> AdGroupName;
    std::optional<std::string> AdGroupPriority;
    std::optional<std::string> Precision;

    bool operator==(const RevenueData&) const = default;
};

} // namespace KestrovaHelper
