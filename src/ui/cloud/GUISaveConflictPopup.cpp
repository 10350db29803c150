/*
 * Lets the player choose between the cloud save and the device save, and hands the choice to the
 * synchronisation as a task. ShowPopupWindow opens the window with only its info line, and
 * ShowSaveConflictPopup then fills both panels and starts a fresh task. A panel's button reports
 * to OnSaveInfoSelected, which notes the pick and asks for confirmation. Only OnConfirm completes
 * the task; OnBack returns to the panels with it still open.
 */
#include "ui/cloud/GUISaveConflictPopup.h"

#include "cloud/ServicesManager.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/cloud/GUISaveInfo.h"
#include "ui/core/GUIGroup.h"

namespace Kav::Metagame::GUI {

GUISaveConflictPopup::GUISaveConflictPopup(Widgets widgets)
    : m_InfoText(widgets.InfoText), m_ServerSaveInfo(widgets.ServerSaveInfo), m_DeviceSaveInfo(widgets.DeviceSaveInfo),
      m_ComfirmSelectButton(widgets.ComfirmSelectButton), m_ComfirmBackButton(widgets.ComfirmBackButton),
      m_ComfirmationPopup(widgets.ComfirmationPopup), m_SaveConflictGroup(widgets.SaveConflictGroup),
      m_ComfirmationText(widgets.ComfirmationText)
{
}

void GUISaveConflictPopup::InitializeSaveConflictPopup()
{
    // Guards the two click listeners against a second initialisation. The panels keep a guard of
    // their own, so calling them again only renews their owner.
    if (!m_Bound) {
        if (Eng::Button* confirm = m_ComfirmSelectButton.Get())
            confirm->OnClick().Add([this] { OnConfirm(); });
        if (Eng::Button* back = m_ComfirmBackButton.Get())
            back->OnClick().Add([this] { OnBack(); });
        m_Bound = true;
    }
    if (GUISaveInfo* server = m_ServerSaveInfo.Get())
        server->InitializeSaveInfo(this);
    if (GUISaveInfo* device = m_DeviceSaveInfo.Get())
        device->InitializeSaveInfo(this);
    Cloud::ServicesManager::SetSaveConflictPopup(this);
}

void GUISaveConflictPopup::OnDestroy()
{
    // An unanswered wait stays unanswered: neither copy overwrites the other without a choice (the
    // synchronisation then keeps uploads off for the rest of the process).
    Cloud::ServicesManager::ClearSaveConflictPopup(this);
}

void GUISaveConflictPopup::ShowPopupWindow()
{
    // Both inner groups are hidden at once, so a window opened again does not show the last
    // conflict's panels or question while the new saves are still being fetched.
    if (Core::GUI::GUIGroup* group = m_SaveConflictGroup.Get())
        group->HideGroupImmediately();
    if (Core::GUI::GUIGroup* confirmation = m_ComfirmationPopup.Get())
        confirmation->HideGroupImmediately();
    if (Eng::Text* info = m_InfoText.Get())
        info->SetText("Processing");
    GUIPopupWindow::ShowPopupWindow();
    if (Eng::Transform* layer = m_TopLayer.Get()) {
        Eng::Transform& transform = GetTransform();
        if (transform.Parent() != layer)
            transform.SetParent(layer, false);
        transform.SetAsLastSibling();
    }
}

void GUISaveConflictPopup::HidePopupWindow() { GUIPopupWindow::HidePopupWindow(); }

void GUISaveConflictPopup::ShowSaveConflictPopup(const BasicSaveData& serverSave, const BasicSaveData& deviceSave)
{
    m_UserHasSelected = false;
    m_ServerSelected = false;
    // The last conflict's task may already hold a result, so each conflict gets a new one.
    // HasUserSelectedServer must be called after this, or it hands out the earlier task.
    m_Choice = Eng::Task<bool>();
    if (GUISaveInfo* server = m_ServerSaveInfo.Get())
        server->SetupSaveInfo(serverSave);
    if (GUISaveInfo* device = m_DeviceSaveInfo.Get())
        device->SetupSaveInfo(deviceSave);
    if (Eng::Text* info = m_InfoText.Get())
        info->SetText("The cloud holds more progress than this device. Choose the save to keep playing on.");
    if (Core::GUI::GUIGroup* group = m_SaveConflictGroup.Get())
        group->ShowGroup(true);
}

Eng::Task<bool> GUISaveConflictPopup::HasUserSelectedServer() { return m_Choice; }

void GUISaveConflictPopup::SetErrorText(const std::string& text)
{
    if (Eng::Text* info = m_InfoText.Get())
        info->SetText("<color=red>Unable to load data:\n</color>" + text);
    // The message stays up for ERROR_CLOSE_SECONDS, then the window hides itself.
    StartSequence(CloseAfterError(), "GUISaveConflictPopup.CloseAfterError");
}

Eng::Sequence GUISaveConflictPopup::CloseAfterError()
{
    co_await Eng::WaitReal(ERROR_CLOSE_SECONDS);
    HidePopupWindow();
}

void GUISaveConflictPopup::OnSaveInfoSelected(const GUISaveInfo* panel)
{
    // Provisional until OnConfirm: going back and picking the other panel overwrites it. A panel
    // other than the server's, or null, counts as the device save.
    m_ServerSelected = panel != nullptr && panel == m_ServerSaveInfo.Get();
    if (Eng::Text* question = m_ComfirmationText.Get())
        question->SetText(m_ServerSelected
                              ? "Load the cloud save?\nThis device's save is kept in a backup."
                              : "Keep this device's save?\nIt replaces the cloud save.");
    if (Core::GUI::GUIGroup* confirmation = m_ComfirmationPopup.Get())
        confirmation->ShowGroup(true);
}

void GUISaveConflictPopup::OnConfirm()
{
    m_UserHasSelected = true;
    HidePopupWindow();
    if (Core::GUI::GUIGroup* confirmation = m_ComfirmationPopup.Get())
        confirmation->ShowGroup(false);
    // The result is set last, so that code waiting on the task finds the flags set and the window
    // already told to hide.
    m_Choice.SetResult(m_ServerSelected);
}

void GUISaveConflictPopup::OnBack()
{
    if (Core::GUI::GUIGroup* confirmation = m_ComfirmationPopup.Get())
        confirmation->ShowGroup(false);
}

} // namespace Kav::Metagame::GUI
