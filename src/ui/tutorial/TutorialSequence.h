#pragma once
// The step engine of the tutorials. It shows one step at a time through its spotlight
// (GUITutorialAperture), switches on only the step's control and calls the script back when that
// control is pressed; the scripts (GameplayTutorial in the run, MetagameTutorial in the menu)
// derive from it and chain the steps through callbacks and timers. Steps come from content; a
// step's control is found by widget path when the step is shown. A step whose control is not in
// the scene (a screen this build lacks) is skipped: it logs one line and its callback runs at
// once, so the chain goes on. A step whose control has no button never calls back: the script then
// moves on by its timers.
//
// One per scene script, on the script's object; initialised by the script, which the scene's
// controller starts. Button presses arrive in the input phase; the timers run on game time except
// the 0.2 s before a control is switched on, which is real time.

#include "engine/Behaviour.h"
#include "engine/Delegate.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "ui/tutorial/TutorialContent.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Eng {
class Button;
class Transform;
} // namespace Eng

namespace Kav::Core::Tutorial {

class GUITutorialAperture;

class TutorialSequence : public Eng::Behaviour {
public:
    static constexpr double BUTTON_ACTIVATION_DELAY_SECONDS = 0.2;

    // The steps and the spotlight's look; both outlive the scene. Without a layout no spotlight is
    // made and the steps still call back.
    void SetTutorialContent(const TutorialSteps* steps, const TutorialApertureLayout* layout);

    // Makes the spotlight under the screen root; switches the scene's controls off when asked.
    void InitializeTutorialSequece(Eng::Transform* screenRoot, bool deactivateButtons);
    void ActivateSceneButtons(bool state);
    void ActivateSceneScrollRects(bool state);
    static void ActivateSingleButton(Eng::Button* button, bool state);

    // Shows step m_TutorialState (when one remains) and advances it.
    void ShowNextTutorial();
    void ShowNextTutorialAfterTime(float delay);
    // The next step's control, for controls made at run time. Null: the control is not there, so
    // the step is skipped when its turn comes (its callback runs at once).
    void SetTargetForNextTutorial(Eng::Transform* transform);
    // The current control was pressed.
    void OnCurrentTutorialButton();

    int32_t TutorialState() const { return m_TutorialState; }
    void SetTutorialState(int32_t state) { m_TutorialState = state; }
    void SetStepCallback(std::function<void()> callback) { m_OnCurrentTutorialButtonCallback = std::move(callback); }
    // A control that must stay above the spotlight (a skip button).
    void KeepAboveAperture(Eng::Transform* transform) { m_KeepAbove = transform; }

    GUITutorialAperture* Aperture() const { return m_TutorialAperture.Get(); }
    // The step's control once it is switched on and watched (0.2 s after the step shows).
    Eng::Button* CurrentButton() const { return m_CurrentButton.Get(); }
    std::size_t StepCount() const { return m_Targets.size(); }
    // The step last shown, -1 before the first.
    int32_t LastShownStep() const { return m_LastShownStep; }
    // The last step was skipped because its control was missing.
    bool LastStepSkipped() const { return m_LastStepSkipped; }

protected:
    void OnDestroy() override;

    // The widget at a content path in this scene, or null.
    Eng::Transform* FindPath(const std::string& path) const;

    int32_t m_TutorialState = 0;
    std::function<void()> m_OnCurrentTutorialButtonCallback;
    Eng::Ref<GUITutorialAperture> m_TutorialAperture;
    std::vector<TutorialAperatureTarget> m_Targets;
    std::vector<std::string> m_AllSceneButtons;
    std::vector<std::string> m_AllSceneScrollRects;

private:
    Eng::Sequence WatchButtonAfterDelay(Eng::Ref<Eng::Button> button);
    Eng::Sequence ShowNextAfter(float delay);
    void StopWatching();

    const TutorialApertureLayout* m_Layout = nullptr;
    std::vector<Eng::Ref<Eng::Transform>> m_TargetOverrides;
    // Per step: a run-time control was set for it (missing when its reference is empty).
    std::vector<char> m_TargetOverridden;
    Eng::Ref<Eng::Button> m_CurrentButton;
    Eng::Ref<Eng::Transform> m_KeepAbove;
    Eng::Delegate<> m_ButtonListener;
    Eng::SequenceHandle m_ButtonWatch;
    int32_t m_LastShownStep = -1;
    bool m_LastStepSkipped = false;
};

} // namespace Kav::Core::Tutorial
