#pragma once
// The kit's A/B test helper: assigns the player, once and for good, one mode of the current test
// phase, keeps it in the kit's store under "AbHelperMode", tells analytics about it and marks the
// version text with a short hash of it. Static; main thread. The facade hands it the
// configuration's A/B section and calls Initialise at start-up, before anything reads the mode.

#include "kit/facade/KestrovaConfiguration.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KestrovaHelper {

class AbHelper {
public:
    static constexpr std::string_view MODE_KEY = "AbHelperMode";
    static constexpr std::string_view DEFAULT_POOL_MODE = "Default Pool";
    static constexpr std::string_view CONTROL_MODE_SUFFIX = " Control";

    AbHelper() = delete;

    // The A/B section to draw from. Until set (or after ResetForTests) the section's defaults
    // apply: phase Alpha, 5 %, no configured modes. Changing it rebuilds the mode list.
    static void SetConfiguration(Kestrova::AbConfiguration configuration);
    static const Kestrova::AbConfiguration& Configuration();

    // Once per process: a player without a stored mode gets one drawn now. Needs a running engine
    // (the kit's store and the random generator).
    static void Initialise();
    static bool IsInitialised();

    // The stored mode, empty if none. Throws Kestrova::InvalidOperationError
    // "Must call Initialise() first" before Initialise.
    static std::string Mode();
    // "Default Pool", the control mode, then phase + " " + each configured mode.
    static const std::vector<std::string>& ModeList();
    // Phase + " Control".
    static std::string ControlModeName();
    // True with the mode without its phase prefix when initialised and the stored mode is one of
    // the phase's test modes (not the control mode, not the default pool); else false and empty.
    static bool GetActiveMode(std::string& modeName);

    // The first 6 hexadecimal digits, upper case, of the MD5 digest of the active mode's name
    // (without its phase prefix); none while no mode is active. Cached once found.
    static std::optional<std::string> ModeHash();
    // "." + ModeHash, or empty when there is none.
    static std::string ModeHashSuffix();

    // Passes the stored mode to analytics (AnalyticsHelper::SetAbMode); analytics must be
    // initialised.
    static void ReportMode();

    // The list index the draw gives for the random number r (0 <= r < DrawRange()).
    static int SelectModeIndex(int r);
    // max(100, individualPercentage * (number of modes - 1)).
    static int DrawRange();

    // Stores phase + " " + modeName.
    static void DebugSetMode(std::string_view modeName);
    // Deletes the stored mode; a new one is drawn at the next Initialise of a new process.
    static void DebugResetMode();

    // Tests: makes `modeName` (without phase prefix) the active mode whatever is stored.
    static void SetActiveModeForTests(std::string modeName);
    // Tests: as at process start (not initialised, default configuration, no cached hash).
    static void ResetForTests();
};

} // namespace KestrovaHelper
