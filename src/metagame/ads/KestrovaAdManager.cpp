#include "metagame/ads/KestrovaAdManager.h"

#include "core/systems/TimeSystem.h"
#include "engine/Log.h"
#include "kit/adverts/AdvertHelper.h"
#include "metagame/data/MonetizationData.h"
#include "metagame/data/PlayerCloudData.h"

#include <memory>
#include <string>

namespace Kav::Metagame {

namespace {

using Core::Systems::TimeSystem;
using KestrovaHelper::AdvertHelper;

MonetizationData::CappedAd* FindRecord(std::string_view placementName)
{
    MonetizationData* monetization = PlayerCloudData::Monetization();
    if (!monetization) {
        Eng::Log::Warning("Advert caps read before the saved data was loaded");
        return nullptr;
    }
    MonetizationData::CappedAd* record = monetization->FindCappedAd(placementName);
    if (!record)
        Eng::Log::Warning("Unknown advert placement: " + std::string(placementName));
    return record;
}

} // namespace

void KestrovaAdManager::ShowRewardedVideo(const Eng::Delegate<>& onComplete, const Eng::Delegate<>& onFailed)
{
    // An advert closed before its end is hidden like a watched one, but earns no reward: only the
    // SDK's reward, which comes before the hidden notice, makes it complete.
    const auto rewarded = std::make_shared<bool>(false);
    const bool started = AdvertHelper::ShowRewarded(
        [onComplete, onFailed, rewarded] {
            if (*rewarded)
                onComplete();
            else
                onFailed();
            AdvertHelper::RequestRewarded();
        },
        [onFailed](const std::string& error) {
            Eng::Log::Warning("The rewarded advert could not be shown: " + error);
            onFailed();
        },
        [rewarded](const std::string&, double) { *rewarded = true; });
    // Callers wait for one of the two answers (the revive popup would wait for ever otherwise).
    if (!started) {
        Eng::Log::Warning("No rewarded advert can be shown now");
        onFailed();
    }
}

bool KestrovaAdManager::IsRewardedVideoAvailable() { return AdvertHelper::HasRewarded(); }

bool KestrovaAdManager::IsRewardedVideoCapped(std::string_view placementName, int32_t cap)
{
    MonetizationData::CappedAd* record = FindRecord(placementName);
    if (!record)
        return false;
    // The window's end is kept: the next counted advert starts a new one.
    if (record->CapCount != 0 && TimeSystem::GetTimeDifference(record->Time) >= TimeSystem::TimeSpan::zero())
        PlayerCloudData::Monetization()->SaveCapCount(placementName, 0, false);
    return record->CapCount >= cap;
}

int32_t KestrovaAdManager::GetRewardedVideoCap(std::string_view placementName)
{
    const MonetizationData::CappedAd* record = FindRecord(placementName);
    return record ? record->CapCount : 0;
}

int32_t KestrovaAdManager::GetRewardedVideoCapTimeInSeconds(std::string_view placementName)
{
    const MonetizationData::CappedAd* record = FindRecord(placementName);
    return record ? -TimeSystem::GetTimeDifferenceInSecondsByTimeString(record->Time) : 0;
}

void KestrovaAdManager::AddRewardedVideoCap(std::string_view placementName)
{
    const MonetizationData::CappedAd* record = FindRecord(placementName);
    if (record)
        PlayerCloudData::Monetization()->SaveCapCount(placementName, record->CapCount + 1, true);
}


} // namespace Kav::Metagame
