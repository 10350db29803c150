/*
 * Stands in for the cloud, the sign-in provider and the conflict window, so that cloud saving can
 * be tested without a network or a player. A request to the save service is counted or recorded at
 * once, then takes the next scripted failure for its kind if there is one, and otherwise prepares
 * a success. The answer is either completed on the spot or, while Hold is set, queued until
 * Release, and its effects on the stored entries and the signed-in state happen only at that
 * moment. The popup works likewise: its question stays open until the test calls Choose.
 */
#pragma once
// A cloud save service and games service for tests: an in-memory store of entries, answers given
// at once or held until Release, scripted failures per operation, and a record of what was asked.
// Also a scripted save-conflict popup whose choice the test makes.

#include "cloud/CloudSaveService.h"
#include "cloud/ISaveConflictPopup.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace KavTest {

class ScriptedCloudService final : public Kav::Metagame::Cloud::ICloudSaveService {
public:
    using CloudError = Kav::Metagame::Cloud::CloudError;
    using CloudEntries = Kav::Metagame::Cloud::CloudEntries;
    template <class T>
    using CloudResult = Kav::Metagame::Cloud::CloudResult<T>;
    using SignInAnswer = Kav::Metagame::Cloud::SignInAnswer;

    // The account's entries. A test may fill them beforehand to play the part of an earlier
    // device.
    CloudEntries Stored;
    // Failures the next sign-ins, saves and loads answer with, in order.
    std::deque<CloudError> SignInFailures;
    std::deque<CloudError> SaveFailures;
    std::deque<CloudError> LoadFailures;
    std::deque<CloudError> FreshCodeFailures;
    // Answers wait for Release while set.
    bool Hold = false;
    std::string AccountId = "player-1";
    // What identity sign-ins answer with as the account's code: empty, as the server answers for
    // an account it did not make just now. A recover sign-in answers with the code it was sent.
    std::string AccountRecoveryCode = "RECOVER-1";
    // The codes fresh-code requests answer with, one after the other ("FRESH-1", "FRESH-2", ...).
    int FreshCodes = 0;

    int Initializations = 0;
    int SignIns = 0;
    int Recoveries = 0;
    int SessionClears = 0;
    // Noted when the save is asked for, so keys of a save that then fails or is still held are
    // listed too.
    std::vector<std::string> SavedKeys; // every key of every save, in order
    std::vector<std::string> LoadedKeys;
    std::string LastIdentityToken;
    std::string LastRecoveryCode;

    Eng::Task<CloudResult<bool>> InitializeAsync() override
    {
        ++Initializations;
        // Initialization has no failure script: it succeeds, at once or on Release.
        return Answer<bool>([] { return CloudResult<bool>::Success(true); });
    }
    Eng::Task<CloudResult<SignInAnswer>> SignInWithIdentityAsync(const std::string& identityToken) override
    {
        ++SignIns;
        LastIdentityToken = identityToken;
        return SignInAnswerTask();
    }
    Eng::Task<CloudResult<SignInAnswer>> RecoverAsync(const std::string& identityToken,
                                                     const std::string& recoveryCode) override
    {
        ++Recoveries;
        LastIdentityToken = identityToken;
        LastRecoveryCode = recoveryCode;
        return SignInAnswerTask(recoveryCode);
    }
    Eng::Task<CloudResult<std::string>> NewRecoveryCodeAsync() override
    {
        // A refused request uses up a number as well: after one scripted failure, the next request
        // answers with "FRESH-2".
        ++FreshCodes;
        if (auto failure = Next(FreshCodeFailures))
            return Answer<std::string>([failure] { return CloudResult<std::string>{std::nullopt, *failure}; });
        return Answer<std::string>(
            [this] { return CloudResult<std::string>::Success("FRESH-" + std::to_string(FreshCodes)); });
    }
    // Empty until a sign-in has completed; one that failed or is still held does not count.
    std::string PlayerId() const override { return m_SignedIn ? AccountId : std::string(); }
    void ClearSessionToken() override
    {
        ++SessionClears;
        m_SignedIn = false;
    }
    Eng::Task<CloudResult<int>> ForceSaveAsync(const CloudEntries& entries) override
    {
        for (const auto& [key, value] : entries)
            SavedKeys.push_back(key);
        if (auto failure = Next(SaveFailures))
            return Answer<int>([failure] { return CloudResult<int>{std::nullopt, *failure}; });
        // The entries are copied into the answer because a held one runs after the caller's
        // argument may be gone. Until then Stored stays as it was.
        return Answer<int>([this, entries] {
            for (const auto& [key, value] : entries)
                Stored[key] = value;
            return CloudResult<int>::Success(static_cast<int>(entries.size()));
        });
    }
    Eng::Task<CloudResult<CloudEntries>> LoadAsync(const std::vector<std::string>& keys) override
    {
        LoadedKeys.insert(LoadedKeys.end(), keys.begin(), keys.end());
        if (auto failure = Next(LoadFailures))
            return Answer<CloudEntries>([failure] { return CloudResult<CloudEntries>{std::nullopt, *failure}; });
        // The lookup happens on completion, so a load held behind a save sees what that save
        // wrote. Keys that are not stored are left out of the answer.
        return Answer<CloudEntries>([this, keys] {
            CloudEntries found;
            for (const std::string& key : keys)
                if (auto it = Stored.find(key); it != Stored.end())
                    found.insert(*it);
            return CloudResult<CloudEntries>::Success(found);
        });
    }

