#pragma once
// The kit's A/B test helper: assigns the player one mode of the current test phase and marks the
// version text with a short hash of it. Main thread.
//
// To be completed: only the mode hash exists yet. Choosing and storing the mode, the mode list,
// Initialise and the analytics report come with the A/B work; until then no mode is active unless
// a test sets one, and the hash suffix is empty.

#include <optional>
#include <string>

namespace KestrovaHelper {

class AbHelper {
public:
    AbHelper() = delete;

    // The first 6 hexadecimal digits, upper case, of the MD5 digest of the active mode's name
    // (without its phase prefix); none while no mode is active.
    static std::optional<std::string> ModeHash();
    // "." + ModeHash, or empty when there is none.
    static std::string ModeHashSuffix();

    // Tests: makes `modeName` (without phase prefix) the active mode.
    static void SetActiveModeForTests(std::string modeName);
    // Tests: no active mode, no cached hash.
    static void ResetForTests();
};

} // namespace KestrovaHelper
