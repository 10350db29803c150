/*
 * Signs the player in through two sequences on the CloudRunner: Authenticate asks the games
 * service, then SignInWithGoogleAsync trades its identity token for an account, by recovery code
 * if one is pending. Configure has to come before RequestSignIn, which otherwise fails at once.
 * IsProcessing is set while this runs and cleared when it ends in success or failure; SignedIn
 * becomes true only once the recovery code has been dealt with. A failed exchange is retried once
 * with the session token cleared.
 */
#include "cloud/GoogleSignIn.h"

#include "cloud/CloudRunner.h"
#include "cloud/RecoveryCodeFile.h"
#include "engine/Log.h"

namespace Kav::Metagame::Cloud {

void GoogleSignIn::Configure(std::shared_ptr<IGamesService> gamesService, std::shared_ptr<ICloudSaveService> service,
                             std::filesystem::path dataDirectory)
{
    m_GamesService = std::move(gamesService);
    m_Service = std::move(service);
    m_DataDirectory = std::move(dataDirectory);
}

void GoogleSignIn::SetPendingRecoveryCode(std::string recoveryCode) { m_PendingRecoveryCode = std::move(recoveryCode); }

void GoogleSignIn::RequestSignIn()
{
    IsProcessing = true;
    SignedIn = false;
    m_AuthenticationFailed = false;
    if (!m_GamesService || !m_Service) {
        Eng::Log::Error("Unsuccessful Google Play Games login.");
        IsProcessing = false;
        return;
    }
    // A refused start drops the sequence, so nothing in it would clear the flag.
    if (!CloudRunner::Start(Authenticate(), "GoogleSignIn.Authenticate"))
        IsProcessing = false;
}

Eng::Sequence GoogleSignIn::Authenticate()
{
    // The local copy keeps the service alive across the wait even if Reset or Configure lets go of
    // the member meanwhile.
    const std::shared_ptr<IGamesService> gamesService = m_GamesService;
    const bool success = co_await gamesService->AuthenticateAsync();
    OnGooglePlayGamesLogin(success);
}

void GoogleSignIn::OnGooglePlayGamesLogin(bool success)
{
    // The member is checked again because Reset may have cleared it during the wait for
    // authentication.
    if (!success || !m_GamesService) {
        Eng::Log::Error("Unsuccessful Google Play Games login.");
        IsProcessing = false;
        return;
    }
    std::string token = m_GamesService->IdentityToken();
    Eng::Log::Info("Login with Google Play Games done.");
    if (!CloudRunner::Start(SignInWithGoogleAsync(std::move(token)), "GoogleSignIn.SignInWithGoogleAsync"))
        IsProcessing = false;
}

Eng::Sequence GoogleSignIn::SignInWithGoogleAsync(std::string idToken)
{
    const std::shared_ptr<ICloudSaveService> service = m_Service;
    if (!service) {
        IsProcessing = false;
        co_return;
    }
    // The code serves one attempt (its retry included); a failed join leaves this device on the
    // account it had.
    const std::string recoveryCode = m_PendingRecoveryCode;
    // Awaited apart: GCC 12 mishandles co_await inside a conditional expression.
    Eng::Task<CloudResult<SignInAnswer>> exchange = recoveryCode.empty()
                                                        ? service->SignInWithIdentityAsync(idToken)
                                                        : service->RecoverAsync(idToken, recoveryCode);
    const CloudResult<SignInAnswer> answer = co_await exchange;
    if (answer.Ok()) {
        m_PendingRecoveryCode.clear();
        Eng::Log::Info("SignIn is successful, PlayerID: " + answer.Value->PlayerId);
        // Awaited before SignedIn is set, so the code is settled by the time the sign-in shows as
        // done. Getting no code does not fail the sign-in.
        co_await TakeRecoveryCode(answer.Value->PlayerId, answer.Value->RecoveryCode);
        SignedIn = true;
        IsProcessing = false;
        co_return;
    }
    Eng::Log::Exception(std::string("Cloud sign-in failed (") + ErrorKindName(answer.Error.Kind) +
                        " error): " + answer.Error.Message);
    // The flag limits the exchange to two attempts: the first failure, of whatever kind, finds it
    // false, sets it and tries again; the second finds it true and gives up. RequestSignIn lowers
    // it for a new run.
    if (m_AuthenticationFailed) {
        m_PendingRecoveryCode.clear();
        IsProcessing = false;
        co_return;
    }
    m_AuthenticationFailed = true;
    service->ClearSessionToken();
    // The pending code has not been cleared on this path, so the retry repeats the join and does
    // not turn into a plain sign-in.
    co_await SignInWithGoogleAsync(std::move(idToken));
}

Eng::Sequence GoogleSignIn::TakeRecoveryCode(std::string playerId, std::string answered)
{
    if (!answered.empty()) {
        KeepRecoveryCode(playerId, answered);
        co_return;
    }
    // The file is read only when the player differs from the one last held; otherwise the code in
    // memory serves.
    if (m_RecoveryCodePlayer != playerId) {
        m_RecoveryCodePlayer = playerId;
        m_RecoveryCode = RecoveryCodeFile(m_DataDirectory).Load(playerId);
    }
    if (!m_RecoveryCode.empty() || m_FreshCodeAsked || !m_Service)
        co_return;
    // A device that signed in before codes were kept has none to show: the service cannot tell
    // the old one again, so it makes a fresh one (asked once; a failure leaves the line empty).
    m_FreshCodeAsked = true;
    const std::shared_ptr<ICloudSaveService> service = m_Service;
    const CloudResult<std::string> fresh = co_await service->NewRecoveryCodeAsync();
    if (fresh.Ok()) {
        KeepRecoveryCode(playerId, *fresh.Value);
        co_return;
    }
    Eng::Log::Warning(std::string("No recovery code for this account (") + ErrorKindName(fresh.Error.Kind) +
                      " error): " + fresh.Error.Message);
}

void GoogleSignIn::KeepRecoveryCode(const std::string& playerId, const std::string& code)
{
    // Player and code are set together, so a later TakeRecoveryCode for this player does not
    // reload the file over a code that could not be stored.
    m_RecoveryCodePlayer = playerId;
    m_RecoveryCode = code;
    std::string error;
    if (!RecoveryCodeFile(m_DataDirectory).Store(playerId, code, error))
        Eng::Log::Warning("Recovery code kept for this run only: " + error);
}

// Back to the state before Configure: with both services gone, RequestSignIn logs an error and
// stops until Configure is called again.
void GoogleSignIn::Reset()
{
    IsProcessing = false;
    SignedIn = false;
    m_AuthenticationFailed = false;
    m_PendingRecoveryCode.clear();
    m_RecoveryCode.clear();
    m_RecoveryCodePlayer.clear();
    m_FreshCodeAsked = false;
    m_DataDirectory.clear();
    m_GamesService.reset();
    m_Service.reset();
}

} // namespace Kav::Metagame::Cloud
