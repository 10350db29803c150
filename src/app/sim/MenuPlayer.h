#pragma once
// The simulator's player in the menu between runs. Once the menu's start-up has finished
// (MetagameManager::IsInitialized) it acts through the game's own operations as a player would:
// it claims every claimable chapter reward and quest and steps the reward popup through, then spends its
// gold on permanent upgrades and upgrade locks, through the menu's upgrade panel (its rows and lock
// widgets) when the menu has one and else through the tower stat set. Asked to start the next run,
// it takes super speed when that makes sense (unlocked, a charge left, an offer beyond the first
// chapter), else it presses the menu's Play and answers the super-speed offer that Play may open.
//
// Cards: every unlocked card that is not equipped goes into a free slot (rarest first, passive
// before active on a tie), through the cards tab's views when the menu has them; then each equipped
// card that has the copies is upgraded while twice its price is in hand, before the gold goes to the
// tower's upgrades.
//
// Upgrades: UpgradeChoice picks the row to save for, as in a run but on gold prices; the next lock
// of a category competes with it at its price times LockWeight. The player buys while it can pay
// for the best of them and stops (saving its gold) when it cannot.
//
// The economy, before the upgrades and one action a frame:
// every free reward, an advert for each blessing that has no time left, every chest a key opens,
// the free super-speed charge, and, by a simple rule, a small chest for gems whenever the gems
// cover twice its price. Adverts are watched at once: the reward is given in the frame of the press
// (the cap counted as a press would), so that the run does not depend on the advert stand-in's thread.
//
// The simulator calls Act after every frame of the menu scene; the player keeps no pointers across
// frames. A visit lasts from the menu's load to the run's load.

#include "app/sim/UpgradeChoice.h"

#include <cstdint>

namespace Eng {
class Engine;
}
namespace Kav::Gameplay::GUI {
struct UpgradePanelLayout;
}

namespace Kav::App::Sim {

class MenuPlayer {
public:
    struct Settings {
        // Take super speed when it is offered and sensible.
        bool SuperSpeed = true;
        // The panel whose lines the player sees; the shipped panel's when null. Must outlive the
        // player.
        const Gameplay::GUI::UpgradePanelLayout* Panel = nullptr;
        // A lock is compared with the rows at its gold price times this.
        float LockWeight = 0.25f;
        // Free rewards, blessings, chests and the shop; off, the visit claims and upgrades only.
        bool Economy = true;
        // Developer option: at the first visit every locked card is unlocked and gets this many
        // copies (0: cards come only from the game).
        int32_t GrantCardCopies = 0;
    };

    // Guards against an operation that takes the gold but changes nothing.
    static constexpr int32_t MAX_PURCHASES_PER_VISIT = 100000;
    static constexpr int32_t MAX_POPUP_STEPS = 100;

    explicit MenuPlayer(Settings settings) : m_Settings(settings), m_Choice(settings.Panel) {}

    // A new visit: forgets the figures of the last one.
    void BeginVisit();
    // After every frame of the menu scene.
    void Act(Eng::Engine& engine);
    // The visit's work is done: rewards claimed, the reward popup stepped through, gold spent.
    bool Ready() const { return m_Visit.Spent && !m_Visit.PopupPending; }
    // Once ready, asks the menu for the next run (super speed or Play), once per visit; later calls
    // answer the super-speed offer that Play may have opened. true once the run has been asked for.
    bool StartRun(Eng::Engine& engine);

    // The figures of this visit.
    int32_t GoldSpent() const { return m_Visit.GoldSpent; }
    int32_t RewardsClaimed() const { return m_Visit.RewardsClaimed; }
    int32_t RewardGold() const { return m_Visit.RewardGold; }
    int32_t QuestsClaimed() const { return m_Visit.QuestsClaimed; }
    int32_t UpgradesBought() const { return m_Visit.UpgradesBought; }
    int32_t LocksBought() const { return m_Visit.LocksBought; }
    int32_t PopupSteps() const { return m_Visit.PopupSteps; }
    // The next run was asked for with super speed.
    bool SuperSpeedUsed() const { return m_Visit.SuperSpeedUsed; }
    int32_t ChestsOpened() const { return m_Visit.ChestsOpened; }
    int32_t CardsUnlocked() const { return m_Visit.CardsUnlocked; }
    int32_t FreeRewardsTaken() const { return m_Visit.FreeRewardsTaken; }
    int32_t BlessingAdverts() const { return m_Visit.BlessingAdverts; }
    int32_t ShopPurchases() const { return m_Visit.ShopPurchases; }
    // Purchases made by pressing the menu's upgrade panel (its rows and lock widgets) rather than
    // through the stat set.
    int32_t PanelPurchases() const { return m_Visit.PanelPurchases; }
    int32_t CardsEquipped() const { return m_Visit.CardsEquipped; }
    int32_t CardUpgrades() const { return m_Visit.CardUpgrades; }

private:
    // During the menu tutorial: presses what the tutorial points at, as a player would.
    void FollowMenuTutorial(Eng::Engine& engine);
    void ClaimRewards();
    void ClaimQuests();
    // One economy action; false when there is nothing (left) to do this visit.
    bool ActOnEconomy();
    void OpenChest(std::size_t item);
    void GrantCards();
    void ManageCards();
    void StepRewardPopup();
    void BuyUpgrades(Eng::Engine& engine);
    // One purchase through the panel, else the stat set; false when nothing was bought.
    bool BuyStat(Eng::Engine& engine, Metagame::Towers::e_TowerStats stat);
    bool BuyLock(Eng::Engine& engine, int32_t category);
    bool WantsSuperSpeed() const;
    void UseSuperSpeed();

    Settings m_Settings;
    UpgradeChoice m_Choice;
    // What one visit did and where it stands; a new visit starts from a fresh one.
    struct Visit {
        bool Claimed = false;
        bool Spent = false;
        bool PopupPending = false;
        bool RunRequested = false;
        bool SuperSpeedUsed = false;
        int32_t GoldSpent = 0;
        int32_t RewardsClaimed = 0;
        int32_t RewardGold = 0;
        int32_t QuestsClaimed = 0;
        int32_t UpgradesBought = 0;
        int32_t LocksBought = 0;
        int32_t PopupSteps = 0;
        int32_t PanelPurchases = 0;
        bool TutorialGoldCounted = false;
        bool EconomyDone = false;
        int32_t EconomyActions = 0;
        int32_t ChestsOpened = 0;
        int32_t CardsUnlocked = 0;
        int32_t FreeRewardsTaken = 0;
        int32_t BlessingAdverts = 0;
        int32_t ShopPurchases = 0;
        int32_t CardsEquipped = 0;
        int32_t CardUpgrades = 0;
    };
    Visit m_Visit;
    bool m_CardsGranted = false;
};

} // namespace Kav::App::Sim
