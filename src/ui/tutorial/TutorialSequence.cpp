/*
 * Runs the tutorial's steps one at a time. SetTutorialContent must come before
 * InitializeTutorialSequece, which needs the layout for the spotlight and the path lists for
 * switching controls off. ShowNextTutorial then shows a step and starts a short wait, after which
 * the step's button is enabled and listened to. A press ends in OnCurrentTutorialButton, which
 * clears the step and runs the script's callback, and that usually asks for the next step. At most
 * one button is watched at a time.
 */
#include "ui/tutorial/TutorialSequence.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiObjects.h"
#include "ui/tutorial/GUITutorialAperture.h"

namespace Kav::Core::Tutorial {

// The steps are copied but the layout is kept by pointer. Null steps replace only the layout. The
// two override lists are sized to match m_Targets, since all three share the step index.
void TutorialSequence::SetTutorialContent(const TutorialSteps* steps, const TutorialApertureLayout* layout)
{
    m_Layout = layout;
    if (!steps)
        return;
    m_Targets = steps->Targets;
    m_AllSceneButtons = steps->SceneButtons;
    m_AllSceneScrollRects = steps->SceneScrollRects;
    m_TargetOverrides.assign(m_Targets.size(), Eng::Ref<Eng::Transform>{});
    m_TargetOverridden.assign(m_Targets.size(), 0);
}

void TutorialSequence::InitializeTutorialSequece(Eng::Transform* screenRoot, bool deactivateButtons)
{
    // Built once and stored, so that StopWatching removes the same delegate that
    // WatchButtonAfterDelay added; it has to exist before the first step is shown.
    m_ButtonListener = Eng::Delegate<>(this, &TutorialSequence::OnCurrentTutorialButton);
    if (screenRoot && m_Layout && !m_TutorialAperture)
        m_TutorialAperture = GUITutorialAperture::Create(GetEngine(), *screenRoot, *m_Layout);
    if (deactivateButtons) {
        ActivateSceneButtons(false);
        ActivateSceneScrollRects(false);
    }
}

// Null means either an empty path or no such object; ShowNextTutorial checks the path itself to
// tell a centred step from a missing control.
Eng::Transform* TutorialSequence::FindPath(const std::string& path) const
{
    if (path.empty())
        return nullptr;
    Eng::GameObject* object = GetEngine().Find(path);
    return object ? &object->GetTransform() : nullptr;
}

void TutorialSequence::ActivateSceneButtons(bool state)
{
    for (const std::string& path : m_AllSceneButtons)
        ActivateSingleButton(Eng::FindComponent<Eng::Button>(GetEngine(), path), state);
}

void TutorialSequence::ActivateSceneScrollRects(bool state)
{
    for (const std::string& path : m_AllSceneScrollRects)
        if (Eng::ScrollRect* scroll = Eng::FindComponent<Eng::ScrollRect>(GetEngine(), path))
            scroll->SetEnabled(state);
}

void TutorialSequence::ActivateSingleButton(Eng::Button* button, bool state)
{
    if (button)
        button->SetInteractable(state);
}

void TutorialSequence::ShowNextTutorial()
{
    if (m_TutorialState < 0 || m_TutorialState >= static_cast<int32_t>(m_Targets.size()))
        return;
    const std::size_t index = static_cast<std::size_t>(m_TutorialState);
    const TutorialAperatureTarget& step = m_Targets[index];
    // Advanced before any callback can run, because a callback may show or retarget the next step.
    // With state 2, step 2 is shown and a SetTargetForNextTutorial made from the callback lands in
    // slot 3.
    ++m_TutorialState;

    // The separate flag is needed because an empty reference alone could mean "no override" or
    // "withdrawn". Both slots are cleared after use, so showing the same step again falls back to
    // its content path.
    const bool overridden = m_TargetOverridden[index] != 0;
    Eng::Transform* target = overridden ? m_TargetOverrides[index].Get() : FindPath(step.TargetTransform);
    m_TargetOverrides[index] = nullptr;
    m_TargetOverridden[index] = 0;
    m_LastShownStep = static_cast<int32_t>(index);
    // An override without a live object always skips, even if the object was destroyed after being
    // set. Without an override, only a non-empty path that finds nothing skips; an empty path is
    // shown with a null target.
    m_LastStepSkipped = !target && (overridden || !step.TargetTransform.empty());
    if (m_LastStepSkipped) {
        // A script that withdraws a step's control (nothing to show it on) skips it on purpose; a
        // path that finds nothing is a fault of the content.
        if (overridden)
            Eng::Log::Info("Tutorial step " + std::to_string(index) + " skipped: nothing to show it on now");
        else
            Eng::Log::Warning("Tutorial step " + std::to_string(index) + " skipped: " + step.TargetTransform +
                              " is not in this scene");
        // Runs a copy, since the callback may call SetStepCallback and replace the function while
        // it is executing. Several missing steps in a row nest here, one callback inside another.
        if (auto callback = m_OnCurrentTutorialButtonCallback)
            callback();
        return;
    }

    if (GUITutorialAperture* aperture = m_TutorialAperture.Get()) {
        aperture->SetTutorialAperature(step, target);
        if (Eng::Transform* above = m_KeepAbove.Get(); above && above->GetGameObject().ActiveInHierarchy())
            above->SetAsLastSibling();
    } else if (step.TimeScale != 0.0f) {
        // With no spotlight to hand the step to, its game speed is applied directly.
        GetEngine().SetTimeScale(step.TimeScale);
    }

    // The previous step may still be waiting or listening; left in place, its button could still
    // advance the chain during this step.
    StopWatching();
    if (Eng::Button* button = target ? target->GetGameObject().GetComponent<Eng::Button>() : nullptr)
        m_ButtonWatch = StartSequence(WatchButtonAfterDelay(button), "TutorialSequence.WatchButton");
}

// Waits in real time so a slowed step does not stretch it: at a time scale of 0.25, 0.2 s of game
// time would last 0.8 s. The weak reference covers a button destroyed during the wait, in which
// case nothing is watched.
Eng::Sequence TutorialSequence::WatchButtonAfterDelay(Eng::Ref<Eng::Button> button)
{
    co_await Eng::WaitReal(BUTTON_ACTIVATION_DELAY_SECONDS);
    if (Eng::Button* live = button.Get()) {
        m_CurrentButton = live;
        ActivateSingleButton(live, true);
        live->OnClick().Add(m_ButtonListener);
    }
}

// The handle is not kept, so StopWatching does not cancel this timer, and two pending calls show
// two steps.
void TutorialSequence::ShowNextTutorialAfterTime(float delay)
{
    StartSequence(ShowNextAfter(delay), "TutorialSequence.ShowNextTutorialAfterTime");
}

Eng::Sequence TutorialSequence::ShowNextAfter(float delay)
{
    co_await Eng::Wait(delay);
    ShowNextTutorial();
}

// Applies to the step at m_TutorialState, so call it before that step is shown. Past the last step
// it does nothing.
void TutorialSequence::SetTargetForNextTutorial(Eng::Transform* transform)
{
    if (m_TutorialState < 0 || m_TutorialState >= static_cast<int32_t>(m_TargetOverrides.size()))
        return;
    m_TargetOverrides[static_cast<std::size_t>(m_TutorialState)] = transform;
    m_TargetOverridden[static_cast<std::size_t>(m_TutorialState)] = 1;
}

void TutorialSequence::StopWatching()
{
    StopSequence(m_ButtonWatch);
    if (Eng::Button* button = m_CurrentButton.Get())
        button->OnClick().Remove(m_ButtonListener);
    m_CurrentButton = nullptr;
}

void TutorialSequence::OnCurrentTutorialButton()
{
    // Must precede StopWatching, which clears m_CurrentButton.
    ActivateSingleButton(m_CurrentButton.Get(), false);
    StopWatching();
    // Hidden before the callback, because the callback may show the next step on this same
    // spotlight and a later hide would remove it.
    if (GUITutorialAperture* aperture = m_TutorialAperture.Get())
        aperture->HideTutorialAperature();
    // The callback may set the next one.
    if (auto callback = m_OnCurrentTutorialButtonCallback)
        callback();
}

// The button may outlive this object, and its listener is bound to this.
void TutorialSequence::OnDestroy() { StopWatching(); }

} // namespace Kav::Core::Tutorial
