#pragma once
// The core systems' content: content/core.json. Loaded once by the host at start-up.

#include "core/systems/SwipeSettings.h"

#include <string_view>

namespace Eng {
class ContentReader;
}

namespace Kav::Core {

inline constexpr std::string_view CORE_SETTINGS_FILE = "core.json";

struct CoreSettings {
    Systems::SwipeSettings Swipe;
};

void Read(Eng::ContentReader& reader, CoreSettings& settings);

} // namespace Kav::Core
