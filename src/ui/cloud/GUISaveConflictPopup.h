#pragma once
// The save-conflict popup of the menu: while the cloud synchronisation fetches the cloud copy it
// shows "Processing"; then the cloud save and the device save side by side, each with its gold,
// gems, games played and play time; picking one asks for confirmation, and the confirmed choice
// answers HasUserSelectedServer. Built hidden by the menu's builder; InitializeSaveConflictPopup
// (menu start-up) binds it and registers it with the synchronisation until it is destroyed.

#include "cloud/ISaveConflictPopup.h"
#include "engine/Object.h"
#include "engine/Task.h"
#include "ui/core/GUIPopupWindow.h"

#include <string>

namespace Eng {
class Button;
class Text;
class Transform;
} // namespace Eng

namespace Kav::Metagame::GUI {

class GUISaveInfo;

class GUISaveConflictPopup final : public GUIPopupWindow, public Cloud::ISaveConflictPopup {
public:
    static constexpr double ERROR_CLOSE_SECONDS = 2.0;

    struct Widgets {
        Eng::Text* InfoText = nullptr;
        GUISaveInfo* ServerSaveInfo = nullptr;
        GUISaveInfo* DeviceSaveInfo = nullptr;
        Eng::Button* ComfirmSelectButton = nullptr;
        Eng::Button* ComfirmBackButton = nullptr;
        Core::GUI::GUIGroup* ComfirmationPopup = nullptr;
        Core::GUI::GUIGroup* SaveConflictGroup = nullptr;
        // The confirmation's question, set for the save picked.
        Eng::Text* ComfirmationText = nullptr;
    };

    explicit GUISaveConflictPopup(Widgets widgets);

    void InitializeSaveConflictPopup();
    // The layer the popup is raised to when shown: the conflict comes during the menu's start-up,
    // above its loading screen.
    void SetTopLayer(Eng::Transform* layer) { m_TopLayer = layer; }

    void ShowPopupWindow() override;
    void HidePopupWindow() override;
    void ShowSaveConflictPopup(const BasicSaveData& serverSave, const BasicSaveData& deviceSave) override;
    Eng::Task<bool> HasUserSelectedServer() override;
    void SetErrorText(const std::string& text);
    void OnSaveInfoSelected(const GUISaveInfo* panel);

    bool UserHasSelected() const { return m_UserHasSelected; }
    bool ServerSelected() const { return m_ServerSelected; }

protected:
    void OnDestroy() override;

private:
    void OnConfirm();
    void OnBack();
    Eng::Sequence CloseAfterError();

    Eng::Ref<Eng::Text> m_InfoText;
    Eng::Ref<GUISaveInfo> m_ServerSaveInfo;
    Eng::Ref<GUISaveInfo> m_DeviceSaveInfo;
    Eng::Ref<Eng::Button> m_ComfirmSelectButton;
    Eng::Ref<Eng::Button> m_ComfirmBackButton;
    Eng::Ref<Core::GUI::GUIGroup> m_ComfirmationPopup;
    Eng::Ref<Core::GUI::GUIGroup> m_SaveConflictGroup;
    Eng::Ref<Eng::Text> m_ComfirmationText;
    Eng::Ref<Eng::Transform> m_TopLayer;
    bool m_UserHasSelected = false;
    bool m_ServerSelected = false;
    bool m_Bound = false;
    Eng::Task<bool> m_Choice;
};

} // namespace Kav::Metagame::GUI
