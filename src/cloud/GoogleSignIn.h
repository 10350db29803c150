#pragma once
// Platform sign-in: authenticates the local user with the games service and exchanges its
// identity token for an account of the cloud save service (retried once after clearing the stored
// sign-in when the exchange fails). A pending recovery code makes the exchange join the account
// that owns the code instead (a second device signing in to the same account). The service tells
// an account's recovery code only when it makes one (or was just sent it), so the code is kept in
// the data directory (RecoveryCodeFile) and, when a sign-in finds none kept for its account, a
// fresh one is asked for once. The cloud synchronisation starts it and polls IsProcessing and
// SignedIn; its sequences run on the cloud runner. Static; main thread only.

#include "cloud/CloudSaveService.h"
#include "engine/Sequence.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Kav::Metagame::Cloud {

class GoogleSignIn {
public:
    GoogleSignIn() = delete;

    static inline bool IsProcessing = false;
    static inline bool SignedIn = false;

    // dataDirectory keeps the account's recovery code; empty: it is kept in memory only.
    static void Configure(std::shared_ptr<IGamesService> gamesService, std::shared_ptr<ICloudSaveService> service,
                          std::filesystem::path dataDirectory = {});
    // Starts an attempt; completion is seen through IsProcessing going false.
    static void RequestSignIn();
    // The next exchange joins the account of this code (empty: none); used once.
    static void SetPendingRecoveryCode(std::string recoveryCode);
    static bool HasPendingRecoveryCode() { return !m_PendingRecoveryCode.empty(); }
    // The signed-in account's recovery code; empty while signed out. Never logged.
    static const std::string& RecoveryCode() { return m_RecoveryCode; }

    static void OnGooglePlayGamesLogin(bool success);
    static Eng::Sequence SignInWithGoogleAsync(std::string idToken);

    // Tests and engine end: as at process start (services dropped).
    static void Reset();

private:
    static Eng::Sequence Authenticate();
    // The code to show for the account just signed in to, asking the service for a fresh one once
    // when neither the answer nor the data directory has one.
    static Eng::Sequence TakeRecoveryCode(std::string playerId, std::string answered);
    static void KeepRecoveryCode(const std::string& playerId, const std::string& code);

    static inline bool m_AuthenticationFailed = false;
    static inline std::string m_PendingRecoveryCode;
    static inline std::string m_RecoveryCode;
    static inline std::string m_RecoveryCodePlayer; // the account m_RecoveryCode belongs to
    static inline bool m_FreshCodeAsked = false;
    static inline std::filesystem::path m_DataDirectory;
    static inline std::shared_ptr<IGamesService> m_GamesService;
    static inline std::shared_ptr<ICloudSaveService> m_Service;
};

} // namespace Kav::Metagame::Cloud
