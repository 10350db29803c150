#pragma once
// The values the analytics facade caches while analytics are not active: design events, custom
// events and the play-time marks. Plain values; main thread.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace KestrovaHelper {

// Seconds of play that the attribution SDK reports as a milestone.
enum class TotalPlayTime : int32_t { FiveMinutes = 300 };

// The member name ("FiveMinutes"); empty for a value outside the enumeration.
std::string TotalPlayTimeName(TotalPlayTime totalPlayTime);

// A custom event's parameter value.
using CustomEventValue = std::variant<bool, int32_t, float, double, std::string, TotalPlayTime>;
// Named values in the order the caller built them.
using CustomEventParameters = std::vector<std::pair<std::string, CustomEventValue>>;

struct DesignEventData {
    std::string Name;
    std::optional<float> Value;
};

struct CustomEventData {
    std::string Name;
    // None for an event without data.
    std::optional<CustomEventParameters> Data;
};

} // namespace KestrovaHelper
