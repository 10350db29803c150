#pragma once
// The menu's settings popup: the music, sound and 60-fps switches (acting at once and saved by
// the settings manager), the version and signed-in user line, the cloud-save button and line, the
// account's recovery code with a keypad to type another device's code (or the cloud server's
// address), a button that puts back the newest backup of a replaced device copy, and the
// chat-group and privacy buttons. Built hidden by its builder; the menu calls
// InitializeSettingsPopup at start-up and UpdateCloudButton once the cloud services are up.

#include "engine/Delegate.h"
#include "engine/Object.h"
#include "ui/core/GUIPopupWindow.h"

#include <string>

namespace Eng {
class Button;
class Text;
class GameObject;
} // namespace Eng

namespace Kav::Core::GUI {
class GUIToggle;
}

namespace Kav::Metagame::GUI {

class GUISettingsPopup final : public GUIPopupWindow {
public:
    static constexpr std::size_t MAX_ENTRY_LENGTH = 64;

    enum class e_EntryMode { RecoveryCode, ServerAddress };

    struct Widgets {
        Eng::Text* GameVersion = nullptr;
        Eng::Text* CloudSaveText = nullptr;
        Eng::Text* RecoveryText = nullptr;
        Eng::Button* CloseButton = nullptr;
        Eng::Button* BGButton = nullptr;
        Eng::Button* PrivacyPolicyButton = nullptr;
        Eng::Button* DiscordButton = nullptr;
        Eng::Button* CloudSaveButton = nullptr;
        Eng::Button* EnterCodeButton = nullptr;
        Eng::Button* ServerButton = nullptr;
        Eng::Button* RestoreBackupButton = nullptr;
        Core::GUI::GUIToggle* MusicToggle = nullptr;
        Core::GUI::GUIToggle* SoundsToggle = nullptr;
        Core::GUI::GUIToggle* FPSToggle = nullptr;
        // The keypad panel: its title, the typed text, the keys (each types its label), delete,
        // submit and cancel.
        Eng::GameObject* Keypad = nullptr;
        Eng::Text* KeypadTitle = nullptr;
        Eng::Text* KeypadEntry = nullptr;
        std::vector<Eng::Button*> Keys;
        std::vector<char> KeyCharacters;
        Eng::Button* DeleteKey = nullptr;
        Eng::Button* SubmitKey = nullptr;
        Eng::Button* CancelKey = nullptr;
    };

    // The chat-group address; the kit's configuration gives it (chatGroupUrl), this when empty.
    static constexpr const char* DISCORD_INVITE_LINK = "https://kav.example/chat";

    explicit GUISettingsPopup(Widgets widgets);

    void InitializeSettingsPopup();
    void LoadGameServicesStates();
    void UpdateCloudButton();
    void OnCloudSaveButton();
    void OnDiscordButton();
    void ShowPrivacyPolicy();
    void OnRestoreBackupButton();

    void OpenKeypad(e_EntryMode mode);
    void TypeCharacter(char character);
    void DeleteCharacter();
    void SubmitEntry();
    void CloseKeypad();
    const std::string& Entry() const { return m_Entry; }

    // The address saved for the next start; empty when none.
    static std::string SavedServerAddress();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowEntry();

    Widgets m_Widgets;
    Eng::Ref<Eng::Text> m_GameVersion;
    Eng::Ref<Eng::Text> m_CloudSaveText;
    Eng::Ref<Eng::Text> m_RecoveryText;
    bool m_IsRegisteredToServicesManager = false;
    bool m_Bound = false;
    e_EntryMode m_EntryMode = e_EntryMode::RecoveryCode;
    std::string m_Entry;
    Eng::Delegate<> m_RefreshStates;
};

} // namespace Kav::Metagame::GUI
