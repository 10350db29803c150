// The boss-defeated popup: the boss's exp and gold, the waves held until its sequence is done, and
// behind the perk switch the three reels, the choice, the banner and the pause menu's perk icons.

#include "cards/Card.h"
#include "ui/gameplay/SkillsHudFixture.h"
#include "ui/gameplay/boss/GUIBossDefeatedPopup.h"
#include "ui/gameplay/boss/GUIPerkActivated.h"
#include "ui/gameplay/boss/GUIPerkSelection.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace HudTest;
using Kav::Gameplay::GUI::GUIBossDefeatedPopup;
using Kav::Gameplay::GUI::GUIGameplayManager;
using Kav::Gameplay::GUI::GUIPerkSelection;
using Kav::Metagame::PersistantData;
using Kav::Metagame::Cards::Card;

// Time from the boss's death to the popup: the waves' boss sequence (0.4 + 0.3 + BossDespawnDelay),
// and the popup's fade-in of 0.15 real seconds.
constexpr double UNTIL_POPUP_SECONDS = 2.2;
// A little longer than the 0.15 s fade, so the popup has come to rest.
constexpr double FADE_SECONDS = 0.2;
// From the popup to the reels taking taps: banner 3.5, backdrop 0.2, spin wait 2.5.
constexpr double UNTIL_CHOICE_SECONDS = 6.3;
// A prefix: the tests append the reel's index, counted from 0, and "/Window".
constexpr const char* REEL = "GUIGameplay/BossDefeatedPopup/Reels/Reel";

// PerksUnlocked is class-wide, so the destructor turns it off again for later tests.
class BossDefeatedPopupTest : public SkillsHudFixture {
protected:
    ~BossDefeatedPopupTest() override { PersistantData::PerksUnlocked = false; }

    // Dereferences a static pointer, so it may be called only while the gameplay screen exists,
    // after the run was started.
    GUIBossDefeatedPopup& Popup() { return *GUIGameplayManager::BossDefeatedPopup; }

    // Perks that each add to the tower's damage: perk k adds k + 1.
    void AddDamagePerks(int32_t count)
    {
        // The amounts differ from perk to perk and are all positive: perk 0 adds 1 and perk 8 adds
        // 9, so taking any of them raises the damage.
        for (int32_t k = 0; k < count; ++k) {
            CardRecord record;
            record.ID = "Perk" + std::to_string(k);
            record.Name = "Might " + std::to_string(k);
            record.Kind = e_CardKind::CardStatBuff;
            record.Description = "+$ damage";
            record.Icon = "PerkIcon";
            record.AffectedStat = Kav::Metagame::Towers::e_TowerStats::Damage;
            record.Amount = KavTest::Flat(static_cast<float>(k + 1));
            record.CalculationMethod = Kav::Core::Stats::Effects::e_CalculationMethod::Add;
            Cards().AllPerks.push_back(Kav::Metagame::Cards::MakeCard(record, Cards()));
            Cards().AllPerks.back()->InitializeCard();
        }
    }

    // A boss walks in and dies by the player's hand.
    Kav::Gameplay::Enemies::Enemy& KillABoss()
    {
        Kav::Gameplay::Enemies::Enemy* boss = Enemies().SpawnEnemy(*Content.Enemies.Find("Walker"), 1.0f, true);
        boss->KillEnemy();
        return *boss;
    }
};

TEST_F(BossDefeatedPopupTest, WithPerksOffThePopupShowsTheBossRewardsAndIsDoneAfterItsBanner)
{
    StartRunAtLevelOne();
    AddDamagePerks(3);
    KillABoss();
    // The extra 0.02 s carries the clock just past the moment of showing; the popup is up but
    // still fading, hence the further wait before PopupVisible.
    Advance(UNTIL_POPUP_SECONDS + 0.02);
    ASSERT_TRUE(Hud().BossDefeatedPopupShown());
    Advance(FADE_SECONDS);
    EXPECT_TRUE(Popup().PopupVisible());
    EXPECT_FALSE(Popup().BossDefeatedSequenceDone());
    EXPECT_EQ(TextAt("GUIGameplay/BossDefeatedPopup/Label/Text"), "BOSS DEFEATED");
    EXPECT_NE(Popup().GoldValueText(), "") << "the boss's gold";
    EXPECT_NE(Popup().ExpValueText(), "") << "the boss's exp";
    EXPECT_EQ(TextAt("GUIGameplay/BossDefeatedPopup/Stats/Gold"), Popup().GoldValueText());

    // 0.2 + 3.2 = 3.4 s after showing, just short of the banner's 3.5 s; the next 0.1 s completes
    // them.
    Advance(3.5 - FADE_SECONDS - 0.1);
    EXPECT_FALSE(Popup().BossDefeatedSequenceDone());
    Advance(0.1);
    EXPECT_TRUE(Popup().BossDefeatedSequenceDone()) << "3.5 s after it showed";
    // Three perks are in the pool, so empty reels come from the switch and not from a lack of
    // perks.
    for (const GUIPerkSelection* reel : Popup().PerkSelections())
        EXPECT_EQ(reel->OfferedPerk(), nullptr) << "no perk drawn";
    Advance(0.1);
    EXPECT_FALSE(Hud().BossDefeatedPopupShown()) << "the waves hide it and go on";
    EXPECT_FALSE(PauseMenu().PerkGridShown());
}

