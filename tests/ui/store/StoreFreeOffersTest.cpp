// The store tab's badge in the menu with the shipped economy: it counts every key, the next free
// reward, the free super-speed charge once super speed is unlocked and each offered blessing whose
// advert is not capped, and it follows at once as the player uses each of them up in the menu;
// and the free rewards' names.

#include "ui/menu/MenuScreenFixture.h"

#include "cards/BoostersSettings.h"
#include "gameplay/run/RunContent.h"
#include "engine/Content.h"
#include "metagame/ads/AdSettings.h"
#include "metagame/shop/EconomyContent.h"
#include "metagame/rewards/RewardData.h"
#include "metagame/shop/FreeRewards.h"
#include "metagame/shop/MonetizationManager.h"
#include "metagame/shop/ShopSettings.h"
#include "ui/boosters/GUIBlessing.h"
#include "ui/boosters/GUIBlessingsPopup.h"
#include "ui/menu/GUIMenuManager.h"
#include "ui/store/GUIFreeRewardsPopup.h"
#include "ui/store/GUIStoreView.h"
#include "ui/store/StoreFreeOffers.h"

#include <ostream>
#include <string>

namespace MenuTest {
namespace {

using Kav::Metagame::MonetizationManager;
using Kav::Metagame::PersistantData;
using Kav::Metagame::GUI::GUIMenuManager;
using Kav::Metagame::GUI::GUIStoreView;
using Kav::Metagame::Rewards::e_RewardBasicType;

// Each case saves some keys and a best level, launches the menu, uses up chosen offers through the
// store's own handlers and then compares the parts of the offer count, their sum and the badge on
// screen. The thresholds and the advert cap come from the loaded content and settings, so the
// cases hold no level numbers. The helpers follow static pointers that are ready only after the
// launch. A small test at the end checks the text of the free rewards.
constexpr std::string_view STORE_BADGE = "GUIMenu/MenuButtons/BottomBar/StoreTab/Badge";

// The best level reached before the launch.
enum class e_Reached { Nothing, DamageBlessingLevel, SuperSpeedLevel };

// What the player uses up in the menu before the badge is read.
enum UsedUp : unsigned {
    NOTHING = 0,
    SUPER_SPEED_ADVERTS = 1,
    BLESSING_ADVERTS = 2,
    FREE_REWARDS = 4,
    KEYS = 8,
    // The values are single bits that can be combined, and this one is their sum: 1 + 2 + 4 + 8.
    EVERYTHING = 15,
};

// The first fields set up the save and what gets used; the ones after Used are what the badge
// should then count.
struct OffersCase {
    const char* Name;
    int SmallKeys;
    int BigKeys;
    e_Reached Reached;
    unsigned Used;
    // Expected: the keys left besides those the free rewards paid, and the other offers.
    int Keys;
    // At most one free reward counts at a time, however many are left to take, so a flag is
    // enough.
    bool FreeReward;
    bool SuperSpeedCharge;
    int Blessings;
};

std::ostream& operator<<(std::ostream& out, const OffersCase& c) { return out << c.Name; }

class StoreFreeOffersTest : public MenuScreenFixture, public ::testing::WithParamInterface<OffersCase> {
protected:
    // Loads the shipped run content and then the economy. Both must be in place before
    // ReachedLevel is called, since it reads its thresholds from them.
    StoreFreeOffersTest()
    {
        std::string error = Kav::Gameplay::LoadRunContent(CONTENT_DIR, Content);
        EXPECT_TRUE(error.empty()) << error;
        error = Eng::LoadContentFileInto(CONTENT_DIR, Kav::Metagame::Shop::SHOP_FILE, Content.Economy);
        EXPECT_TRUE(error.empty()) << error;
    }

