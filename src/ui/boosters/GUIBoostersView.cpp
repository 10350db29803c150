/*
 * Shows a row of booster icons with their time left, and opens the blessings popup from the row's
 * button or from an icon. The view pairs icons with boosters once; after that each icon follows
 * its own booster through a listener, showing and hiding itself as the booster starts and runs
 * out.
 */
#include "ui/boosters/GUIBoostersView.h"

#include "cards/BoostersSettings.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "metagame/state/PersistantData.h"
#include "ui/boosters/GUIBlessingsPopup.h"
#include "ui/core/GUICore.h"

namespace Kav::Metagame::GUI {

void GUIBooster::InitializeGUIBooster(Towers::Booster& booster, const Eng::Delegate<>& onTap)
{
    // Drops the listener on the former booster before the pointer is replaced, so a rebound icon
    // follows one booster only.
    if (m_Booster && PersistantData::Instance)
        m_Booster->UnsubscribeFromBoosterUpdate(m_Listener);
    m_Booster = &booster;
    if (Eng::Image* icon = m_Widgets.Icon.Get()) {
        icon->SetSprite(booster.Icon);
        icon->SetColor(booster.VFXColor);
    }
    if (Eng::Button* button = m_Widgets.Button.Get())
        Core::GUI::GUICore::AddOnClick(*button, onTap);
    m_Listener = Eng::Delegate<>(this, &GUIBooster::UpdateRemainingTime);
    booster.SubscribeToBoosterUpdate(m_Listener);
    SetGUIBoosterState(booster.IsActive());
}

void GUIBooster::SetGUIBoosterState(bool active)
{
    GetGameObject().SetActive(active);
    if (active)
        UpdateRemainingTime();
}

bool GUIBooster::Shown() const { return GetGameObject().ActiveSelf(); }

void GUIBooster::UpdateRemainingTime()
{
    if (!m_Booster)
        return;
    // The listener stays subscribed while the icon is hidden, which is how a booster that becomes
    // active brings its icon back.
    if (m_Booster->IsActive() != Shown())
        GetGameObject().SetActive(m_Booster->IsActive());
    m_TimeText = m_Booster->IsActive() ? m_Booster->RemainingTimeString() : EXPIRED_TEXT;
    if (Eng::Text* time = m_Widgets.Time.Get())
        time->SetText(m_TimeText);
}

void GUIBooster::OnDestroy()
{
    // The booster belongs to the registry, which may have gone first at the engine's end.
    if (m_Booster && PersistantData::Instance)
        m_Booster->UnsubscribeFromBoosterUpdate(m_Listener);
    // A late update then returns early, and a repeated destroy does not unsubscribe twice.
    m_Booster = nullptr;
}

void GUIBoostersView::InitializeGUIBoosterView(GUIBlessingsPopup* blessingsPopup)
{
    m_Popup = blessingsPopup;
    const Eng::Delegate<> open(this, &GUIBoostersView::OpenBlessings);
    // Wired before the PersistantData test, so the popup can be opened even when no icon is bound.
    if (Eng::Button* button = m_Widgets.BlessingsButton.Get())
        Core::GUI::GUICore::AddOnClick(*button, open);
    if (!PersistantData::Instance)
        return;
    const auto boosters = PersistantData::GetBoosterSettings().AllBoosters();
    // Paired by position up to the shorter list: three boosters and two icons bind the first two,
    // and spare icons are left untouched.
    for (std::size_t i = 0; i < boosters.size() && i < m_Widgets.Icons.size(); ++i)
        if (GUIBooster* icon = m_Widgets.Icons[i].Get())
            icon->InitializeGUIBooster(*boosters[i], open);
}

void GUIBoostersView::OpenBlessings()
{
    if (GUIBlessingsPopup* popup = m_Popup.Get())
        popup->ShowPopupWindow();
}

} // namespace Kav::Metagame::GUI
