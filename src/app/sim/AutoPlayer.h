#pragma once
// The simulator's player: between frames it looks at the run as a player would (the exp balance,
// the upgrade rows the panel shows, coins on the field, the revive and results popups) and acts
// through the game's own operations. The simulator calls Act after every frame; the player keeps no
// pointers across frames.
//
// Upgrades: a row is shown when its place in its category is within the category's bought locks.
// Among the shown rows that are not capped, the player saves for the one with the lowest weighted
// price and buys it as soon as the exp suffices, so that cheap rows do not starve the strong ones.

#include "gameplay/towers/e_TowerStats.h"

#include <cstdint>
#include <vector>

namespace Eng {
class Engine;
}

namespace Kav::App::Sim {

class AutoPlayer {
public:
    struct Settings {
        // Accept the revive offer (for an advert) instead of declining it.
        bool Revive = false;
    };

    // One row of the upgrade panel: its stat and how reluctantly the player buys it (its price is
    // multiplied by the weight when rows are compared).
    struct UpgradeRow {
        Metagame::Towers::e_TowerStats Stat;
        float Weight = 1.0f;
    };

    // How far from the touched coin a tap picks up coins.
    static constexpr float TAP_RADIUS_F = 2.0f;
    static constexpr double TAP_INTERVAL_REAL_SECONDS = 0.25;

    explicit AutoPlayer(Settings settings) : m_Settings(settings) {}

    // The rows of each category in unlocking order.
    static const std::vector<UpgradeRow>& OffensiveRows();
    static const std::vector<UpgradeRow>& DefensiveRows();
    static const std::vector<UpgradeRow>& MoneyRows();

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
    int32_t m_UpgradesBought = 0;
    int32_t m_CoinsTapped = 0;
    bool m_ReviveAnswered = false;
    bool m_ResultsClosed = false;
    double m_NextTapRealTime = 0.0;
};

} // namespace Kav::App::Sim
