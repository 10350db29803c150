/*
 * Shows the name and description of a taken perk for a short time. ShowPerkActivated sets the
 * texts and restarts ShowSequence, which waits, pops the banner in and later fades it out. A call
 * during a running sequence stops it, so the delay starts over with the latest perk.
 */
#include "ui/gameplay/boss/GUIPerkActivated.h"

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace Kav::Gameplay::GUI {

GUIPerkActivated::GUIPerkActivated(References references)
    : m_Group(references.Group), m_PerkName(references.PerkName), m_PerkDescription(references.PerkDescription)
{
}

void GUIPerkActivated::ShowPerkActivated(const std::string& perkName, const std::string& perkDescription)
{
    m_PerkNameText = perkName;
    m_PerkDescriptionText = perkDescription;
    ++m_TimesShown;
    if (Eng::Text* name = m_PerkName.Get())
        name->SetText(perkName);
    if (Eng::Text* description = m_PerkDescription.Get())
        description->SetText(perkDescription);
    StopSequence(m_Showing);
    m_Showing = StartSequence(ShowSequence(), "GUIPerkActivated.Show");
}

Eng::Sequence GUIPerkActivated::ShowSequence()
{
    co_await Eng::Wait(SHOW_DELAY_SECONDS);
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    Eng::Transform& transform = GetTransform();
    // Starts at double size and shrinks to normal while the alpha rises over the same POP_SECONDS.
    transform.SetLocalScale(Eng::Vector3::One() * 2.0f);
    tweens.Scale(transform, 1.0f, POP_SECONDS).SetEase(Platform::e_Ease::OutQuad);
    if (Eng::CanvasGroup* group = m_Group.Get()) {
        group->SetAlpha(0.0f);
        tweens.To([group] { return group->Alpha(); }, [group](float alpha) { group->SetAlpha(alpha); }, 1.0f,
                  POP_SECONDS)
            .SetTarget(group);
    }
    // Starts together with the pop, not after it, and runs on even while game time is slowed or
    // stopped.
    co_await Eng::WaitReal(SHOWN_REAL_SECONDS);
    // Fetched again because the group may have gone during the wait. The fade needs real time as
    // well, or it would hang while the game is paused.
    if (Eng::CanvasGroup* group = m_Group.Get())
        tweens.To([group] { return group->Alpha(); }, [group](float alpha) { group->SetAlpha(alpha); }, 0.0f,
                  POP_SECONDS)
            .SetTarget(group)
            .SetRealTime(true);
}

} // namespace Kav::Gameplay::GUI
