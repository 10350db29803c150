#pragma once
// The run's tutorial. In the first run (tutorial phase 0) it introduces the tower and the
// experience, keeps the upgrade panel blocked until 20 experience are collected, walks the player
// through the first upgrades, then hands the run over and, unless the player found it alone,
// points at the time-forward button. In a later run with phase 2 it points at the first skill
// button unless the skill was used within 12 s, and finishes the tutorials (phase 3). Each
// milestone is reported to analytics.
//
// One per run scene, built by the run scene's builder; the run controller initialises it at its
// start-up when the saved phase is 0 or 2. Its timers run on game time unless noted.

#include "ui/tutorial/TutorialSequence.h"

#include <cstdint>

namespace Eng {
class Button;
class GameObject;
} // namespace Eng

namespace Kav::Gameplay::GUI {
class GUIGameplayManager;
}

namespace Kav::Gameplay::Tutorial {

class GameplayTutorial : public Core::Tutorial::TutorialSequence {
public:
    static constexpr float UPGRADES_EXP = 20.0f;
    static constexpr float FIRST_STEP_DELAY_SECONDS = 5.0f;
    static constexpr float SECOND_STEP_DELAY_SECONDS = 13.0f;
    static constexpr double RELEASE_REAL_SECONDS = 6.0;
    static constexpr float TIME_FORWARD_HINT_DELAY_SECONDS = 10.0f;
    static constexpr float TIME_FORWARD_GAME_SPEED = 2.0f;
    static constexpr float SKILL_HINT_DELAY_SECONDS = 12.0f;
    // Indices of the content's step list.
    static constexpr int32_t FIRST_UPGRADE_STEP = 2;
    static constexpr int32_t SKILL_STEP = 9;

    struct SceneReferences {
        Eng::Ref<GUI::GUIGameplayManager> Hud;
        // The upgrade panel, blocked until the upgrade steps.
        Eng::Ref<Eng::Transform> UpgradesPanel;
    };

    GameplayTutorial(const Core::Tutorial::TutorialSteps* steps, const Core::Tutorial::TutorialApertureLayout* layout,
                     SceneReferences references);

    void InitializeGameplayTutorial();

    bool TimeTried() const { return m_TimeTried; }
    bool CardTried() const { return m_CardTried; }
    bool UpgradesBlocked() const;

protected:
    void OnDestroy() override;

private:
    void StartFirstRun();
    void StartSkillRun();
    void OnExpChanged();
    void OnUpgradeStepPressed();
    Eng::Sequence ShowIntroSteps();
    Eng::Sequence Release();
    Eng::Sequence ShowSkillHint();
    void OnTimeForwardHintPressed();
    void OnSkillHintPressed();
    void SetUpgradesBlock(bool blocked);
    Eng::Button* ActiveCardButton() const;
    static void SaveFinished();

    SceneReferences m_References;
    Eng::Ref<Eng::GameObject> m_UpgradesButtonBlock;
    Eng::Ref<Eng::Button> m_TimeForwardButton;
    Eng::Ref<Eng::Button> m_ActiveCardButton;
    Eng::Delegate<> m_ExpListener;
    Eng::Delegate<> m_TimeForwardListener;
    Eng::Delegate<> m_CardListener;
    bool m_ExpListening = false;
    bool m_TimeTried = false;
    bool m_CardTried = false;
    float m_CurrentTimeScale = 1.0f;
};

} // namespace Kav::Gameplay::Tutorial