TEST_F(BossDefeatedPopupTest, WithPerksOnABossOffersThreeDistinctPerksAndATapTakesOne)
{
    PersistantData::PerksUnlocked = true;
    StartRunAtLevelOne();
    AddDamagePerks(9);
    // Two steps up bring the time scale to 3, a value that differs from normal speed and so makes
    // the popup's change visible.
    Run().ChangeGameSpeed(true);
    Run().ChangeGameSpeed(true);
    ASSERT_FLOAT_EQ(Engine().TimeScale(), 3.0f);
    KillABoss();
    // Real seconds at three times the speed, then at the normal speed the popup sets.
    Advance(UNTIL_POPUP_SECONDS / 3.0 + FADE_SECONDS);
    ASSERT_TRUE(Popup().PopupVisible());
    EXPECT_FLOAT_EQ(Engine().TimeScale(), 1.0f) << "the choice is made at normal speed";

    // 4.5 s more, less than halfway through the 2.5 s spin: the perks are already drawn while the
    // reels still turn.
    Advance(3.5 + 0.2 + 1.0 - FADE_SECONDS);
    const std::vector<GUIPerkSelection*> reels = Popup().PerkSelections();
    ASSERT_EQ(reels.size(), 3u);
    std::set<const Card*> offered;
    for (const GUIPerkSelection* reel : reels)
        offered.insert(reel->OfferedPerk());
    EXPECT_EQ(offered.size(), 3u) << "three distinct perks";
    EXPECT_FALSE(offered.contains(nullptr));

    const float damage = Stats().Damage.Value();
    // The tap itself lands, as its result shows; the popup is what ignores it.
    ASSERT_TRUE(Tap(std::string(REEL) + "1/Window"));
    EXPECT_FALSE(Popup().WaitingForPerk()) << "a tap before the reels stopped does nothing";
    EXPECT_FLOAT_EQ(Stats().Damage.Value(), damage);

    // 1.65 s more make 6.35 s since the popup showed, just past the 6.3 s at which a choice is
    // taken.
    Advance(UNTIL_CHOICE_SECONDS - 3.5 - 0.2 - 1.0 + 0.05);
    ASSERT_TRUE(Popup().WaitingForPerk());
    // Which perk lies here is not fixed in advance, so it is read before the tap and compared with
    // the banner's name.
    const Card* chosen = reels[1]->OfferedPerk();
    ASSERT_TRUE(Tap(std::string(REEL) + "1/Window"));
    EXPECT_GT(Stats().Damage.Value(), damage);
    EXPECT_EQ(GUIGameplayManager::PerkActivatedPopup->PerkName(), chosen->Name);
    EXPECT_EQ(PauseMenu().PerksShown(), 1);
    EXPECT_TRUE(PauseMenu().PerkGridShown());
    EXPECT_FALSE(Popup().BossDefeatedSequenceDone());
    // The sequence ends only after the chosen perk's banner has had its time, and the speed is
    // given back at that point.
    Advance(0.75);
    EXPECT_TRUE(Popup().BossDefeatedSequenceDone());
    EXPECT_FLOAT_EQ(Engine().TimeScale(), 3.0f) << "the run's speed is back";
    Advance(0.1);
    EXPECT_FALSE(Hud().BossDefeatedPopupShown());
}

TEST_F(BossDefeatedPopupTest, TakingTheSameStatPerkAfterTwoBossesStacks)
{
    PersistantData::PerksUnlocked = true;
    StartRunAtLevelOne();
    AddDamagePerks(1);
    const float damage = Stats().Damage.Value();
    for (int32_t boss = 0; boss < 2; ++boss) {
        // The popup is opened directly, with no boss killed, so the test also has to hide it
        // itself at the end of each round.
        Hud().ShowBossDefeatedPopup();
        Advance(UNTIL_CHOICE_SECONDS + 0.1);
        ASSERT_TRUE(Popup().WaitingForPerk()) << "boss " << boss;
        for (const GUIPerkSelection* reel : Popup().PerkSelections())
            EXPECT_EQ(reel->OfferedPerk(), Cards().AllPerks.front().get()) << "a pool of one offers it everywhere";
        ASSERT_TRUE(Tap(std::string(REEL) + "0/Window"));
        Advance(0.8);
        Hud().HideBossDefeatedPopup();
        Advance(FADE_SECONDS);
    }
    // The only perk is perk 0, which adds 1: a damage of 10 would become 12. The count of two
    // effects shows that the second taking was added and did not replace the first.
    EXPECT_FLOAT_EQ(Stats().Damage.Value(), damage + 2.0f) << "two modifiers of +1";
    EXPECT_EQ(Stats().Damage.GetStatEffects()->size(), 2u);
    EXPECT_EQ(PauseMenu().PerksShown(), 2);
}

} // namespace
