#pragma once
// The menu tutorial, started by the menu's start-up when the saved tutorial phase is 1. It leads
// the player step by step: a permanent upgrade, the quests and the tutorial quest's reward, a chest
// in the store, a card's info and equipping it, the experience blessing, and then reveals the rest
// of the menu (Play included), saves phase 2 and reports the end. A restart in the middle resumes
// from the tutorial quest's state, the keys and the tutorial card. Steps whose screens this build
// lacks are skipped (TutorialSequence), so the tutorial always reaches its end.
//
// One per menu scene, built by the menu scene's builder; called from the start-up's sequence after
// the menu screen has initialised. Presses arrive in the input phase; timers run on game time.

#include "ui/tutorial/TutorialSequence.h"

#include <cstdint>
#include <string>

namespace Eng {
class Button;
}

namespace Kav::Metagame::Tutorial {

class MetagameTutorial : public Core::Tutorial::TutorialSequence {
public:
    static constexpr int32_t TUTORIAL_PHASE_AFTER_MENU = 2;
    static constexpr int32_t MENU_FINISHED_STEP = 11;
    static constexpr float TUTORIAL_GOLD = 80.0f;
    // Indices of the content's step list where a resumed tutorial goes on.
    static constexpr int32_t QUESTS_STEP = 4;
    static constexpr int32_t STORE_STEP = 7;
    static constexpr int32_t CARDS_STEP = 10;
    static constexpr int32_t SECOND_PLAY_STEP = 17;
    static constexpr int32_t LAST_STEP = 20;

    // Content without menu steps (the tests' small content) has nothing to lead through: the
    // tutorial then ends at once, as the guided one ends. Tests of the pending menu switch it off.
    static inline bool FinishesAtOnceWithoutSteps = true;

    MetagameTutorial() = default;
    MetagameTutorial(const Core::Tutorial::TutorialSteps* steps, const Core::Tutorial::TutorialApertureLayout* layout,
                     std::string firstCard);

    void InitializeMetagameTutorial();
    bool Started() const { return m_Started; }
    bool Finished() const { return m_Finished; }
    // The gold the tutorial handed over for its upgrade step.
    float GoldGiven() const { return m_GoldGiven; }

protected:
    void OnDestroy() override;

private:
    // The chain of step callbacks.
    void OnUpgradesTab();
    void OnDamageUpgrade();
    void OnPlayTab();
    void OnQuestsButton();
    void OnQuestRewardCollected();
    void OnQuestsClosed();
    void OnStoreTab();
    void OnChestOpened();
    void OnChestRewardCollected();
    void OnCardsTab();
    void OnCardPressed();
    void OnCardInfo();
    void OnCardInfoClosed();
    void OnCardEquipped();
    void OnSecondPlayTab();
    void OnBlessingsButton();
    void OnFreeBlessing();
    void OnBlessingRewardCollected();
    void OnBlessingsClosed();
    void FinishMetagameTutorial();

    Eng::Sequence ContinueAfter(float delay, void (MetagameTutorial::*step)());
    Eng::Sequence FinishAfter(float delay);
    void WatchCollectButton(void (MetagameTutorial::*onCollect)());
    void StopWatchingCollect();
    void OnCollectButton();
    Eng::Button* CollectButton() const;
    // The tutorial card's controls, null when this build has no card screen.
    Eng::Transform* CardControl(int32_t which) const;
    void EnsureTutorialCard();
    bool TutorialCardEquipped() const;
    // The grid's card buttons stay off until the menu is built again.
    void SwitchOffCardGrid();

    std::string m_FirstCard;
    Eng::Ref<Eng::Button> m_CollectRewardButton;
    Eng::Delegate<> m_CollectListener;
    void (MetagameTutorial::*m_OnCollect)() = nullptr;
    float m_GoldGiven = 0.0f;
    bool m_Started = false;
    bool m_Finished = false;
};

} // namespace Kav::Metagame::Tutorial
