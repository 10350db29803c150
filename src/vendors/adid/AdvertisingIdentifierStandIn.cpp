/*
 * Answers permission and identifier requests from scripted state instead of a real system. Each
 * request counts itself and copies the delay under m_Mutex, then posts its answer to m_Thread,
 * where the outcome is worked out. Setters called while an answer is pending therefore still
 * affect it, except for the delay, which is fixed at the request.
 */
#include "vendors/adid/AdvertisingIdentifierStandIn.h"

namespace Vendors {

using Platform::e_TrackingAuthorization;

void AdvertisingIdentifierStandIn::RequestTrackingAuthorization(PermissionCallback onAnswer)
{
    std::chrono::milliseconds delay;
    {
        std::lock_guard lock(m_Mutex);
        ++m_PermissionRequests;
        delay = m_Delay;
    }
    // The dialog is decided when it is answered, on the service's thread, as on a device.
    m_Thread.Post(
        [this, onAnswer = std::move(onAnswer)] {
            e_TrackingAuthorization status;
            {
                std::lock_guard lock(m_Mutex);
                // Only an undecided status shows the dialog. Two requests in a row with the answer
                // Authorized give 2 permission requests but 1 dialog, and the second gets the
                // remembered status.
                if (m_Status == e_TrackingAuthorization::NotDetermined) {
                    ++m_DialogsShown;
                    m_Status = m_DialogAnswer;
                }
                status = m_Status;
            }
            // Called after the lock is released, so the callback may use this object again, for
            // example to request the identifier; m_Mutex is not recursive.
            if (onAnswer)
                onAnswer(status);
        },
        delay);
}

void AdvertisingIdentifierStandIn::RequestAdvertisingIdentifier(IdentifierCallback onAnswer)
{
    std::chrono::milliseconds delay;
    {
        std::lock_guard lock(m_Mutex);
        ++m_IdentifierRequests;
        delay = m_Delay;
    }
    m_Thread.Post(
        [this, onAnswer = std::move(onAnswer)] {
            std::string identifier;
            std::string error;
            bool tracking = false;
            {
                std::lock_guard lock(m_Mutex);
                // A read error wins over the authorisation. Without one, an undecided status gives
                // the zeroed identifier just as a refusal does, and no dialog is shown.
                if (!m_ReadError.empty()) {
                    error = m_ReadError;
                } else {
                    tracking = m_Status == e_TrackingAuthorization::Authorized;
                    identifier = tracking ? m_Identifier : ZEROED_IDENTIFIER;
                }
            }
            if (onAnswer)
                onAnswer(std::move(identifier), tracking, std::move(error));
        },
        delay);
}

// Leaves a status that is already decided as it is; the new answer counts at the next dialog,
// after ResetAuthorization if need be.
void AdvertisingIdentifierStandIn::SetDialogAnswer(e_TrackingAuthorization answer)
{
    std::lock_guard lock(m_Mutex);
    m_DialogAnswer = answer;
}

void AdvertisingIdentifierStandIn::SetIdentifier(std::string identifier)
{
    std::lock_guard lock(m_Mutex);
    m_Identifier = std::move(identifier);
}

void AdvertisingIdentifierStandIn::SetReadError(std::string error)
{
    std::lock_guard lock(m_Mutex);
    m_ReadError = std::move(error);
}

void AdvertisingIdentifierStandIn::SetAnswerDelay(std::chrono::milliseconds delay)
{
    std::lock_guard lock(m_Mutex);
    m_Delay = delay;
}

// The counters and the scripted answer stay, so the next permission request adds to DialogsShown.
void AdvertisingIdentifierStandIn::ResetAuthorization()
{
    std::lock_guard lock(m_Mutex);
    m_Status = e_TrackingAuthorization::NotDetermined;
}

e_TrackingAuthorization AdvertisingIdentifierStandIn::Status() const
{
    std::lock_guard lock(m_Mutex);
    return m_Status;
}

int AdvertisingIdentifierStandIn::PermissionRequests() const
{
    std::lock_guard lock(m_Mutex);
    return m_PermissionRequests;
}

int AdvertisingIdentifierStandIn::IdentifierRequests() const
{
    std::lock_guard lock(m_Mutex);
    return m_IdentifierRequests;
}

int AdvertisingIdentifierStandIn::DialogsShown() const
{
    std::lock_guard lock(m_Mutex);
    return m_DialogsShown;
}

// False on timeout. Delayed answers count as pending, so a 15 s delay outlasts the default wait of
// 10 s.
bool AdvertisingIdentifierStandIn::WaitForPendingCallbacks(std::chrono::milliseconds timeout)
{
    return m_Thread.WaitUntilIdle(timeout);
}

} // namespace Vendors
