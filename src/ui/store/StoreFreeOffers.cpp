#include "ui/store/StoreFreeOffers.h"

#include "cards/BlessingData.h"
#include "cards/BoostersSettings.h"
#include "metagame/ads/KestrovaAdManager.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/data/GameData.h"
#include "metagame/data/MonetizationData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/shop/FreeRewards.h"
#include "metagame/shop/MonetizationManager.h"
#include "metagame/shop/ShopSettings.h"
#include "metagame/state/PersistantData.h"
#include "ui/boosters/GUIBlessingsPopup.h"
#include "ui/store/GUIStoreView.h"

#include <algorithm>

namespace Kav::Metagame::GUI {

namespace {

// An advert the player may still watch. The badge is counted often: a placement the save does not
// know (never capped, as the advert manager treats it) is looked up here, not through its warning.
// A blessing without a placement has no advert to offer.
bool AdvertOpen(std::string_view placement)
{
    MonetizationData* monetization = PlayerCloudData::Monetization();
    if (!monetization || placement.empty())
        return false;
    if (!monetization->FindCappedAd(placement))
        return true;
    return !KestrovaAdManager::IsRewardedVideoCapped(placement, PersistantData::GetAdSettings().DefaultAdCapCount);
}

} // namespace

StoreFreeOffers CountStoreFreeOffers()
{
    StoreFreeOffers offers;
    if (!PersistantData::Instance)
        return offers;
    const PlayerData& player = PersistantData::GetPlayerData();
    const Shop::ShopSettings& shop = PersistantData::GetShopSettings();

    // Every key is a chest to open: small keys open the silver chest, big keys the golden one.
    offers.ChestKeys = std::max(0, static_cast<int32_t>(player.SmallKeys.Value)) +
                       std::max(0, static_cast<int32_t>(player.BigKeys.Value));

    if (const Shop::FreeRewards* rewards = MonetizationManager::FreeRewards)
        offers.FreeReward = rewards->FreeRewardsAvailable() &&
                            static_cast<std::size_t>(rewards->FreeRewardsCount()) < rewards->CurrentFreeRewards().size();

    offers.SuperSpeedCharge = !shop.SuperSpeedsData.empty() &&
                              PersistantData::GetProgressionSettings().SuperSpeedSettings.IsUnlocked() &&
                              AdvertOpen(GUIStoreView::AD_PLACEMENT);

    Towers::BoostersSettings& blessings = PersistantData::GetBoosterSettings();
    const GameData* game = PlayerCloudData::Game();
    const bool tutorialGift = game && game->TutorialPhase == GUIBlessingsPopup::TUTORIAL_PHASE_MENU &&
                              !blessings.ExpBlessing.Booster.IsActive();
    if (tutorialGift || AdvertOpen(blessings.ExpBlessing.AdPlacementID))
        ++offers.Blessings;
    if (blessings.DamageBlessingUnlocked() && AdvertOpen(blessings.DmgBlessing.AdPlacementID))
        ++offers.Blessings;
    return offers;
}

} // namespace Kav::Metagame::GUI
