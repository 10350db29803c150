/*
 * Fades the cover by tweening its CanvasGroup's alpha, with one tween handle shared by the fades
 * and the direct setter. Awake looks the group up once; without it, fades and SetAlpha change
 * nothing and Alpha reads 0.
 */
#include "ui/core/GUIScreenTransition.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"

namespace Kav::Core::GUI {

void GUIScreenTransition::Awake()
{
    m_Group = GetComponent<Eng::CanvasGroup>();
    if (!m_Group)
        Eng::Log::Warning("GUIScreenTransition on " + GetGameObject().Name() + ": no CanvasGroup to fade");
    if (!m_FirstStart)
        SetAlpha(1.0f);
    // Shared by the whole class, so the first Awake clears it even when no group was found.
    m_FirstStart = false;
}

float GUIScreenTransition::FadeIn()
{
    AnimateTransition(true, 0.0f);
    // With the default duration, 0.3 + 0.1 = 0.4 s.
    return m_TransitionDuration + FADE_IN_WAIT_EXTRA;
}

void GUIScreenTransition::FadeOut() { AnimateTransition(false, FADE_OUT_DELAY); }

float GUIScreenTransition::AnimateTransition(bool end, float delay)
{
    // Otherwise the old tween would go on writing alpha against the new one.
    m_Fade.Kill();
    if (Eng::CanvasGroup* group = m_Group.Get()) {
        m_Fade = Eng::TweenSystem::Of(GetEngine())
                     .To([group] { return group->Alpha(); }, [group](float alpha) { group->SetAlpha(alpha); },
                         end ? 1.0f : 0.0f, m_TransitionDuration)
                     .SetTarget(group)
                     .SetDelay(delay)
                     .SetEase(Eng::e_Ease::OutQuad);
    }
    // Leaves the delay out: a fade of 0.3 s delayed by 0.1 s still returns 0.3.
    return m_TransitionDuration;
}

void GUIScreenTransition::SetAlpha(float alpha)
{
    m_Fade.Kill();
    if (Eng::CanvasGroup* group = m_Group.Get())
        group->SetAlpha(alpha);
}

float GUIScreenTransition::Alpha() const
{
    const Eng::CanvasGroup* group = m_Group.Get();
    return group ? group->Alpha() : 0.0f;
}

} // namespace Kav::Core::GUI