    int ReachedLevel(e_Reached reached) const
    {
        switch (reached) {
        case e_Reached::Nothing: return 0;
        case e_Reached::SuperSpeedLevel: return Content.Progression.SuperSpeedSettings.UnlocksWhenReachingLevel;
        case e_Reached::DamageBlessingLevel: return Content.Economy.Blessings.DamageBlessingLevel;
        }
        // Reached only for a value outside the enum. The switch has no default, which lets a
        // compiler warn when a new enumerator is not handled.
        return 0;
    }

    static GUIStoreView& StoreTab() { return *GUIMenuManager::StoreView; }
    static int CapCount() { return PersistantData::GetAdSettings().DefaultAdCapCount; }

    // Takes every free reward left as a watched advert would; returns the keys they paid.
    static int TakeFreeRewards()
    {
        Kav::Metagame::Shop::FreeRewards& rewards = *MonetizationManager::FreeRewards;
        int keys = 0;
        // The limit of ten keeps the loop from running forever if the rewards never run out.
        for (int i = 0; i < 10 && rewards.FreeRewardsAvailable(); ++i) {
            // The number of rewards taken so far is the index of the next one, so it is read
            // before the advert is finished. A wrong index throws from at() instead of reading
            // past the end.
            const auto& next = rewards.CurrentFreeRewards().at(static_cast<std::size_t>(rewards.FreeRewardsCount()));
            if (next.RewardType == e_RewardBasicType::SmallKey || next.RewardType == e_RewardBasicType::BigKey)
                keys += next.RewardedValue;
            rewards.OnFreeRewardAdFinished();
        }
        return keys;
    }

    static void OpenChestsWithKeys()
    {
        for (std::size_t chest = 0; chest < PersistantData::GetShopSettings().ChestsItemData.size(); ++chest)
            for (int i = 0; i < 20 && StoreTab().ChestInKeyMode(chest); ++i)
                StoreTab().OnChestButton(chest);
    }

