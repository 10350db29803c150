#pragma once
// The game as the desktop runs it: one engine over the player's save with the real scenes (0 the
// menu, 1 the run), started as a first launch would be. Owns the engine; the content and the save
// are the caller's and must outlive it. The front end calls Tick once per fixed step and reads the
// engine to draw; everything here acts through the game's own operations and the UI model's input,
// like a player. Main thread only.

#include "app/sim/AutoPlayer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <optional>

namespace Eng {
class Engine;
}
namespace Platform {
class IPreferenceStore;
}

namespace Kav::App {
struct GameContent;
}

namespace Kav::App::Desktop {

class DesktopGame {
public:
    struct Settings {
        uint32_t Seed = 1;
        float ScreenWidth = 540.0f;
        float ScreenHeight = 960.0f;
        // Press the menu's Play button whenever the menu stands (a returning player's launch).
        bool StartRun = false;
        // Press this menu tab ("store", "cards", "play", "upgrades", "equipment") once the menu
        // stands; empty for none.
        std::string MenuTab;
        // Press this upgrade tab of the run ("offensive", "defensive", "money") or its pause
        // button ("pause") once the run's panel stands, once per run; "gameover" fells the tower
        // instead, for a look at the revive offer and the results. Empty for none.
        std::string RunTab;
        // The simulator's automatic player acts after every step of a run; it also accepts the
        // consent screen and presses Play whenever the menu stands, as StartRun does.
        bool AutoPlay = false;
        // Keeps this many enemies on the field (a load test of the front end); 0 for none.
        int32_t StressEnemies = 0;
        // A developer's look at a chapter: each run moves into this chapter (0 the first) as soon
        // as it stands, as the run's own chapter switch does; -1 to play from the first as usual.
        int32_t Chapter = -1;
        // A developer's look at a boss: the chapter's boss is brought onto the field once per run.
        bool BringBoss = false;
    };

    DesktopGame(const GameContent& content, Platform::IPreferenceStore& save, Settings settings);
    static bool IsMenuTabName(std::string_view name);
    static bool IsRunTabName(std::string_view name);
    ~DesktopGame();
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    // Loads the menu scene; the first Tick builds it.
    void Launch();
    // One frame of the game, then the helpers that act between frames.
    void Tick(double realSeconds);

    // Escape: the run's pause button, or its resume when the pause popup is up; nothing elsewhere.
    void TogglePause();
    // Taps the menu's Play button through the input when one is shown and takes presses;
    // otherwise asks the menu controller directly, as its button would. False outside the menu.
    bool PressPlay();

    Eng::Engine& Engine() { return *m_Engine; }
    bool InRun() const;

private:
    void KeepStressEnemies();
    // The --chapter and --boss looks, once per run; true once done.
    bool MoveToChapter();
    bool BringBoss();
    bool PressMenuTab();
    bool PressRunTab();
    bool ConsentShowing() const;
    // Taps the shown consent page's accept button; false when there is none to tap.
    bool AnswerConsent();
    // The automatic player presses what the menu tutorial points at (and its reward popup's collect).
    void FollowMenuTutorial();

    const GameContent& m_Content;
    Settings m_Settings;
    std::unique_ptr<Eng::Engine> m_Engine;
    std::optional<Sim::AutoPlayer> m_Player;
    bool m_PlayerInRun = false;
    // Play is pressed once per menu visit.
    bool m_PlayPressed = false;
    // The --menu-tab press, once per menu visit.
    bool m_MenuTabPressed = false;
    int m_ChestFrames = 0;
    // The --run-tab press, once per run.
    bool m_RunTabPressed = false;
    bool m_StressRefusalLogged = false;
    bool m_ChapterMoved = false;
    bool m_BossBrought = false;
    // Frames left before the consent screen may be tapped again (a tap is queued, not instant).
    int32_t m_ConsentWaitFrames = 0;
};

} // namespace Kav::App::Desktop
