/*
 * Passes permission and identifier requests to an installed platform service and carries its
 * answers from the service's thread to the main-thread queue. Both request methods follow one
 * path: load the service, activate the queue, start the request, then enqueue the caller's
 * callback when the answer comes. The service pointer is the only state they share.
 */
#include "kit/privacy/AdvertisingIdentifierHelper.h"

#include "engine/Log.h"
#include "kit/InvalidOperationError.h"
#include "kit/queue/ExecutionHelper.h"

#include <atomic>

namespace KestrovaHelper {

namespace {

std::atomic<Platform::IAdvertisingIdentifierService*> g_Service{nullptr};

// On the service's thread. The queue may already be shut down (the engine ended while the answer
// was on its way); the answer then has no one to go to, and must not throw on a vendor thread.
void EnqueueFromServiceThread(std::function<void()> work)
{
    try {
        ExecutionHelper::EnqueueExecution(std::move(work));
    } catch (const Kestrova::InvalidOperationError&) {
        Eng::Log::Warning("AdvertisingIdentifierHelper: an answer arrived after the main-thread queue shut down");
    }
}

} // namespace

bool AdvertisingIdentifierHelper::RequestPermission(std::function<void()> onComplete)
{
    // One load into a local keeps the null check and the call on the same pointer, even if
    // SetService swaps it in between.
    Platform::IAdvertisingIdentifierService* service = g_Service.load();
    if (!service)
        return false;
    // Activated before the request, so the queue is there however soon the service answers.
    ExecutionHelper::Activate();
    service->RequestTrackingAuthorization([onComplete = std::move(onComplete)](Platform::e_TrackingAuthorization) {
        EnqueueFromServiceThread([onComplete] {
            if (onComplete)
                onComplete();
        });
    });
    return true;
}

bool AdvertisingIdentifierHelper::RequestIdentifier(IdentifierCallback onComplete)
{
    Platform::IAdvertisingIdentifierService* service = g_Service.load();
    if (!service)
        return false;
    ExecutionHelper::Activate();
    service->RequestAdvertisingIdentifier(
        [onComplete = std::move(onComplete)](std::string identifier, bool trackingEnabled, std::string error) {
            // The outer callback is not mutable, so onComplete is copied here rather than moved;
            // the strings are its own parameters and can be moved.
            EnqueueFromServiceThread([onComplete, identifier = std::move(identifier), trackingEnabled,
                                      error = std::move(error)] {
                if (onComplete)
                    onComplete(identifier, trackingEnabled, error);
            });
        });
    return true;
}

Platform::IAdvertisingIdentifierService*
AdvertisingIdentifierHelper::SetService(Platform::IAdvertisingIdentifierService* service)
{
    return g_Service.exchange(service);
}

Platform::IAdvertisingIdentifierService* AdvertisingIdentifierHelper::Service() { return g_Service.load(); }

void AdvertisingIdentifierHelper::ResetForTests() { g_Service.store(nullptr); }

} // namespace KestrovaHelper
