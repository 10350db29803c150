/*
 * Fills the super-speed offer from the player's charges and the progression settings, then routes
 * its two exits. Showing sets the texts and m_Open; both button handlers act only while it is set,
 * and hiding clears it, so one showing leads to one action. Use spends a whole charge, activates
 * the offer and then loads the run, or opens the store when there is no whole charge. Close starts
 * a normal run only if EnablePlayButtonOnClose was called beforehand.
 */
#include "ui/superspeed/GUISuperSpeedPopup.h"

#include "core/systems/FormatNumber.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/state/MetagameManager.h"
#include "metagame/state/PersistantData.h"
#include "ui/core/GUICore.h"
#include "ui/core/GUIGroup.h"
#include "ui/menu/GUIMenuManager.h"

#include <cmath>

namespace Kav::Metagame {

using Core::Systems::FormatNumber;

std::string GUISuperSpeedPopup::ChargeCountText(float charges)
{
    // Rounded down, so a partial charge is not counted: 2.7 reads "2x" and 0.5 reads "0x".
    return std::to_string(static_cast<int64_t>(std::floor(charges))) + "x";
}

std::string GUISuperSpeedPopup::InfoText(int32_t startingChapterIndex)
{
    // The index counts from zero: 4 reads "Chapter 5".
    return "Start at <color=yellow><size=120%>Chapter " + std::to_string(startingChapterIndex + 1) +
           "</color><size=90%><br>and receive:";
}

std::string GUISuperSpeedPopup::GoldText(float gold) { return FormatNumber::NormalFormat(gold) + " Gold"; }

std::string GUISuperSpeedPopup::ExpText(float exp) { return FormatNumber::NormalFormat(exp) + " Experience"; }

void GUISuperSpeedPopup::InitializeSuperSpeedPopup()
{
    // Initialising repeats at every menu start, but the handlers may be added only once, or one
    // press would call them several times.
    if (!m_ButtonsBound) {
        m_ButtonsBound = true;
        using Core::GUI::GUICore;
        const Eng::Delegate<> close(this, &GUISuperSpeedPopup::OnCloseButton);
        if (Eng::Button* button = m_Widgets.CloseButton.Get())
            GUICore::AddOnClick(*button, close);
        if (Eng::Button* button = m_Widgets.Backdrop.Get())
            GUICore::AddOnClick(*button, close);
        if (Eng::Button* button = m_Widgets.UseButton.Get())
            GUICore::AddOnClick(*button, Eng::Delegate<>(this, &GUISuperSpeedPopup::OnUseSuperSpeedButton));
    }
    m_Open = false;
    if (Core::GUI::GUIGroup* group = Group()) {
        group->InitializeGroup(false);
        group->HideGroupImmediately();
    }
}

void GUISuperSpeedPopup::ShowPopupWindow()
{
    // Without persistent data the popup still opens, with its texts left as they were.
    if (PersistantData::Instance) {
        const float charges = PersistantData::GetPlayerData().SuperSpeed.Value;
        const bool hasCharges = charges > 0.0f;
        if (Eng::Text* count = m_Widgets.ChargeCount.Get()) {
            count->SetText(ChargeCountText(charges));
            count->SetColor(hasCharges ? m_Widgets.ChargeColor : m_Widgets.NoChargeColor);
        }
        // The same limit of one whole charge as in OnUseSuperSpeedButton, so the label names what
        // the press will do.
        if (Eng::Text* label = m_Widgets.UseLabel.Get())
            label->SetText(charges >= 1.0f ? USE_TEXT : GET_NOW_TEXT);
        const Progression::SuperSpeedSettings& offer = PersistantData::GetProgressionSettings().SuperSpeedSettings;
        if (Eng::Text* info = m_Widgets.Info.Get())
            info->SetText(InfoText(offer.StartingChapter()));
        if (Eng::Text* gold = m_Widgets.Gold.Get())
            gold->SetText(GoldText(offer.StartingGold()));
        if (Eng::Text* exp = m_Widgets.Exp.Get())
            exp->SetText(ExpText(offer.StartingExp()));
    }
    m_Open = true;
    GUIPopupWindow::ShowPopupWindow();
}

void GUISuperSpeedPopup::HidePopupWindow()
{
    m_Open = false;
    GUIPopupWindow::HidePopupWindow();
}

void GUISuperSpeedPopup::OnUseSuperSpeedButton()
{
    if (!m_Open)
        return;
    HidePopupWindow();
    // Whatever follows, the popup was left through Use: a later close must not start a run.
    m_PlayButtonOnClose = false;
    if (!PersistantData::Instance)
        return;
    PlayerData& player = PersistantData::GetPlayerData();
    if (player.SuperSpeed.Value >= 1.0f) {
        // The charge is spent and the usage activated before the scene load is requested, so both
        // are already in place when the run loads.
        player.AddSuperSpeed(-1, e_GAItemType::Gameplay, USE_ITEM_ID);
        PersistantData::GetProgressionSettings().SuperSpeedSettings.ActivateSuperSpeedUsage();
        if (MetagameManager* manager = MetagameManager::Instance)
            manager->LoadGameplayScene();
        return;
    }
    if (GUI::GUIMenuManager* menu = GUI::GUIMenuManager::Instance)
        menu->ShowStoreSection(GUI::e_StoreSection::SuperSpeed);
}

void GUISuperSpeedPopup::OnCloseButton()
{
    if (!m_Open)
        return;
    HidePopupWindow();
    if (!m_PlayButtonOnClose)
        return;
    // The permission lasts for one close; the play button must enable it again for the next offer.
    m_PlayButtonOnClose = false;
    if (GUI::GUIMenuManager* menu = GUI::GUIMenuManager::Instance)
        menu->OnPlayButton();
}

} // namespace Kav::Metagame
