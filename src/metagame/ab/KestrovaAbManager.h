#pragma once
// The game's view of the A/B test: turns a mode text into the game's A/B state, which gates cloud
// saving, and checks the mode remembered in the game data against it. Static; main thread. The
// state starts at Default and nothing in the game changes it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Kav::Metagame {

class KestrovaAbManager {
public:
    enum class e_ABState : int32_t { Default = 0, Chapters = 1, CloudSave = 2 };

    static constexpr std::string_view DEFAULT_POOL = "Default Pool";
    static constexpr std::string_view DELTA = "Delta ";
    static constexpr std::string_view DELTA_CHAPTERS = "chapters";
    static constexpr std::string_view DELTA_CLOUD_SAVE = "cloud_save";

    KestrovaAbManager() = delete;

    static e_ABState AbState();
    // "Delta chapters" -> Chapters, "Delta cloud_save" -> CloudSave, anything else (and none)
    // -> Default.
    static e_ABState GetABStateFromString(std::optional<std::string_view> text);
    // Whether the mode's state is the current state; logs the conversion and a mismatch.
    static bool IsABModeValid(std::string_view abMode);
    static std::string_view StateName(e_ABState state);

    // The host's choice for this process: CloudSave once the player has pointed the game at a
    // cloud save server (the stored mode does not decide it).
    static void SetAbState(e_ABState state);
    // The game's start-up hook; the state is not taken from the stored mode.
    static void InitializeAbManager();
    // Tests: the state back to Default.
    static void ResetForTests();
};

} // namespace Kav::Metagame
