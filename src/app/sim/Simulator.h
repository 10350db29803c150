#pragma once
// Plays the game's loop headless at a fixed step, as fast as the CPU allows, on one engine and one
// save carried from run to run: the real menu scene, whose start-up sends a fresh save straight
// into the first run, and the run scene. The automatic player plays each run; after it, the menu
// player spends the visit in the menu (rewards, permanent upgrades) and starts the next run from
// there. A run lasts from the load of the run scene until the results have returned to the menu,
// or until the game-time cap. Owns the engine and its simulated wall clock; the content and the
// save are the caller's and must outlive it.

#include "app/sim/AutoPlayer.h"
#include "app/sim/MenuPlayer.h"
#include "app/sim/SimRunResult.h"
#include "engine/WallClock.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace Eng {
class Engine;
}
namespace Platform {
class IPreferenceStore;
}

namespace Kav::App {
struct GameContent;
}

namespace Kav::App::Sim {

class Simulator {
public:
    struct Settings {
        uint32_t Seed = 1;
        // The game-speed factor the player picks in the run (1 to 5).
        float Speed = 1.0f;
        // Real seconds of one frame.
        double Step = 0.02;
        // Game seconds after which a run is cut short.
        double MaxGameSeconds = 7200.0;
        AutoPlayer::Settings Player;
        MenuPlayer::Settings Menu;
    };

    // A menu visit that has not reached the run or the menu player's readiness after this long is
    // given up (with a warning): a menu that never finishes its start-up.
    static constexpr double MAX_MENU_GAME_SECONDS = 600.0;

    // Progress of the current run, at most a few times per wall second: (run, level, game seconds).
    using ProgressListener = std::function<void(int32_t, int32_t, double)>;

    // The simulated wall clock starts at START_TIME, so that a seed always gives the same runs.
    static Platform::UtcTime StartTime();

    Simulator(const GameContent& content, Platform::IPreferenceStore& save, Settings settings);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    void SetProgressListener(ProgressListener listener) { m_Progress = std::move(listener); }

    // Plays the next run to its end, then the menu visit after it (see SimRunResult). The first
    // call launches the game.
    SimRunResult PlayRun();

    // The menu before the first run: empty on a fresh save, whose menu goes straight into the run.
    const SimMenuVisit& FirstVisit() const { return m_FirstVisit; }

    Eng::Engine& Engine() { return *m_Engine; }

private:
    // Ticks the menu until the run scene is loaded; false when it never was.
    bool GoToRun();
    void VisitMenu(SimMenuVisit& visit);
    void RecordVisit(SimMenuVisit& visit, double gameStart, std::chrono::steady_clock::time_point wallStart) const;

    const GameContent& m_Content;
    Settings m_Settings;
    Eng::ManualWallClock m_Clock;
    std::unique_ptr<Eng::Engine> m_Engine;
    // One frame, with the currency balances watched before and after it.
    void Step();
    void ObserveCurrencies();
    // Adds the menu player's economy figures of the visit just ended.
    void CollectEconomy();

    AutoPlayer m_Player;
    // The balances last seen and what came in and went out since the run began.
    struct Balances {
        float Gems = 0.0f, SmallKeys = 0.0f, BigKeys = 0.0f;
        bool Known = false;
    } m_Balances;
    SimEconomy m_Economy;
    MenuPlayer m_MenuPlayer;
    ProgressListener m_Progress;
    int32_t m_RunsPlayed = 0;
    bool m_Launched = false;
    SimMenuVisit m_FirstVisit;
};

} // namespace Kav::App::Sim
