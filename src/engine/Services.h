#pragma once
// The platform services of the running host, reachable from the game's static classes (time
// keeping, the save layer, the kit). The host (Eng::Engine, or a test fixture through it)
// installs them for its lifetime; reaching one that is not installed is a programmer error.

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/PreferenceStore.h"

namespace Eng {

class Services {
public:
    static const Platform::IWallClock& WallClock();
    static Platform::IPreferenceStore& Preferences();
    static Platform::IRandom& Random();
    static Platform::IInput& Input();
    static Platform::IEngine& Engine();

    static bool HasPreferences();

    struct Set {
        const Platform::IWallClock* WallClock = nullptr;
        Platform::IPreferenceStore* Preferences = nullptr;
        Platform::IRandom* Random = nullptr;
        Platform::IInput* Input = nullptr;
        Platform::IEngine* Engine = nullptr;
    };
    // Returns what was installed before, so that a scope can restore it.
    static Set Install(const Set& services);
    static Set Installed();
};

} // namespace Eng
