#include "ui/upgrades/GUIStatUpgradePointerEvents.h"

#include "engine/Engine.h"
#include "ui/upgrades/GUIUpgradesView.h"

namespace Kav::Gameplay::GUI {

namespace {

// Summed frame steps land a hair either side of a due time.
constexpr double DUE_TOLERANCE_SECONDS = 1e-7;

void EnablePanelScrolling(bool state)
{
    if (GUIUpgradesView* view = GUIUpgradesView::Instance)
        view->EnableScrollRects(state);
}

} // namespace

void GUIStatUpgradePointerEvents::Initialize(const Eng::Delegate<>& onHoldingButton)
{
    m_OnHoldingButton = onHoldingButton;
    m_Initialized = true;
}

void GUIStatUpgradePointerEvents::OnPointerDown(const Eng::PointerEventData&)
{
    if (!m_Initialized)
        return;
    m_HoldingButton = true;
    EnablePanelScrolling(false);
    m_HoldTime = GetEngine().RealTime() + HOLD_DELAY_SECONDS;
}

void GUIStatUpgradePointerEvents::OnPointerUp(const Eng::PointerEventData&) { StopHolding(); }

void GUIStatUpgradePointerEvents::StopHolding()
{
    if (!m_HoldingButton)
        return;
    m_HoldingButton = false;
    EnablePanelScrolling(true);
}

void GUIStatUpgradePointerEvents::Update()
{
    if (!m_HoldingButton)
        return;
    const double now = GetEngine().RealTime();
    if (now + DUE_TOLERANCE_SECONDS < m_HoldTime)
        return;
    // Repeats keep their 0.1 s grid; a long frame skips the beats it missed instead of catching up.
    do
        m_HoldTime += REPEAT_SECONDS;
    while (m_HoldTime <= now + DUE_TOLERANCE_SECONDS);
    m_OnHoldingButton();
}

} // namespace Kav::Gameplay::GUI
