#pragma once
// The desktop front end: the SDL window and its 2D renderer, Dear ImGui, the sound, the art atlas
// and the text font (both re-made when the window's scale changes), and the loop
// that feeds the mouse and keys to the game, ticks it at a fixed step and draws the field and the
// UI model at the display's rate. Escape pauses the run through the game's pause operation, Enter
// presses the menu's Play button, F1 shows the debug overlay. With a frame budget (screenshots,
// tests, measurements) every rendered frame is exactly one step, with no waiting for the display,
// so a run is the same each time.
//
// main() makes one DesktopApp after the start-up succeeded and calls Run. Main thread only.

#include "app/desktop/DesktopGame.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Kav::App {
struct GameContent;
}
namespace Platform {
class IPreferenceStore;
}

namespace Kav::App::Desktop {

struct ArtCatalog;

class DesktopApp {
public:
    static constexpr double STEP_SECONDS = 1.0 / 60.0;
    // Real time beyond this in one display frame is dropped (a stall, a debugger), not caught up.
    static constexpr double MAX_CATCH_UP_SECONDS = 0.25;

    struct Settings {
        DesktopGame::Settings Game;
        int WindowWidth = 540;
        int WindowHeight = 960;
        // Frames to render before leaving; 0: until the player closes the window.
        int64_t Frames = 0;
        std::optional<std::filesystem::path> Screenshot;
        // SDL's software renderer instead of an accelerated one.
        bool Software = false;
        // Prints the frame times when leaving.
        bool ReportFrameTimes = false;
        // The pictures (checked at start-up); none: the field and the widgets in plain shapes.
        const ArtCatalog* Art = nullptr;
    };

    DesktopApp(const GameContent& content, Platform::IPreferenceStore& save, Settings settings);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Opens the window and plays until the window closes or the frame budget is spent. Returns the
    // process's exit code; an error line goes to stderr.
    int Run();

private:
    struct Window;

    const GameContent& m_Content;
    Platform::IPreferenceStore& m_Save;
    Settings m_Settings;
};

} // namespace Kav::App::Desktop
