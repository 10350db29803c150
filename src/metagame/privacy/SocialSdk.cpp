#include "metagame/privacy/SocialSdk.h"

#include "kit/privacy/SocialPlatform.h"
#include "metagame/state/StartUpTrace.h"
#include "vendors/social/SocialSdkStandIn.h"

#include <optional>

namespace Kav::Metagame::Privacy {

namespace {

// The process-wide stand-in: made on first use, joined at process exit.
Vendors::SocialSdkStandIn& StandInSdk()
{
    static Vendors::SocialSdkStandIn standIn;
    return standIn;
}

// Main thread only.
std::optional<Eng::Task<void>> g_Pending;

// The installed SDK; the stand-in is installed when the host gave none.
Platform::ISocialSdk& Sdk()
{
    if (Platform::ISocialSdk* installed = KestrovaHelper::SocialPlatform::SocialSdk())
        return *installed;
    KestrovaHelper::SocialPlatform::SetSocialSdk(&StandInSdk());
    return StandInSdk();
}

} // namespace

bool SocialSdk::IsInitialized() { return Sdk().IsInitialized(); }

Eng::Task<void> SocialSdk::Initialize()
{
    StartUpTrace::Record("SocialSdk.Initialize");
    Platform::ISocialSdk& sdk = Sdk();
    if (sdk.IsInitialized())
        return Eng::Task<void>::Completed();
    if (g_Pending && !g_Pending->IsCompleted())
        return *g_Pending;
    Eng::Task<void> task;
    g_Pending = task;
    // May answer inside this call, or later from the SDK's thread: the task is completed either way.
    sdk.Initialize([task]() mutable { task.SetResult(); });
    return task;
}

void SocialSdk::SetHoldAnswers(bool hold)
{
    StandInSdk().SetAnswer(hold ? Vendors::e_SocialAnswer::Held : Vendors::e_SocialAnswer::Immediate);
}

void SocialSdk::CompleteHeldInitialization() { StandInSdk().ReleaseHeld(); }

Vendors::SocialSdkStandIn& SocialSdk::StandIn() { return StandInSdk(); }

void SocialSdk::ResetStandIn()
{
    StandInSdk().Reset();
    g_Pending.reset();
    if (KestrovaHelper::SocialPlatform::SocialSdk() == &StandInSdk())
        KestrovaHelper::SocialPlatform::SetSocialSdk(nullptr);
}

} // namespace Kav::Metagame::Privacy
