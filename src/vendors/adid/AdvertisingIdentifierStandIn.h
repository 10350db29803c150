#pragma once
// The advertising-identifier service as tests and the desktop script it: the permission dialog's
// answer (asked once, then remembered, as the system does), the identifier, a read failure and the
// delay before each answer. Answers come from the stand-in's own thread. Tests wait for them with
// WaitForPendingCallbacks. Requests are counted. Thread-safe; the destructor joins the thread.

#include "platform/AdvertisingIdentifier.h"
#include "vendors/adid/VendorCallbackThread.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <string>

namespace Vendors {

class AdvertisingIdentifierStandIn final : public Platform::IAdvertisingIdentifierService {
public:
    // What the platform reads while tracking is not authorised.
    static constexpr const char* ZEROED_IDENTIFIER = "00000000-0000-0000-0000-000000000000";

    AdvertisingIdentifierStandIn() = default;
    ~AdvertisingIdentifierStandIn() override = default;

    void RequestTrackingAuthorization(PermissionCallback onAnswer) override;
    void RequestAdvertisingIdentifier(IdentifierCallback onAnswer) override;

    // The player's answer to the permission dialog (default Authorized).
    void SetDialogAnswer(Platform::e_TrackingAuthorization answer);
    // The identifier read while tracking is authorised.
    void SetIdentifier(std::string identifier);
    // Non-empty: identifier reads fail with this error (empty identifier, tracking off).
    void SetReadError(std::string error);
    // Before every answer (default none).
    void SetAnswerDelay(std::chrono::milliseconds delay);
    // Forgets the dialog's answer, as reinstalling the application does.
    void ResetAuthorization();

    // NotDetermined until the dialog was answered.
    Platform::e_TrackingAuthorization Status() const;
    int PermissionRequests() const;
    int IdentifierRequests() const;
    int DialogsShown() const;

    bool WaitForPendingCallbacks(std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    mutable std::mutex m_Mutex;
    Platform::e_TrackingAuthorization m_DialogAnswer = Platform::e_TrackingAuthorization::Authorized;
    Platform::e_TrackingAuthorization m_Status = Platform::e_TrackingAuthorization::NotDetermined;
    std::string m_Identifier = "6D92078A-8246-4BA4-AE5B-76104861E7DC";
    std::string m_ReadError;
    std::chrono::milliseconds m_Delay{0};
    int m_PermissionRequests = 0;
    int m_IdentifierRequests = 0;
    int m_DialogsShown = 0;
    // Last member: joined before the state above goes.
    VendorCallbackThread m_Thread;
};

} // namespace Vendors
