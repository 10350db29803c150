#pragma once
// The simulator's player: between frames it looks at the run as a player would (the exp balance,
// the upgrade rows the panel shows, coins on the field, the revive and results popups) and acts
// through the game's own operations. The simulator calls Act after every frame; the player keeps no
// pointers across frames.
//
// Upgrades: among the rows the panel shows, the player saves for the one UpgradeChoice picks and
// buys it as soon as the exp suffices. A run started with super speed waits for the HUD's start
// button: the player presses it.
//
// Skills: the player presses a skill button when the skill helps: the shield and the push-back
// when the tower is low and under attack, bombs, volleys and buffs on a crowd (or a boss). After a
// boss with perks on, it takes the first reel's perk.

#include "app/sim/UpgradeChoice.h"

#include <cstdint>
#include <map>
#include <string>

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
    // The tower counts as low below this share of its health.
    static constexpr float LOW_HEALTH_SHARE_F = 0.5f;
    // Enemies in the tower's range that make a crowd worth an area skill.
    static constexpr int32_t CROWD_SIZE = 4;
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
    // Accepted skill uses of this run by card name (a parent and its child count once each).
    const std::map<std::string, int32_t>& SkillsUsed() const { return m_SkillsUsed; }
    int32_t PerksTaken() const { return m_PerksTaken; }

private:
    void BuyUpgrades();
    void TapCoins();
    void AnswerPopups();
    void UseSkills();

    Settings m_Settings;
    UpgradeChoice m_Choice;
    int32_t m_UpgradesBought = 0;
    int32_t m_CoinsTapped = 0;
    int32_t m_PerksTaken = 0;
    std::map<std::string, int32_t> m_SkillsUsed;
    bool m_ReviveAnswered = false;
    bool m_ResultsClosed = false;
    double m_NextTapRealTime = 0.0;
};

} // namespace Kav::App::Sim
