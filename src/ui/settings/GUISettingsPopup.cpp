/*
 * Runs the settings popup: it binds the buttons, shows the state of the cloud account, and edits a
 * recovery code or server address through an on-screen keypad. InitializeSettingsPopup has to run
 * first, as it binds the clicks, fills the switches and subscribes to the cloud login and load
 * events. Those events call LoadGameServicesStates, which rewrites the text lines from the static
 * state of ServicesManager. The keypad has one entry string and one mode: OpenKeypad sets both,
 * the keys edit the string, and SubmitEntry acts on it according to the mode.
 */
#include "ui/settings/GUISettingsPopup.h"

#include "cloud/HttpCloudService.h"
#include "cloud/SaveBackup.h"
#include "cloud/ServicesManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "kit/facade/Ravelkit.h"
#include "kit/util/OsPlatform.h"
#include "metagame/settings/SettingsManager.h"
#include "metagame/state/PersistantData.h"
#include "ui/core/GUIToggle.h"

#include <algorithm>
#include <cctype>

namespace Kav::Metagame::GUI {

namespace {

// The scene loaded to restart the menu after a backup has been chosen.
constexpr int MENU_SCENE_INDEX = 0;

// A missing button is skipped, so the popup also works with only some of its widgets. Bind follows
// the same rule.
void SetShown(Eng::Button* button, bool shown)
{
    if (button)
        button->GetGameObject().SetActive(shown);
}

void Bind(Eng::Button* button, std::function<void()> action)
{
    if (button)
        button->OnClick().Add(std::move(action));
}

} // namespace

// The Refs are built from m_Widgets and not from the parameter, which has been moved from by then.
// This relies on m_Widgets being declared before them in the class, since members are initialised
// in order of declaration.
GUISettingsPopup::GUISettingsPopup(Widgets widgets)
    : m_Widgets(std::move(widgets)), m_GameVersion(m_Widgets.GameVersion), m_CloudSaveText(m_Widgets.CloudSaveText),
      m_RecoveryText(m_Widgets.RecoveryText), m_RefreshStates([this] { LoadGameServicesStates(); })
{
}

// Without a preferences store the answer is the same as for an address that was never saved: an
// empty string.
std::string GUISettingsPopup::SavedServerAddress()
{
    if (!Eng::Services::HasPreferences())
        return {};
    return Eng::Services::Preferences().GetString(Cloud::ServicesManager::CLOUD_SERVER_URL_KEY, "");
}

// May be called again: the clicks are bound on the first call only, or one press would act several
// times, while the keypad, texts and switches are reset on each call.
void GUISettingsPopup::InitializeSettingsPopup()
{
    if (!m_Bound) {
        m_Bound = true;
        Bind(m_Widgets.CloseButton, [this] { HidePopupWindow(); });
        Bind(m_Widgets.BGButton, [this] { HidePopupWindow(); });
        Bind(m_Widgets.PrivacyPolicyButton, [this] { ShowPrivacyPolicy(); });
        Bind(m_Widgets.DiscordButton, [this] { OnDiscordButton(); });
        Bind(m_Widgets.CloudSaveButton, [this] { OnCloudSaveButton(); });
        Bind(m_Widgets.EnterCodeButton, [this] { OpenKeypad(e_EntryMode::RecoveryCode); });
        Bind(m_Widgets.ServerButton, [this] { OpenKeypad(e_EntryMode::ServerAddress); });
        Bind(m_Widgets.RestoreBackupButton, [this] { OnRestoreBackupButton(); });
        // Keys and KeyCharacters are matched by index, and the loop stops at the shorter of the
        // two. The character is copied into the click handler, so the handler does not depend on
        // the loop or the vector.
        for (std::size_t i = 0; i < m_Widgets.Keys.size() && i < m_Widgets.KeyCharacters.size(); ++i) {
            const char character = m_Widgets.KeyCharacters[i];
            Bind(m_Widgets.Keys[i], [this, character] { TypeCharacter(character); });
        }
        Bind(m_Widgets.DeleteKey, [this] { DeleteCharacter(); });
        Bind(m_Widgets.SubmitKey, [this] { SubmitEntry(); });
        Bind(m_Widgets.CancelKey, [this] { CloseKeypad(); });
    }
    CloseKeypad();
    LoadGameServicesStates();
    // Without PersistantData there are no settings to show, and the switches are left as built.
    // The handlers fetch the settings manager when a switch is used instead of keeping the
    // reference taken here.
    if (PersistantData::Instance) {
        SettingsManager& settings = PersistantData::GetSettingsManager();
        if (m_Widgets.MusicToggle)
            m_Widgets.MusicToggle->InitializeToggle(settings.Music(),
                                                    [](bool state) { PersistantData::GetSettingsManager().OnMusicToggle(state); });
        if (m_Widgets.SoundsToggle)
            m_Widgets.SoundsToggle->InitializeToggle(
                settings.Sounds(), [](bool state) { PersistantData::GetSettingsManager().OnSoundsToggle(state); });
        if (m_Widgets.FPSToggle)
            m_Widgets.FPSToggle->InitializeToggle(settings.FPS60(),
                                                  [](bool state) { PersistantData::GetSettingsManager().OnFPSToggle(state); });
    }
    if (!m_IsRegisteredToServicesManager) {
        m_IsRegisteredToServicesManager = true;
        Cloud::ServicesManager::OnLoginSuccessfull.Add(m_RefreshStates);
        Cloud::ServicesManager::OnLoadSuccessfull.Add(m_RefreshStates);
    }
}

// Does nothing until InitializeSettingsPopup has made the first subscription; after that it
// restores what OnDisable removed.
void GUISettingsPopup::OnEnable()
{
    if (m_IsRegisteredToServicesManager) {
        Cloud::ServicesManager::OnLoginSuccessfull.Add(m_RefreshStates);
        Cloud::ServicesManager::OnLoadSuccessfull.Add(m_RefreshStates);
    }
}

// Removal needs the same delegate object that was added, which is why m_RefreshStates is a member
// and not a temporary lambda. The registered flag stays set, so that OnEnable knows to subscribe
// again.
void GUISettingsPopup::OnDisable()
{
    Cloud::ServicesManager::OnLoginSuccessfull.Remove(m_RefreshStates);
    Cloud::ServicesManager::OnLoadSuccessfull.Remove(m_RefreshStates);
    GUIPopupWindow::OnDisable();
}

// Reads the current state afresh and can be called at any time. The three texts are reached
// through Refs and skipped when they are gone, as a cloud event may call this.
void GUISettingsPopup::LoadGameServicesStates()
{
    using Cloud::ServicesManager;
    std::string version = "Game Version: ";
#ifdef KAV_GAME_VERSION
    constexpr const char* BUILD_VERSION = KAV_GAME_VERSION;
#else
    constexpr const char* BUILD_VERSION = "?";
#endif
    // The version reported by the operating system wins; the one compiled in, or "?" when none was
    // defined, is used only without an OS layer.
    version += KestrovaHelper::OsPlatform::HasOs() ? KestrovaHelper::OsPlatform::Os().ApplicationVersion()
                                                   : std::string(BUILD_VERSION);
    if (ServicesManager::CloudEnabled)
        version += "\nUser: " + ServicesManager::UserID;
    if (Eng::Text* text = m_GameVersion.Get())
        text->SetText(version);

    std::string cloudText;
    // The order of the tests matters: a save already taken from the cloud is reported before the
    // signed-in state, which would otherwise still offer to load it.
    if (ServicesManager::UsedCloudSave)
        cloudText = "Cloud Save Synced";
    else if (ServicesManager::IsSignedIn)
        cloudText = "Load Cloud Save";
    else
        cloudText = std::string("Cloud Save disabled\nSign in with ") + "Google";
    if (Eng::Text* text = m_CloudSaveText.Get())
        text->SetText(cloudText);

    // Being signed in is tested first, so the lines about the server appear only without an
    // account. A saved address is marked as counting from the next start, because SubmitEntry only
    // stores it in the preferences.
    if (Eng::Text* text = m_RecoveryText.Get()) {
        const std::string& code = ServicesManager::RecoveryCode();
        if (ServicesManager::IsSignedIn && !code.empty())
            text->SetText("Recovery code: " + code);
        else if (ServicesManager::IsSignedIn)
            // The server hands a code out once; this device did not keep one and could not get a
            // fresh one yet (asked again at the next start).
            text->SetText("Recovery code: not available yet");
        else if (!ServicesManager::CloudEnabled)
            text->SetText(SavedServerAddress().empty() ? "Cloud saving is off: set a cloud server"
                                                       : "Cloud server " + SavedServerAddress() + "\n(from the next start)");
        else
            text->SetText("Not signed in");
    }
    UpdateCloudButton();
}

// With the cloud off, only the cloud-save and enter-code buttons and the cloud text disappear. The
// server button stays, as it is the way to set a server in the first place.
void GUISettingsPopup::UpdateCloudButton()
{
    const bool enabled = Cloud::ServicesManager::CloudEnabled;
    SetShown(m_Widgets.CloudSaveButton, enabled);
    SetShown(m_Widgets.EnterCodeButton, enabled);
    if (Eng::Text* text = m_CloudSaveText.Get())
        text->GetGameObject().SetActive(enabled);
}

// One button with three meanings, in step with its text: nothing once the cloud save is in use, a
// load when signed in, otherwise a login. The value returned by the login is not looked at here.
void GUISettingsPopup::OnCloudSaveButton()
{
    using Cloud::ServicesManager;
    if (ServicesManager::UsedCloudSave)
        return;
    if (ServicesManager::IsSignedIn)
        ServicesManager::LoadDataFromCloud();
    else
        [[maybe_unused]] auto login = ServicesManager::InitializePlatformLogin(true);
}

// The built-in link is kept when the kit has no configuration or its chatGroupUrl is empty. The OS
// is asked for only after HasOs has confirmed that there is one.
void GUISettingsPopup::OnDiscordButton()
{
    std::string link = DISCORD_INVITE_LINK;
    if (const Kestrova::RavelkitConfiguration* configuration = Kestrova::Ravelkit::Configuration())
        if (!configuration->chatGroupUrl.empty())
            link = configuration->chatGroupUrl;
    if (!KestrovaHelper::OsPlatform::HasOs() || !KestrovaHelper::OsPlatform::Os().OpenUrl(link))
        Eng::Log::Warning("The chat-group link could not be opened");
}

void GUISettingsPopup::ShowPrivacyPolicy()
{
    // The consent screen's settings page; without the kit's screen there is nothing to open.
    if (!Kestrova::Ravelkit::CanShowPrivacySettings() || !Kestrova::Ravelkit::ShowPrivacySettings({}))
        Eng::Log::Info("The privacy settings cannot be shown now");
}

void GUISettingsPopup::OnRestoreBackupButton()
{
    const auto backups = Cloud::SaveBackup::ListBackups(Cloud::ServicesManager::BackupDirectory() /
                                                        Cloud::SaveBackup::FOLDER_NAME);
    if (backups.empty() || Cloud::ServicesManager::BackupDirectory().empty()) {
        // The popup stays open in this case, and the message stands in the recovery line until
        // LoadGameServicesStates next rewrites it.
        if (Eng::Text* text = m_RecoveryText.Get())
            text->SetText("No backup to restore");
        return;
    }
    // The menu restarts on the backup: the registry's start-up puts it back before loading.
    Cloud::SaveBackup::SetPendingRestore(backups.back());
    // Only reached with the pending restore already recorded; loading the scene earlier would
    // start the menu without it.
    HidePopupWindow();
    Eng::Services::Engine().LoadScene(MENU_SCENE_INDEX);
}

void GUISettingsPopup::OpenKeypad(e_EntryMode mode)
{
    m_EntryMode = mode;
    m_Entry = mode == e_EntryMode::ServerAddress ? SavedServerAddress() : std::string();
    std::transform(m_Entry.begin(), m_Entry.end(), m_Entry.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (Eng::Text* title = m_Widgets.KeypadTitle)
        title->SetText(mode == e_EntryMode::RecoveryCode ? "Recovery code of your other device"
                                                         : "Cloud server address (HTTP://HOST:PORT)");
    if (m_Widgets.Keypad)
        m_Widgets.Keypad->SetActive(true);
    ShowEntry();
}

// Characters beyond MAX_ENTRY_LENGTH are dropped silently. The limit applies to typing only: a
// longer saved address is shown whole and must be shortened below 64 before a key adds anything.
void GUISettingsPopup::TypeCharacter(char character)
{
    if (m_Entry.size() < MAX_ENTRY_LENGTH)
        m_Entry += character;
    ShowEntry();
}

void GUISettingsPopup::DeleteCharacter()
{
    if (!m_Entry.empty())
        m_Entry.pop_back();
    ShowEntry();
}

void GUISettingsPopup::ShowEntry()
{
    if (Eng::Text* entry = m_Widgets.KeypadEntry)
        entry->SetText(m_Entry.empty() ? "_" : m_Entry);
}

// A recovery code is passed on as typed, and an empty one just closes the keypad. An address is
// first put in small letters and checked; an empty one is valid and means that no server is
// wanted.
void GUISettingsPopup::SubmitEntry()
{
    if (m_EntryMode == e_EntryMode::RecoveryCode) {
        if (!m_Entry.empty())
            [[maybe_unused]] auto joined = Cloud::ServicesManager::SignInWithRecoveryCode(m_Entry);
        CloseKeypad();
        return;
    }
    std::string address = m_Entry;
    std::transform(address.begin(), address.end(), address.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // On a bad address the keypad stays open with the entry untouched, so it can be corrected. The
    // hint takes the title's place until OpenKeypad sets it again.
    if (!address.empty() && !Cloud::HttpCloudService::IsValidBaseUrl(address)) {
        if (Eng::Text* title = m_Widgets.KeypadTitle)
            title->SetText("Not an address like HTTP://127.0.0.1:8080");
        return;
    }
    // Emptying the entry deletes the key, after which SavedServerAddress returns an empty string.
    // Save is called at once because the address is needed at the next start.
    if (Eng::Services::HasPreferences()) {
        if (address.empty())
            Eng::Services::Preferences().DeleteKey(Cloud::ServicesManager::CLOUD_SERVER_URL_KEY);
        else
            Eng::Services::Preferences().SetString(Cloud::ServicesManager::CLOUD_SERVER_URL_KEY, address);
        Eng::Services::Preferences().Save();
    }
    CloseKeypad();
    LoadGameServicesStates();
}

// Leaves m_Entry as it is; OpenKeypad replaces it the next time.
void GUISettingsPopup::CloseKeypad()
{
    if (m_Widgets.Keypad)
        m_Widgets.Keypad->SetActive(false);
}

} // namespace Kav::Metagame::GUI
