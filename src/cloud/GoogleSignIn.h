#pragma once
// Platform sign-in: authenticates the local user with the games service and exchanges its
// identity token for an account of the cloud save service (retried once after clearing the stored
// sign-in when the exchange fails). A pending recovery code makes the exchange join the account
// that owns the code instead (a second device signing in to the same account). The cloud
// synchronisation starts it and polls IsProcessing and SignedIn; its sequences run on the cloud
// runner. Static; main thread only.

#include "cloud/CloudSaveService.h"
#include "engine/Sequence.h"

#include <memory>
#include <string>

namespace Kav::Metagame::Cloud {

class GoogleSignIn {
public:
    GoogleSignIn() = delete;

    static inline bool IsProcessing = false;
    static inline bool SignedIn = false;

    static void Configure(std::shared_ptr<IGamesService> gamesService, std::shared_ptr<ICloudSaveService> service);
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

    static inline bool m_AuthenticationFailed = false;
    static inline std::string m_PendingRecoveryCode;
    static inline std::string m_RecoveryCode;
    static inline std::shared_ptr<IGamesService> m_GamesService;
    static inline std::shared_ptr<ICloudSaveService> m_Service;
};

} // namespace Kav::Metagame::Cloud
