#pragma once
// The full-screen cover faded between scenes. Its CanvasGroup (the cover) sits on its own object
// and must be there before the transition is added. The menu and run screens call FadeIn before a
// scene load and FadeOut once the new scene stands; the fades run on game time in the tween phase.
// Every cover created after the first one in the process starts covered, so a newly loaded scene
// does not flash before its fade-out.

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/tween/Tween.h"

namespace Eng {
class CanvasGroup;
}

namespace Kav::Core::GUI {

class GUIScreenTransition : public Eng::Behaviour {
public:
    static constexpr float FADE_IN_WAIT_EXTRA = 0.1f;
    static constexpr float FADE_OUT_DELAY = 0.1f;

    // Cover to 1 over the transition duration; returns the seconds a caller waits before loading.
    float FadeIn();
    // Cover to 0 over the transition duration after 0.1 s.
    void FadeOut();
    // Stops the running fade and fades to 1 (end) or 0 after the delay; returns the duration.
    float AnimateTransition(bool end, float delay);
    // At once; stops the running fade.
    void SetAlpha(float alpha);
    float Alpha() const;

    float TransitionDuration() const { return m_TransitionDuration; }
    void SetTransitionDuration(float seconds) { m_TransitionDuration = seconds; }
    Eng::CanvasGroup* CoverGroup() const { return m_Group.Get(); }
    // The images' own group, kept for the screen that lays the cover out; fades go through the cover.
    Eng::CanvasGroup* ImagesGroup() const { return m_Images.Get(); }
    void SetImagesGroup(Eng::CanvasGroup* images) { m_Images = images; }

    static bool FirstStart() { return m_FirstStart; }
    static void ResetFirstStart() { m_FirstStart = true; }

protected:
    void Awake() override;

private:
    Eng::Ref<Eng::CanvasGroup> m_Group;
    Eng::Ref<Eng::CanvasGroup> m_Images;
    float m_TransitionDuration = 0.3f;
    Eng::Tween m_Fade;

    static inline bool m_FirstStart = true;
};

} // namespace Kav::Core::GUI