    static void WatchBlessingAdverts()
    {
        auto* popup = StoreTab().BlessingsPopup();
        // A failed ASSERT leaves only this helper, not the test that called it; the offer checks
        // that follow still run.
        ASSERT_NE(popup, nullptr);
        for (int i = 0; i < CapCount(); ++i) {
            popup->ExpPanel()->OnAdButton();
            // The damage blessing has its own advert count, and its panel is pressed only while it
            // is shown, as it is missing below its level.
            if (popup->DamagePanelShown())
                popup->DmgPanel()->OnAdButton();
        }
    }
};

TEST_P(StoreFreeOffersTest, TheBadgeCountsWhatTheStoreGivesForFreeAndFollowsAsItIsUsedUp)
{
    const OffersCase& c = GetParam();
    // The super speed cases expect two blessings, which holds only if the damage blessing has been
    // unlocked by that level.
    ASSERT_LT(ReachedLevel(e_Reached::DamageBlessingLevel), ReachedLevel(e_Reached::SuperSpeedLevel))
        << "the cases expect the damage blessing before super speed";
    Store().SetInt("SmallKeys_1", c.SmallKeys);
    Store().SetInt("BigKeys_1", c.BigKeys);
    Store().SetInt("maxReachedLevel", ReachedLevel(c.Reached));
    LaunchToPlayScreen();
    ASSERT_NE(GUIMenuManager::StoreView, nullptr);
    ASSERT_NE(MonetizationManager::FreeRewards, nullptr);

    int keysWon = 0;
    if (c.Used & SUPER_SPEED_ADVERTS)
        for (int i = 0; i < CapCount(); ++i)
            StoreTab().OnAdButton();
    if (c.Used & BLESSING_ADVERTS)
        WatchBlessingAdverts();
    // Free rewards are taken before the chests are opened because they may pay keys. Those keys
    // are then spent as well, which is why the count goes back to zero below.
    if (c.Used & FREE_REWARDS)
        keysWon = TakeFreeRewards();
    if (c.Used & KEYS) {
        OpenChestsWithKeys();
        keysWon = 0;
    }
    // Lets a few frames pass so that the badge can catch up with what was used.
    Advance(0.1);

    const Kav::Metagame::GUI::StoreFreeOffers& offers = Menu()->StoreOffers();
    EXPECT_EQ(offers.ChestKeys, c.Keys + keysWon);
    EXPECT_EQ(offers.FreeReward, c.FreeReward);
    EXPECT_EQ(offers.SuperSpeedCharge, c.SuperSpeedCharge);
    EXPECT_EQ(offers.Blessings, c.Blessings);
    // Adds the same parts the badge should count. With super speed unlocked and nothing used that
    // is 0 keys + 1 free reward + 1 charge + 2 blessings = 4.
    const int total = c.Keys + keysWon + (c.FreeReward ? 1 : 0) + (c.SuperSpeedCharge ? 1 : 0) + c.Blessings;
    EXPECT_EQ(Menu()->StoreBadge(), total);
    EXPECT_EQ(GroupShown(STORE_BADGE), total > 0);
    // With nothing left to offer the badge is hidden, so its text is read only for a total above
    // zero.
    if (total > 0) {
        EXPECT_EQ(TextAt(std::string(STORE_BADGE) + "/Text"), std::to_string(total));
    }
}

// The blessing case keeps one small key to show that the other offers still count: 1 key + 1 free
// reward + 0 blessings gives 2. The last case empties every source and expects a hidden badge.
INSTANTIATE_TEST_SUITE_P(
    Offers, StoreFreeOffersTest,
    ::testing::Values(
        OffersCase{"FreshSave", 0, 0, e_Reached::Nothing, NOTHING, 0, true, false, 1},
        OffersCase{"KeysOfBothKinds", 2, 1, e_Reached::Nothing, NOTHING, 3, true, false, 1},
        OffersCase{"DamageBlessingUnlocked", 0, 0, e_Reached::DamageBlessingLevel, NOTHING, 0, true, false, 2},
        OffersCase{"SuperSpeedUnlocked", 0, 0, e_Reached::SuperSpeedLevel, NOTHING, 0, true, true, 2},
        OffersCase{"SuperSpeedAdvertsWatched", 0, 0, e_Reached::SuperSpeedLevel, SUPER_SPEED_ADVERTS, 0, true, false, 2},
        OffersCase{"BlessingAdvertsWatched", 1, 0, e_Reached::DamageBlessingLevel, BLESSING_ADVERTS, 1, true, false, 0},
        OffersCase{"FreeRewardsAllTaken", 0, 0, e_Reached::Nothing, FREE_REWARDS, 0, false, false, 1},
        OffersCase{"ChestsOpenedWithEveryKey", 2, 1, e_Reached::Nothing, KEYS, 0, true, false, 1},
        OffersCase{"EverythingUsedUp", 2, 1, e_Reached::SuperSpeedLevel, EVERYTHING, 0, false, false, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace MenuTest

namespace {

using Kav::Metagame::Rewards::e_RewardBasicType;
using Kav::Metagame::GUI::GUIFreeRewardsPopup;
using Kav::Metagame::Shop::SingleFreeReward;

TEST(FreeRewardTextTest, NamesTheRewardWithItsAmountAndAKeyAsTheChestItOpens)
{
    struct Case {
        SingleFreeReward Reward;
        const char* Shown;
    };
    // Gold and gems give the amount and then the name. A key is named after its chest, with the
    // amount in front only when there is more than one: 1 gives "Big Chest", 2 gives "2x Royale
    // Chest". Super speed keeps its "1x" even for one.
    const Case cases[] = {
        {{e_RewardBasicType::Gold, 200}, "200 Gold"},
        {{e_RewardBasicType::Gems, 5}, "5 Gems"},
        {{e_RewardBasicType::SmallKey, 1}, "Big Chest"},
        {{e_RewardBasicType::BigKey, 2}, "2x Royale Chest"},
        {{e_RewardBasicType::SuperSpeed, 1}, "1x Super Speed"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GUIFreeRewardsPopup::RewardText(c.Reward), c.Shown);
}

} // namespace
