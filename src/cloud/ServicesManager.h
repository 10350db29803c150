#pragma once
// The cloud synchronisation: keeps the six saved sections in step with the cloud save service for
// a signed-in player. It gates itself on the A/B state (CloudSave only), signs in through
// GoogleSignIn at the menu's start-up, compares the cloud's game section with the device's and,
// when the cloud is further on, lets the player choose a copy in the save-conflict popup; taking
// the cloud copy first writes the device copy to a backup, then replaces the local sections and
// reloads the menu scene. Uploads (changed sections only) come from the menu's 30-second tick and
// the return from a run, once RequirementsMet. All state is static (one per process); operations
// start on the main thread and run as sequences on the cloud runner, polling every 500 ms real
// time. The registry resets it when the engine ends.

#include "cloud/CloudSaveService.h"
#include "engine/Delegate.h"
#include "engine/Sequence.h"
#include "engine/Task.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Kav::Metagame::Cloud {

class ISaveConflictPopup;

class ServicesManager {
public:
    ServicesManager() = delete;

    static constexpr std::string_view LOCAL_SAVE_SELECTED = "LocalSaveSelected";
    // The cloud server's address saved by the settings popup; the host reads it at start.
    static constexpr std::string_view CLOUD_SERVER_URL_KEY = "CloudServerUrl";
    static constexpr double POLL_SECONDS = 0.5;
    static constexpr int32_t REQUIRED_TUTORIAL_PHASE = 3;
    static constexpr int32_t REQUIRED_LEVEL = 20;
    static constexpr std::string_view LOGGED_OUT_USER = "logged-out";

    static inline bool CloudEnabled = true;
    static inline std::string UserID{LOGGED_OUT_USER};
    static inline bool IsSignedIn = false;
    // Read by the settings popup; nothing here sets it.
    static inline bool UsedCloudSave = false;
    static inline Eng::Event<> OnLoginSuccessfull;
    // Subscribed by the settings popup; nothing here raises it.
    static inline Eng::Event<> OnLoadSuccessfull;

    // The host's wiring: the service and games service to use (nullptr: none, the gate stays
    // closed) and the data directory, which keeps the backups of replaced device copies and the
    // account's recovery code (empty: neither is kept on disk).
    static void Configure(std::shared_ptr<ICloudSaveService> service, std::shared_ptr<IGamesService> gamesService,
                          std::filesystem::path backupDirectory);
    static bool IsConfigured() { return static_cast<bool>(m_Service); }
    static const std::filesystem::path& BackupDirectory() { return m_BackupDirectory; }
    // The popup the player chooses in; the menu's popup sets itself, nullptr clears it when it
    // is the one set.
    static void SetSaveConflictPopup(ISaveConflictPopup* popup);
    static void ClearSaveConflictPopup(const ISaveConflictPopup* popup);
    // A host without a screen chooses through its own chooser, which the menu's popup does not
    // replace.
    static void SetHostConflictChooser(ISaveConflictPopup* chooser) { m_HostChooser = chooser; }

    // Menu start-up, awaited before the sign-in.
    static Eng::Task<void> InitializeServicesManager();
    // Menu start-up (false) and the settings popup's cloud button (true); completes when the
    // sign-in and the conflict check are over.
    static Eng::Task<void> InitializePlatformLogin(bool fromSettings);
    // Settings popup: join the account of a recovery code typed in on this device; signs in again
    // and runs the conflict check against that account.
    static Eng::Task<void> SignInWithRecoveryCode(std::string recoveryCode);
    // Fire and forget.
    static void PushDataToCloud();
    static void ForceSaveAllCloudData();
    static void LoadDataFromCloud();
    static bool RequirementsMet();
    // The signed-in account's recovery code; empty while signed out.
    static const std::string& RecoveryCode();

    // Pushes started since the process began (diagnostics and tests).
    static int32_t PushCount() { return m_PushCount; }
    static bool SavingEnabled() { return m_SavingEnabled; }
    static bool IsProcessing() { return m_IsProcessing; }
    static bool LocalSaveSelected() { return m_LocalSaveSelected; }
    // A sign-in, a conflict check or an upload is under way (a host leaving waits for it).
    static bool Busy();

    // As at process start: services, popup and flags dropped.
    static void ResetState();

private:
    static Eng::Sequence RunInitializeServicesManager(Eng::Task<void> done);
    static Eng::Sequence RunPlatformLogin(Eng::Task<void> done);
    static void OnSuccessfullSignIn();
    static Eng::Sequence VerifyLocalDataIntegrity();
    static Eng::Sequence RunLoadDataFromCloud();
    static Eng::Sequence RetreiveDataFromCloud(bool& cloudTaken);
    static Eng::Sequence RetrieveSpecificData(std::string key, std::optional<std::string>& text);
    static Eng::Sequence RunPush();
    static Eng::Sequence ForceSaveObjectData(std::string key, std::string value);
    // Logs a service error; an unreachable service is logged once until it answers again.
    static void LogServiceError(std::string_view operation, const CloudError& error);

    static inline bool m_SavingEnabled = true;
    static inline bool m_IsProcessing = false;
    static inline bool m_GoogleEnabled = true;
    static inline bool m_LocalSaveSelected = false;
    static inline bool m_UnreachableLogged = false;
    static inline int32_t m_PushCount = 0;
    static inline int32_t m_PushesRunning = 0;
    static inline std::shared_ptr<ICloudSaveService> m_Service;
    static inline std::shared_ptr<IGamesService> m_GamesService;
    static inline std::filesystem::path m_BackupDirectory;
    static inline ISaveConflictPopup* m_Popup = nullptr;
    static inline ISaveConflictPopup* m_HostChooser = nullptr;
    static ISaveConflictPopup* ConflictPopup() { return m_HostChooser ? m_HostChooser : m_Popup; }
};

} // namespace Kav::Metagame::Cloud