    // Completes every held answer (in order).
    void Release()
    {
        // The queue is emptied before anything completes, because finishing a task can lead to new
        // requests, and adding to the list being walked would invalidate the loop. Such requests
        // are held for the next Release if Hold is still set.
        auto held = std::move(m_Held);
        m_Held.clear();
        for (auto& complete : held)
            complete();
    }
    std::size_t HeldCount() const { return m_Held.size(); }

    static CloudError Failure(Kav::Metagame::Cloud::e_CloudErrorKind kind, std::string message = "scripted")
    {
        return {kind, std::move(message), false};
    }

private:
    // Takes one failure from the front for each request; an empty queue means success. This
    // happens when the request is made, so a held answer already has its outcome fixed.
    static std::optional<CloudError> Next(std::deque<CloudError>& failures)
    {
        if (failures.empty())
            return std::nullopt;
        CloudError failure = failures.front();
        failures.pop_front();
        return failure;
    }

    // Identity and recover sign-ins share one queue of failures. With a code sent, the answer
    // repeats it; without one it carries AccountRecoveryCode.
    Eng::Task<CloudResult<SignInAnswer>> SignInAnswerTask(std::optional<std::string> sentCode = std::nullopt)
    {
        if (auto failure = Next(SignInFailures))
            return Answer<SignInAnswer>([failure] { return CloudResult<SignInAnswer>{std::nullopt, *failure}; });
        return Answer<SignInAnswer>([this, sentCode] {
            m_SignedIn = true;
            return CloudResult<SignInAnswer>::Success({AccountId, "session", sentCode.value_or(AccountRecoveryCode)});
        });
    }

    // The result is made when the task completes, not when it is asked for, which is what delays
    // the effects of a held request. The queued copy of the task completes the one handed to the
    // caller. Held answers may use this object, so it must still exist when they run.
    template <class T>
    Eng::Task<CloudResult<T>> Answer(std::function<CloudResult<T>()> make)
    {
        Eng::Task<CloudResult<T>> task;
        if (!Hold) {
            task.SetResult(make());
            return task;
        }
        m_Held.push_back([task, make]() mutable { task.SetResult(make()); });
        return task;
    }

    bool m_SignedIn = false;
    std::vector<std::function<void()>> m_Held;
};

class ScriptedGamesService final : public Kav::Metagame::Cloud::IGamesService {
public:
    // Decides both halves together: when false, authentication answers false and the identity
    // token is empty.
    bool Succeeds = true;
    int Authentications = 0;
    Eng::Task<bool> AuthenticateAsync() override
    {
        ++Authentications;
        return Eng::Task<bool>::FromResult(Succeeds);
    }
    std::string IdentityToken() const override { return Succeeds ? "device-secret" : std::string(); }
};

// Keeps the two summaries it was shown and counts its calls, so a test can check what the player
// would have seen before choosing.
class ScriptedConflictPopup final : public Kav::Metagame::Cloud::ISaveConflictPopup {
public:
    using BasicSaveData = Kav::Metagame::BasicSaveData;
    int Shows = 0;
    int ConflictShows = 0;
    int Hides = 0;
    BasicSaveData Server;
    BasicSaveData Device;

    void ShowPopupWindow() override { ++Shows; }
    void ShowSaveConflictPopup(const BasicSaveData& serverSave, const BasicSaveData& deviceSave) override
    {
        ++ConflictShows;
        Server = serverSave;
        Device = deviceSave;
    }
    // Hands out the same task that Choose completes, so the test may choose before or after the
    // question is asked.
    Eng::Task<bool> HasUserSelectedServer() override { return m_Choice; }
    void HidePopupWindow() override { ++Hides; }

    // The player's confirmed choice.
    void Choose(bool server) { m_Choice.SetResult(server); }

private:
    Eng::Task<bool> m_Choice;
};

} // namespace KavTest
