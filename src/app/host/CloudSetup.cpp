/*
 * Turns the parsed command line and the saved preferences into the cloud services' set-up.
 * ApplyCloudOptions checks its input step by step and returns an error line at the first problem;
 * the services are configured and the A/B state is switched only after the checks have passed. For
 * hosts that cannot ask the player, a fixed answer to save conflicts can be registered instead.
 */
#include "app/host/CloudSetup.h"

#include "cloud/DeviceIdentity.h"
#include "cloud/GoogleSignIn.h"
#include "cloud/HttpCloudService.h"
#include "cloud/SaveBackup.h"
#include "cloud/ServicesManager.h"
#include "cloud/ISaveConflictPopup.h"
#include "engine/Log.h"
#include "metagame/ab/KestrovaAbManager.h"

#include <memory>

namespace Kav::App {

namespace {

std::string Summary(const Metagame::BasicSaveData& save)
{
    return "gold " + std::to_string(save.Gold) + ", gems " + std::to_string(save.Gems) + ", games played " +
           std::to_string(save.PlayedGames) + ", play time " + std::to_string(save.PlayTime) + " s";
}

// Stands in for the popup without showing anything: the conflict is only logged, and the answer is
// the one given at construction, whatever the two saves hold.
class AutomaticConflictChoice final : public Metagame::Cloud::ISaveConflictPopup {
public:
    explicit AutomaticConflictChoice(bool takeCloudCopy) : m_TakeCloudCopy(takeCloudCopy) {}
    void ShowPopupWindow() override {}
    void ShowSaveConflictPopup(const Metagame::BasicSaveData& serverSave,
                               const Metagame::BasicSaveData& deviceSave) override
    {
        Eng::Log::Info("Save conflict offered: cloud copy (" + Summary(serverSave) + ") or device copy (" +
                       Summary(deviceSave) + "); taking the " + (m_TakeCloudCopy ? "cloud" : "device") + " copy");
    }
    Eng::Task<bool> HasUserSelectedServer() override { return Eng::Task<bool>::FromResult(m_TakeCloudCopy); }
    void HidePopupWindow() override {}

private:
    bool m_TakeCloudCopy;
};

// Owns the chooser, because ServicesManager is handed a bare pointer to it. It has to live as long
// as a conflict may come up.
std::unique_ptr<AutomaticConflictChoice> g_AutomaticChoice;

} // namespace

void UseAutomaticConflictChoice(bool takeCloudCopy)
{
    g_AutomaticChoice = std::make_unique<AutomaticConflictChoice>(takeCloudCopy);
    Metagame::Cloud::ServicesManager::SetHostConflictChooser(g_AutomaticChoice.get());
}

bool CloudBusy() { return Metagame::Cloud::ServicesManager::Busy(); }

std::vector<OptionDefinition> CloudOptions()
{
    return {
        {"cloud", "URL", "keep the save in step with the kav-cloud server at URL (http://host:port); turns cloud "
                         "saving on for this run"},
        {"cloud-recovery", "CODE", "with --cloud: sign in to the account of this recovery code (shown in the settings "
                                   "of the other device)"},
        {"restore-backup", "FILE", "put back the device copy saved in FILE (a backup written before a cloud copy "
                                   "replaced the save) and start on it"},
    };
}

std::string ApplyCloudOptions(const CommandLine& options, const std::filesystem::path& dataDir,
                              const Platform::IPreferenceStore& save)
{
    using namespace Metagame::Cloud;
    // Handled before the address, so a backup can be restored with no server set. With the
    // error_code overload a file system failure does not throw but counts as a missing file.
    if (const auto file = options.Value("restore-backup")) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(*file, error))
            return "--restore-backup: no such file: " + *file;
        SaveBackup::SetPendingRestore(*file);
    }

    // The command line wins over the saved address; an empty value, as in "--cloud=", falls back
    // to the saved one.
    std::string url = options.Value("cloud").value_or("");
    if (url.empty())
        url = save.GetString(ServicesManager::CLOUD_SERVER_URL_KEY, "");
    // A saved address is enough for a recovery code, so this fails only when neither source gave
    // one.
    if (options.Has("cloud-recovery") && url.empty())
        return "--cloud-recovery needs --cloud";
    if (url.empty())
        return {};
    if (!HttpCloudService::IsValidBaseUrl(url)) {
        if (options.Has("cloud"))
            return "--cloud: expected an address like http://127.0.0.1:8080, got " + url;
        // A saved address that went bad leaves cloud saving off; the settings popup can fix it.
        return {};
    }
    // The identity is kept under dataDir, so cloud saving needs one. Only an explicit --cloud
    // makes its absence an error; a merely saved address is passed over quietly.
    if (dataDir.empty())
        return options.Has("cloud") ? "--cloud needs a save on disk (not --memory-save)" : std::string();

    ServicesManager::Configure(std::make_shared<HttpCloudService>(HttpCloudService::Options{url}),
                               std::make_shared<DeviceIdentity>(dataDir), dataDir);
    if (const auto code = options.Value("cloud-recovery"))
        GoogleSignIn::SetPendingRecoveryCode(*code);
    Metagame::KestrovaAbManager::SetAbState(Metagame::KestrovaAbManager::e_ABState::CloudSave);
    return {};
}

} // namespace Kav::App
