#include "cloud/GoogleSignIn.h"

#include "cloud/CloudRunner.h"
#include "engine/Log.h"

namespace Kav::Metagame::Cloud {

void GoogleSignIn::Configure(std::shared_ptr<IGamesService> gamesService, std::shared_ptr<ICloudSaveService> service)
{
    m_GamesService = std::move(gamesService);
    m_Service = std::move(service);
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
    if (!CloudRunner::Start(Authenticate(), "GoogleSignIn.Authenticate"))
        IsProcessing = false;
}

Eng::Sequence GoogleSignIn::Authenticate()
{
    const std::shared_ptr<IGamesService> gamesService = m_GamesService;
    const bool success = co_await gamesService->AuthenticateAsync();
    OnGooglePlayGamesLogin(success);
}

void GoogleSignIn::OnGooglePlayGamesLogin(bool success)
{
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
        m_RecoveryCode = answer.Value->RecoveryCode;
        Eng::Log::Info("SignIn is successful, PlayerID: " + answer.Value->PlayerId);
        SignedIn = true;
        IsProcessing = false;
        co_return;
    }
    Eng::Log::Exception(std::string("Cloud sign-in failed (") + ErrorKindName(answer.Error.Kind) +
                        " error): " + answer.Error.Message);
    if (m_AuthenticationFailed) {
        m_PendingRecoveryCode.clear();
        IsProcessing = false;
        co_return;
    }
    m_AuthenticationFailed = true;
    service->ClearSessionToken();
    co_await SignInWithGoogleAsync(std::move(idToken));
}

void GoogleSignIn::Reset()
{
    IsProcessing = false;
    SignedIn = false;
    m_AuthenticationFailed = false;
    m_PendingRecoveryCode.clear();
    m_RecoveryCode.clear();
    m_GamesService.reset();
    m_Service.reset();
}

} // namespace Kav::Metagame::Cloud
