/*
 * Signs the player in, settles which save copy wins and uploads changed sections. RunPlatformLogin
 * waits for GoogleSignIn, then OnSuccessfullSignIn starts VerifyLocalDataIntegrity, which compares
 * the cloud's game section with the local one and either uploads, does nothing or starts
 * LoadDataFromCloud for the player to choose. m_IsProcessing spans this whole chain, so a path
 * that ends it has to clear the flag. m_SavingEnabled holds uploads back while a choice is open.
 * Sequences run on CloudRunner and take their own reference to the service before they wait.
 */
#include "cloud/ServicesManager.h"

#include "cloud/CloudRunner.h"
#include "cloud/GoogleSignIn.h"
#include "cloud/ISaveConflictPopup.h"
#include "cloud/SaveBackup.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "metagame/ab/KestrovaAbManager.h"
#include "metagame/data/BasicSaveData.h"
#include "metagame/data/CardsData.h"
#include "metagame/data/CurrenciesData.h"
#include "metagame/data/GameData.h"
#include "metagame/data/MonetizationData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/data/QuestsData.h"
#include "metagame/data/TowerStatsData.h"
#include "metagame/state/PersistantData.h"
#include "metagame/state/StartUpTrace.h"

#include <nlohmann/json.hpp>

namespace Kav::Metagame::Cloud {

namespace {

constexpr int MENU_SCENE_INDEX = 0;
constexpr double AFTER_LOCAL_SAVE_SECONDS = 0.01;

// Null for an unknown key or an empty slot. The pointer leads into the section itself, so it must
// not be kept across a wait in which the slot may be replaced.
bool* ChangedFlag(std::string_view key)
{
    auto flagOf = [](auto* section) -> bool* { return section ? &section->HasChanged : nullptr; };
    if (key == PlayerCloudData::CurrenciesKey)
        return flagOf(PlayerCloudData::Currencies());
    if (key == PlayerCloudData::TowerStatsKey)
        return flagOf(PlayerCloudData::TowerStats());
    if (key == PlayerCloudData::CardsKey)
        return flagOf(PlayerCloudData::Cards());
    if (key == PlayerCloudData::MonetizationKey)
        return flagOf(PlayerCloudData::Monetization());
    if (key == PlayerCloudData::QuestsKey)
        return flagOf(PlayerCloudData::Quests());
    if (key == PlayerCloudData::GameDataKey)
        return flagOf(PlayerCloudData::Game());
    return nullptr;
}

// The section read from a cloud text; a fresh one, with the line logged, when the cloud had
// none or the copy does not fit.
template <class Section>
std::unique_ptr<Section> SectionFrom(std::string_view key, const std::optional<std::string>& text,
                                     std::string_view nullLine, bool& read)
{
    // Both outcomes return a usable section, so this flag is how the caller tells a real cloud
    // copy from a fresh one.
    read = false;
    if (!text) {
        Eng::Log::Error(nullLine);
        return Section::CreateFresh();
    }
    std::unique_ptr<Section> section;
    if (auto json = PlayerCloudData::ParseCloudText(key, *text))
        section = Section::FromCloudJson(*json);
    if (!section) {
        Eng::Log::Error("Cloud " + std::string(key) + " data unreadable, creating new");
        return Section::CreateFresh();
    }
    read = true;
    return section;
}

} // namespace

void ServicesManager::Configure(std::shared_ptr<ICloudSaveService> service, std::shared_ptr<IGamesService> gamesService,
                                std::filesystem::path backupDirectory)
{
    m_Service = std::move(service);
    m_GamesService = std::move(gamesService);
    m_BackupDirectory = std::move(backupDirectory);
    // The backups' folder is the data directory, which also keeps the account's recovery code.
    GoogleSignIn::Configure(m_GamesService, m_Service, m_BackupDirectory);
}

void ServicesManager::SetSaveConflictPopup(ISaveConflictPopup* popup) { m_Popup = popup; }

void ServicesManager::ClearSaveConflictPopup(const ISaveConflictPopup* popup)
{
    // The comparison keeps an older popup that goes away late from unregistering a newer one.
    if (m_Popup == popup)
        m_Popup = nullptr;
}

const std::string& ServicesManager::RecoveryCode() { return GoogleSignIn::RecoveryCode(); }

// Unreachable errors are logged once until a request or sign-in succeeds: three failed saves in a
// row on a dead connection give one line. Other kinds are logged each time.
void ServicesManager::LogServiceError(std::string_view operation, const CloudError& error)
{
    if (error.Unreachable) {
        if (m_UnreachableLogged)
            return;
        m_UnreachableLogged = true;
    }
    Eng::Log::Error(std::string(operation) + " failed with a " + ErrorKindName(error.Kind) +
                    " cloud save error: " + error.Message);
}

// ---- Start-up ---------------------------------------------------------------------------------

Eng::Task<void> ServicesManager::InitializeServicesManager()
{
    StartUpTrace::Record("ServicesManager.InitializeServicesManager");
    Eng::Task<void> done;
    // When the runner does not take the sequence, nothing else would complete the task and its
    // waiter would hang.
    if (!CloudRunner::Start(RunInitializeServicesManager(done), "ServicesManager.InitializeServicesManager"))
        done.SetResult();
    return done;
}

Eng::Sequence ServicesManager::RunInitializeServicesManager(Eng::Task<void> done)
{
    // 1. The A/B gate; a host that named no service keeps it closed as well.
    if (KestrovaAbManager::AbState() != KestrovaAbManager::e_ABState::CloudSave || !m_Service) {
        // Cleared as well because the other branch copies it: a later run with the gate open
        // leaves the cloud off while this stays false.
        m_GoogleEnabled = false;
        CloudEnabled = false;
    } else {
        CloudEnabled = m_GoogleEnabled;
    }
    // 2.
    if (PersistantData::GameState() == e_GameState::Menu) {
        m_IsProcessing = false;
        // Brings back the choice that RetreiveDataFromCloud stored, so RequirementsMet still
        // honours it after a restart.
        m_LocalSaveSelected =
            Eng::Services::HasPreferences() && Eng::Services::Preferences().GetInt(LOCAL_SAVE_SELECTED, 0) == 1;
        if (CloudEnabled) {
            // The local reference keeps the service alive during the wait even if ResetState drops
            // m_Service.
            const std::shared_ptr<ICloudSaveService> service = m_Service;
            const CloudResult<bool> answer = co_await service->InitializeAsync();
            if (!answer.Ok())
                LogServiceError("Cloud service initialisation", answer.Error);
        }
    }
    done.SetResult();
}

Eng::Task<void> ServicesManager::InitializePlatformLogin(bool /*fromSettings*/)
{
    StartUpTrace::Record("ServicesManager.InitializePlatformLogin");
    Eng::Task<void> done;
    // Nothing to do counts as done: the caller gets a completed task, not an error.
    if (IsSignedIn || !CloudEnabled) {
        done.SetResult();
        return done;
    }
    if (!CloudRunner::Start(RunPlatformLogin(done), "ServicesManager.InitializePlatformLogin"))
        done.SetResult();
    return done;
}

Eng::Task<void> ServicesManager::SignInWithRecoveryCode(std::string recoveryCode)
{
    // Refused during a running sign-in, whose exchange might otherwise pick up the code or finish
    // for the old account.
    if (!CloudEnabled || recoveryCode.empty() || m_IsProcessing || GoogleSignIn::IsProcessing) {
        Eng::Log::Warning("Recovery code not used: cloud saving is off or a sign-in is under way");
        return Eng::Task<void>::Completed();
    }
    GoogleSignIn::SetPendingRecoveryCode(std::move(recoveryCode));
    // The joined account is another one: its id and its copy are looked at afresh.
    IsSignedIn = false;
    UserID = std::string(LOGGED_OUT_USER);
    // IsSignedIn had to be cleared first, or this call would return at once without a sign-in.
    return InitializePlatformLogin(true);
}

// Completes done only when the conflict check has ended as well, not just the sign-in, so whoever
// awaits it sees a settled save.
Eng::Sequence ServicesManager::RunPlatformLogin(Eng::Task<void> done)
{
    // 2.
    Eng::Log::Info("Platform Login: Initiating");
    // Set before the request, so Busy() reports true from here until the conflict check ends.
    m_IsProcessing = true;
    GoogleSignIn::RequestSignIn();
    // 3.
    while (GoogleSignIn::IsProcessing)
        co_await Eng::WaitReal(POLL_SECONDS);
    // 4.
    if (!GoogleSignIn::SignedIn) {
        Eng::Log::Info("Platform Login: Unable to sign in");
        m_IsProcessing = false;
        done.SetResult();
        co_return;
    }
    // 5.
    Eng::Log::Info("Platform Login: Signed in successfully");
    // This only starts the check; the loop below waits until that sequence, or the one it hands
    // over to, clears m_IsProcessing.
    OnSuccessfullSignIn();
    // 6.
    while (m_IsProcessing)
        co_await Eng::WaitReal(POLL_SECONDS);
    done.SetResult();
}

void ServicesManager::OnSuccessfullSignIn()
{
    UserID = m_Service ? m_Service->PlayerId() : std::string(LOGGED_OUT_USER);
    IsSignedIn = true;
    m_UnreachableLogged = false;
    // Listeners run before the integrity check starts, so they see the new UserID but perhaps not
    // the final save data.
    OnLoginSuccessfull.Invoke();
    // If the check cannot start, the flag is cleared here, or RunPlatformLogin would poll forever.
    if (!CloudRunner::Start(VerifyLocalDataIntegrity(), "ServicesManager.VerifyLocalDataIntegrity"))
        m_IsProcessing = false;
}

// ---- Conflict check ---------------------------------------------------------------------------

Eng::Sequence ServicesManager::VerifyLocalDataIntegrity()
{
    Eng::Log::Info("Verifying local data integrity");
    std::optional<std::string> text;
    // The game section alone is enough to compare progress; the others are loaded only if the
    // cloud is further.
    co_await RetrieveSpecificData(std::string(PlayerCloudData::GameDataKey), text);
    std::unique_ptr<GameData> cloud;
    if (text)
        if (auto json = PlayerCloudData::ParseCloudText(PlayerCloudData::GameDataKey, *text))
            cloud = GameData::FromCloudJson(*json);
    if (!cloud) {
        Eng::Log::Info("No cloud data found");
        ForceSaveAllCloudData();
        m_IsProcessing = false;
        co_return;
    }
    const GameData* local = PlayerCloudData::Game();
    // An empty local slot is compared as a fresh game, so the comparison always has two sections.
    const std::unique_ptr<GameData> fresh = local ? nullptr : GameData::CreateFresh();
    if (GameData::IsCloudFurther(local ? *local : *fresh, *cloud)) {
        Eng::Log::Info("Received cloud data has higher game progress");
        // Returns with m_IsProcessing still set: the loading sequence takes over the duty to clear
        // it.
        LoadDataFromCloud();
        co_return;
    }
    Eng::Log::Info("Received cloud data valid");
    m_IsProcessing = false;
}

void ServicesManager::LoadDataFromCloud()
{
    if (!IsSignedIn)
        return;
    if (!CloudRunner::Start(RunLoadDataFromCloud(), "ServicesManager.LoadDataFromCloud"))
        m_IsProcessing = false;
}

Eng::Sequence ServicesManager::RunLoadDataFromCloud()
{
    bool cloudTaken = false;
    co_await RetreiveDataFromCloud(cloudTaken);
    // Entered only when the cloud copy was taken. m_IsProcessing is still set on this path;
    // RunInitializeServicesManager clears it when it runs in the Menu state.
    if (cloudTaken)
        Eng::Services::Engine().LoadScene(MENU_SCENE_INDEX);
}

// Loads all the cloud sections, lets the player choose and then either replaces the slots or
// uploads the device copy. Uploads are off from step 1, because a push during the wait could
// overwrite the very cloud copy on offer. cloudTaken refers to a variable of the awaiting
// sequence, which stays alive until this one ends.
Eng::Sequence ServicesManager::RetreiveDataFromCloud(bool& cloudTaken)
{
    cloudTaken = false;
    // 1.
    m_SavingEnabled = false;
    // Remembered so that it can be compared with ConflictPopup() again after the waits.
    ISaveConflictPopup* popup = ConflictPopup();
    if (popup)
        popup->ShowPopupWindow();

    // 2.
    std::array<std::optional<std::string>, PlayerCloudData::CLOUD_KEYS.size()> texts;
    // Loaded one after another; texts[i] belongs to CLOUD_KEYS[i].
    for (std::size_t i = 0; i < texts.size(); ++i)
        co_await RetrieveSpecificData(std::string(PlayerCloudData::CLOUD_KEYS[i]), texts[i]);

    // 3.
    bool read = false;
    // The fixed indexes 0 to 5 rely on the order of CLOUD_KEYS: currencies, tower stats, cards,
    // monetization, quests, game data. Reordering the keys means changing them too, or a section
    // would be parsed from another one's text.
    auto currencies = SectionFrom<CurrenciesData>(PlayerCloudData::CurrenciesKey, texts[0],
                                                  "Cloud currencies data null, creating new", read);
    auto towerStats = SectionFrom<TowerStatsData>(PlayerCloudData::TowerStatsKey, texts[1],
                                                  "Cloud towerStats data null, creating new", read);
    auto cards = SectionFrom<CardsData>(PlayerCloudData::CardsKey, texts[2], "Cloud cards data null, creating new", read);
    auto monetization = SectionFrom<MonetizationData>(PlayerCloudData::MonetizationKey, texts[3],
                                                      "Cloud monetization data null, creating new", read);
    auto quests = SectionFrom<QuestsData>(PlayerCloudData::QuestsKey, texts[4], "Cloud quests data null, creating new", read);
    // Kept apart from read, which each call overwrites: the game section alone decides whether the
    // cloud counts as empty.
    bool gameRead = false;
    auto game = SectionFrom<GameData>(PlayerCloudData::GameDataKey, texts[5], "Cloud game data null, creating new", gameRead);
    const bool cloudEmpty = !gameRead;

    bool serverSelected = false;
    // The popup may have been unregistered while the loads waited. The remembered pointer is
    // therefore used only if ConflictPopup() still returns it; otherwise it could point to a
    // destroyed object.
    if (cloudEmpty) {
        // 4.
        if (popup && popup == ConflictPopup())
            popup->HidePopupWindow();
    } else if (!popup || popup != ConflictPopup()) {
        // No screen to choose on: neither copy may overwrite the other in this process.
        Eng::Log::Error("No save-conflict popup to choose in: the device copy stays and uploads stay off");
        m_IsProcessing = false;
        co_return;
    } else {
        // 5.
        const BasicSaveData serverSave = BasicSaveData::From(*currencies, *game);
        const BasicSaveData deviceSave = PlayerCloudData::GetBasicSaveData();
        popup->ShowSaveConflictPopup(serverSave, deviceSave);
        // Waits as long as the player takes. The sections read above stay in this sequence
        // meanwhile, and the slots keep the device copy.
        serverSelected = co_await popup->HasUserSelectedServer();
    }

    if (serverSelected) {
        // 6. The device copy goes to a backup first; without one nothing is replaced.
        if (!SaveBackup::WriteBackup(m_BackupDirectory / SaveBackup::FOLDER_NAME)) {
            Eng::Log::Error("Cloud save not loaded: the device copy could not be backed up");
            m_SavingEnabled = true;
            m_IsProcessing = false;
            co_return;
        }
        // There is no wait between these moves, so no other sequence on the main thread sees some
        // slots from the cloud and others from the device.
        PlayerCloudData::SetCurrencies(std::move(currencies));
        PlayerCloudData::SetTowerStats(std::move(towerStats));
        PlayerCloudData::SetCards(std::move(cards));
        PlayerCloudData::SetMonetization(std::move(monetization));
        PlayerCloudData::SetQuests(std::move(quests));
        PlayerCloudData::SetGame(std::move(game));
        Eng::Log::Info("User has loaded cloud save");
        // Written locally before the caller loads the menu scene, so the chosen copy is on the
        // device by then.
        PlayerCloudData::SaveAllLocalData();
        co_await Eng::WaitReal(AFTER_LOCAL_SAVE_SECONDS);
        m_SavingEnabled = true;
        cloudTaken = true;
        co_return;
    }

    // 7.
    if (!cloudEmpty) {
        // From now on RequirementsMet passes whatever the progress, and the preference carries
        // this into the next start. With an empty cloud the player was offered no choice, so none
        // is recorded.
        m_LocalSaveSelected = true;
        if (Eng::Services::HasPreferences())
            Eng::Services::Preferences().SetInt(LOCAL_SAVE_SELECTED, 1);
    }
    Eng::Log::Info("User has selected device local save");
    // Must come before ForceSaveAllCloudData, since PushDataToCloud refuses while saving is
    // disabled.
    m_SavingEnabled = true;
    m_IsProcessing = false;
    ForceSaveAllCloudData();
}

// The text stays empty without a service, after a failed load and for an absent key; only the log
// tells these apart. The key is taken by value because the sequence outlives the call, and text
// must refer to something that lives until it ends.
Eng::Sequence ServicesManager::RetrieveSpecificData(std::string key, std::optional<std::string>& text)
{
    text.reset();
    const std::shared_ptr<ICloudSaveService> service = m_Service;
    if (!service)
        co_return;
    // Named, not braced in the call: GCC 12 cannot keep an initializer list in a coroutine frame.
    std::vector<std::string> keys;
    keys.push_back(key);
    const CloudResult<CloudEntries> answer = co_await service->LoadAsync(keys);
    if (!answer.Ok()) {
        LogServiceError("Loading " + key, answer.Error);
        co_return;
    }
    m_UnreachableLogged = false;
    const auto found = answer.Value->find(key);
    if (found == answer.Value->end()) {
        Eng::Log::Info("There is no such key as " + key + "!");
        co_return;
    }
    text = found->second;
}

// ---- Uploads ----------------------------------------------------------------------------------

bool ServicesManager::RequirementsMet()
{
    // A player who chose the device copy may upload it even below the progress limits.
    if (m_LocalSaveSelected)
        return true;
    const GameData* game = PlayerCloudData::Game();
    // An unloaded game section counts as too little progress.
    if (!game || game->TutorialPhase < REQUIRED_TUTORIAL_PHASE)
        return false;
    // Reaching the level in either level system is enough; for the older one the first entry
    // counts.
    return game->MaxLevelReached >= REQUIRED_LEVEL || game->OldLevelSystem.ReachedLevel[0] >= REQUIRED_LEVEL;
}

void ServicesManager::PushDataToCloud()
{
    // Counts refused attempts too, as it comes before the checks.
    ++m_PushCount;
    // 1.
    const char* refusal = nullptr;
    // The first reason that applies is the one logged.
    if (!IsSignedIn)
        refusal = "Saving failed, user not signed in";
    else if (!m_SavingEnabled)
        refusal = "Saving failed, saving temporarily disabled";
    else if (!RequirementsMet())
        refusal = "Saving failed, requirements not met";
    // Returns while the upload may still be running. RunPush resets the seconds counter at its
    // end, so a push that never starts has to reset it here.
    if (refusal || !CloudRunner::Start(RunPush(), "ServicesManager.PushDataToCloud")) {
        if (refusal)
            Eng::Log::Info(refusal);
        // 4.
        PersistantData::CloudSaveSecondsCounter = 0;
    }
}

// Covers the sign-in, the conflict check and uploads under way, which are tracked separately
// because a push can outlast the other two.
bool ServicesManager::Busy() { return m_IsProcessing || m_PushesRunning > 0 || GoogleSignIn::IsProcessing; }

Eng::Sequence ServicesManager::RunPush()
{
    ++m_PushesRunning;
    // Counted down however the sequence ends (its owner may die while a save waits).
    struct Running {
        ~Running()
        {
            // ResetState may already have zeroed the count when a waiting sequence is destroyed,
            // and it must not drop to -1.
            if (m_PushesRunning > 0)
                --m_PushesRunning;
        }
    } running;
    // 2.
    PersistantData::SaveGameTime();
    // 3. The flag is cleared when the section's text is taken, not after the answer: a change
    // made while the save waits sets it again, so the next push carries it (clearing it after the
    // answer would lose that change). The slots may be replaced meanwhile: flags are looked up
    // afresh.
    for (std::string_view key : PlayerCloudData::CLOUD_KEYS) {
        // Unchanged sections and empty slots are skipped, so a push without changes sends nothing.
        bool* changed = ChangedFlag(key);
        if (!changed || !*changed)
            continue;
        *changed = false;
        // Saves go out one at a time: the next section's flag and text are looked at only after
        // this answer.
        co_await ForceSaveObjectData(std::string(key), PlayerCloudData::ToCloudText(key));
    }
    // 4.
    PersistantData::CloudSaveSecondsCounter = 0;
}

Eng::Sequence ServicesManager::ForceSaveObjectData(std::string key, std::string value)
{
    const std::shared_ptr<ICloudSaveService> service = m_Service;
    // An empty text is not sent, so it cannot replace the copy the cloud holds.
    if (!service || value.empty())
        co_return;
    CloudEntries entries;
    entries.emplace(key, value);
    const CloudResult<int> answer = co_await service->ForceSaveAsync(entries);
    if (!answer.Ok()) {
        LogServiceError("Saving " + key, answer.Error);
        co_return;
    }
    m_UnreachableLogged = false;
    Eng::Log::Info("Successfully saved " + key + ":" + value);
}

// Marks each loaded section as changed so that RunPush takes them all. The usual conditions of
// PushDataToCloud still apply; if it refuses, the flags stay set and a later push carries
// everything.
void ServicesManager::ForceSaveAllCloudData()
{
    Eng::Log::Info("Force saving all local data to cloud");
    for (std::string_view key : PlayerCloudData::CLOUD_KEYS)
        if (bool* flag = ChangedFlag(key))
            *flag = true;
    PushDataToCloud();
}

void ServicesManager::ResetState()
{
    // The cloud starts out enabled; RunInitializeServicesManager closes it again if the gate or
    // the service is missing.
    CloudEnabled = true;
    UserID = std::string(LOGGED_OUT_USER);
    IsSignedIn = false;
    UsedCloudSave = false;
    // Listeners are dropped, so they have to subscribe again after a reset.
    OnLoginSuccessfull.Clear();
    OnLoadSuccessfull.Clear();
    m_SavingEnabled = true;
    m_IsProcessing = false;
    m_GoogleEnabled = true;
    m_LocalSaveSelected = false;
    m_UnreachableLogged = false;
    m_PushCount = 0;
    m_PushesRunning = 0;
    // Drops only this class's reference; a sequence still waiting for an answer holds its own.
    m_Service.reset();
    m_GamesService.reset();
    m_BackupDirectory.clear();
    m_Popup = nullptr;
    m_HostChooser = nullptr;
    GoogleSignIn::Reset();
    SaveBackup::Reset();
    CloudRunner::Reset();
}

} // namespace Kav::Metagame::Cloud
