#pragma once
// The simulator's player: between frames it looks at the run as a player would (the exp balance,
// the upgrade rows the panel shows, coins on the field, the revive and results popups) and acts
// through the game's own operations. The simulator calls Act after every frame; the player keeps no
// pointers across frames.
//
// Upgrades: among the rows the panel shows, the player saves for the one UpgradeChoice picks and
// buys it as soon as the exp suffices. A run started with super speed waits for the HUD's start
// button: the player presses it.

#include "app/sim/UpgradeChoice.h"

#include <cstdint>

namespace Eng {
class Engine;
}
namespace Kav::Gameplay::GUI {
struct UpgradePanelLayout;
}

namespace Kav::App::Sim {

class AutoPlayer {
public:
    struct Settings {
        // Accept the revive offer (for an advert) instead of declining it.
        bool Revive = false;
        // The panel whose lines the player sees; the shipped panel's when null. Must outlive the
        // player.
        const Gameplay::GUI::UpgradePanelLayout* Panel = nullptr;
    };

    // How far from the touched coin a tap picks up coins.
    static constexpr float TAP_RADIUS_F = 2.0f;
    static constexpr double TAP_INTERVAL_REAL_SECONDS = 0.25;
    // A frame buys at most this many upgrades: whatever the price curves, a frame ends.
    static constexpr int32_t MAX_UPGRADES_PER_FRAME = 256;

    explicit AutoPlayer(Settings settings) : m_Settings(settings), m_Choice(settings.Panel) {}

    // Forgets what it did in the last run.
    void BeginRun();
    void Act(Eng::Engine& engine);

    int32_t UpgradesBought() const { return m_UpgradesBought; }
    int32_t CoinsTapped() const { return m_CoinsTapped; }
    bool ReviveAnswered() const { return m_ReviveAnswered; }
    bool ResultsClosed() const { return m_ResultsClosed; }

private:
    void BuyUpgrades();
    void TapCoins();
    void AnswerPopups();

    Settings m_Settings;
    UpgradeChoice m_Choice;
    int32_t m_UpgradesBought = 0;
    int32_t m_CoinsTapped = 0;
    bool m_ReviveAnswered = false;
    bool m_ResultsClosed = false;
    double m_NextTapRealTime = 0.0;
};

} // namespace Kav::App::Sim
