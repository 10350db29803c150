#pragma once
// A part of a screen that is shown and hidden as a whole: through the CanvasGroup on its object
// (alpha, interactable, blocks raycasts) and, when there is one, the Canvas there too. Screens own
// their groups and call them from any phase; fades run on real time in the tween phase, slides on
// game time, and the group's shown state changes only when a fade or slide ends.
//
// The CanvasGroup (and Canvas) must be on the object before the group is added, since the group
// finds them at creation; InitializeGroup(true) finds them again.

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace Eng {
class Canvas;
class CanvasGroup;
} // namespace Eng

namespace Kav::Core::GUI {

class GUIGroup : public Eng::Behaviour {
public:
    static constexpr float c_TransitionDuration = 0.15f;

    // Finds the components unless initialised already (skipCheck: find them again). The first
    // time, the group is shown at once.
    void InitializeGroup(bool skipCheck);

    // Apply the state at once; nothing when the group is already in it.
    void ShowGroupImmediately(bool state);
    void HideGroupImmediately() { ShowGroupImmediately(false); }

    // Fades the alpha to the state after m_TransitionDelay over c_TransitionDuration on real time;
    // the group takes the state when the fade ends. Nothing when the group is already in it, which
    // also means a hide during a fade-in (and a show during a fade-out) is ignored.
    void ShowGroup(bool state);
    void HideGroup() { ShowGroup(false); }
    // Slides the local x between 0 and a screen width to the left (fromLeft) or right over
    // c_TransitionDuration game seconds; instant keeps x at 0. The group takes the state at the end;
    // a hidden group being shown is visible (not yet interactable) while it slides in.
    void ShowGroupSlideTransition(bool state, bool fromLeft, bool instant);

    bool IsEnabled() const { return m_IsEnabled; }
    // The canvas group's interactable flag only.
    void EnableGroupInteractions(bool state);

    float TransitionDelay() const { return m_TransitionDelay; }
    void SetTransitionDelay(float seconds) { m_TransitionDelay = seconds; }
    Eng::CanvasGroup* GetCanvasGroup() const { return m_CanvasGroup.Get(); }

    // The slide distance: the root canvas width taken by the first group that starts.
    static float ScreenWidth() { return m_ScreenWidth; }
    static void ResetScreenWidth() { m_ScreenWidth = 0.0f; }

protected:
    void Awake() override { InitializeGroup(false); }
    void Start() override;

private:
    void Apply(bool state);

    float m_TransitionDelay = 0.0f;
    Eng::Ref<Eng::Canvas> m_Canvas;
    Eng::Ref<Eng::CanvasGroup> m_CanvasGroup;
    bool m_IsEnabled = false;
    bool m_HasCanvas = false;
    bool m_IsInitialized = false;
    // The canvas group's values while shown.
    bool m_Interactable = true;
    bool m_BlocksRaycast = true;

    static inline float m_ScreenWidth = 0.0f;
};

} // namespace Kav::Core::GUI
