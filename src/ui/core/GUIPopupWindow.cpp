#include "ui/core/GUIPopupWindow.h"

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "ui/core/GUIGroup.h"

namespace Kav::Metagame::GUI {

void GUIPopupWindow::SetGroup(Core::GUI::GUIGroup* group) { m_Group = group; }

Core::GUI::GUIGroup* GUIPopupWindow::Group() const
{
    if (!m_Group)
        m_Group = GetComponent<Core::GUI::GUIGroup>();
    return m_Group.Get();
}

bool GUIPopupWindow::PopupVisible() const
{
    const Core::GUI::GUIGroup* group = Group();
    return group && group->IsEnabled();
}

void GUIPopupWindow::ShowPopupWindow()
{
    ++OpenedPopups;
    if (GetEngine().ActiveScene() == 0 && m_TransferPopup) {
        // A copy: the hook may be replaced while it runs.
        const TransferPopupHook transfer = m_TransferPopup;
        transfer(*this);
    }
    if (Eng::Transform* window = m_WindowTransform.Get()) {
        auto& tweens = Eng::TweenSystem::Of(GetEngine());
        tweens.KillByTarget(window);
        window->SetLocalScale(Eng::Vector3(WINDOW_START_SCALE, WINDOW_START_SCALE, WINDOW_START_SCALE));
        // Real time like the group's fade: the pause popup opens at a game speed of 0.001, where a
        // game-time pop would leave its frame shrunk for minutes.
        tweens.Scale(*window, WINDOW_POP_SCALE, WINDOW_POP_DURATION).SetEase(Eng::e_Ease::InQuad).SetRealTime(true);
        tweens.Scale(*window, 1.0f, WINDOW_SETTLE_DURATION)
            .SetDelay(WINDOW_POP_DURATION)
            .SetEase(Eng::e_Ease::OutQuad)
            .SetRealTime(true);
    }
    if (Core::GUI::GUIGroup* group = Group())
        group->ShowGroup(true);
}

void GUIPopupWindow::HidePopupWindow()
{
    if (PopupVisible()) {
        // One frame later, so that the gesture closing the popup is not also taken as a swipe.
        ++m_PendingCloses;
        if (GetGameObject().ActiveInHierarchy() && !IsDestroying())
            StartSequence(CountCloseNextFrame(), "GUIPopupWindow.CountClose");
        else
            CountPendingCloses();
    }
    if (Core::GUI::GUIGroup* group = Group())
        group->ShowGroup(false);
}

Eng::Sequence GUIPopupWindow::CountCloseNextFrame()
{
    co_await Eng::NextFrame();
    if (m_PendingCloses > 0) {
        --m_PendingCloses;
        CountClosed();
    }
}

void GUIPopupWindow::OnDisable() { CountPendingCloses(); }

void GUIPopupWindow::CountPendingCloses()
{
    for (; m_PendingCloses > 0; --m_PendingCloses)
        CountClosed();
}

void GUIPopupWindow::CountClosed()
{
    if (OpenedPopups > 0)
        --OpenedPopups;
}

} // namespace Kav::Metagame::GUI
