/*
 * Wires the close buttons, then gives each blessing panel its data from the booster settings.
 * Without PersistantData the popup can still be closed, but its panels stay unbound.
 */
#include "ui/boosters/GUIBlessingsPopup.h"

#include "cards/BoostersSettings.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/state/PersistantData.h"
#include "ui/boosters/GUIBlessing.h"
#include "ui/core/GUICore.h"

namespace Kav::Metagame::GUI {

void GUIBlessingsPopup::InitializeBlessingsPopup()
{
    for (const Eng::Ref<Eng::Button>& close : m_Widgets.CloseButtons)
        if (Eng::Button* button = close.Get())
            Core::GUI::GUICore::AddOnClick(*button, Eng::Delegate<>(static_cast<GUIPopupWindow*>(this), &GUIPopupWindow::HidePopupWindow));
    if (!PersistantData::Instance)
        return;
    Towers::BoostersSettings& blessings = PersistantData::GetBoosterSettings();
    const GameData* game = PlayerCloudData::Game();
    // Missing game data counts as no tutorial, so no free offer is made.
    const bool tutorial = game && game->TutorialPhase == TUTORIAL_PHASE_MENU;
    if (GUIBlessing* exp = m_Widgets.ExpBlessing.Get())
        exp->InitializeBlessing(blessings.ExpBlessing, tutorial);
    // The unlock is read only here, so a level reached later shows the damage panel when this
    // method next runs. While locked, the panel is hidden and left unbound.
    m_DamageShown = blessings.DamageBlessingUnlocked();
    if (GUIBlessing* dmg = m_Widgets.DmgBlessing.Get()) {
        dmg->GetGameObject().SetActive(m_DamageShown);
        if (m_DamageShown)
            dmg->InitializeBlessing(blessings.DmgBlessing, false);
    }
}

} // namespace Kav::Metagame::GUI
