// The run's skill buttons as a player sees and presses them: built on the HUD for the equipped
// active cards, grey without mana, a flash when the mana first suffices, draining while the skill
// runs and refilling while it cools down, and "No Targets" at most once a second.

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "ui/gameplay/SkillsHudFixture.h"
#include "ui/gameplay/skills/GUIActiveCard.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace HudTest;
using Kav::Gameplay::GUI::GUIActiveCard;
using KavTest::Flat;
using KavTest::SkillRecord;

// Starts a level 1 run with cards built from records, sets the tower's mana by hand, then taps the
// skill buttons and reads their state back. Buttons are numbered in the order the records are
// passed, so Skill0 belongs to the first. The tower does not shoot in these runs, which keeps
// placed walkers standing as targets. Timed tests advance the clock past each edge of a skill's
// duration and cooldown.
constexpr const char* FIRST_SKILL = "GUIGameplay/Gameplay/ActiveCards/Skill0";
constexpr const char* SECOND_SKILL = "GUIGameplay/Gameplay/ActiveCards/Skill1";

CardRecord Shield(float manaCost, float duration, float cooldown)
{
    CardRecord record = SkillRecord(e_CardKind::ActiveCardReflectAbsorb, "Shield", manaCost, duration, cooldown);
    record.ReflectAbsorb = Flat(0.5f);
    return record;
}

// Costs 10 mana and has neither duration nor cooldown, so it can be used again at once. It needs
// an enemy in range, which makes it the card for the "No Targets" test.
CardRecord Volley()
{
    CardRecord record = SkillRecord(e_CardKind::ActiveCardVolley, "Volley", 10.0f, 0.0f, 0.0f);
    record.PercentageDamage = Flat(1.0f);
    record.PercentageRange = Flat(1.0f);
    return record;
}

class SkillBarTest : public SkillsHudFixture {
protected:
    GUIActiveCard& Button(std::size_t index) { return *SkillBar().ActiveCards().at(index); }
};

TEST_F(SkillBarTest, EachEquippedActiveCardGetsANamedButtonThatUsesItWhenPressed)
{
    StartRunWithSkills({Shield(20.0f, 3.0f, 2.0f), Volley()});
    ASSERT_EQ(SkillBar().ActiveCards().size(), 2u);
    EXPECT_EQ(TextAt(std::string(FIRST_SKILL) + "/Name"), "Shield");
    EXPECT_EQ(TextAt(std::string(SECOND_SKILL) + "/Name"), "Volley");
    EXPECT_EQ(Widget<Eng::Image>(std::string(FIRST_SKILL) + "/Icon")->Sprite(), "SkillIcon");
    EXPECT_EQ(SkillBar().GetActiveCardButton(), Widget<Eng::Button>(FIRST_SKILL));

    Tower().SetMana(50.0f);
    ASSERT_TRUE(Tap(FIRST_SKILL));
    // 50 mana less the Shield's cost of 20. The absorb value checked below is the flat 0.5 from
    // the record, lent to the tower's stats while the skill runs.
    EXPECT_FLOAT_EQ(Tower().CurrentMana(), 30.0f);
    EXPECT_TRUE(Button(0).ActiveFrameShown());
    EXPECT_FLOAT_EQ(Stats().AbsorbDamage.Value(), 0.5f);
}

TEST_F(SkillBarTest, AButtonIsGreyWithoutManaAndFlashesOnceWhenTheManaFirstSuffices)
{
    StartRunWithSkills({Shield(30.0f, 1.0f, 0.0f)});
    GUIActiveCard& button = Button(0);
    Tower().SetMana(10.0f);
    EXPECT_FALSE(button.HasMana());
    EXPECT_EQ(Widget<Eng::Image>(std::string(FIRST_SKILL) + "/Icon")->GetColor(), GUIActiveCard::UNUSABLE_COLOR);
    // The count is taken as a baseline, since flashes may have happened while the run was being
    // set up.
    const int32_t flashes = button.ReadyFlashes();

    // Exactly the cost: having just enough mana already counts as enough.
    Tower().SetMana(30.0f);
    EXPECT_TRUE(button.HasMana());
    EXPECT_TRUE(button.Usable());
    EXPECT_EQ(button.ReadyFlashes(), flashes + 1);
    EXPECT_NE(Widget<Eng::Image>(std::string(FIRST_SKILL) + "/Icon")->GetColor(), GUIActiveCard::UNUSABLE_COLOR);
    Tower().AddMana(5.0f);
    EXPECT_EQ(button.ReadyFlashes(), flashes + 1) << "further gains do not repeat the flash";
    // HasMana is the lasting state, while Usable marks the one check at which the mana became
    // sufficient. The next gain, from 30 to 35, clears it.
    EXPECT_FALSE(button.Usable()) << "usable only from the check at which the mana first sufficed";
}

TEST_F(SkillBarTest, TheIconDrainsDuringTheDurationAndRefillsDuringTheCooldown)
{
    StartRunWithSkills({Shield(10.0f, 3.0f, 2.0f)});
    GUIActiveCard& button = Button(0);
    Tower().SetMana(50.0f);
    ASSERT_TRUE(Tap(FIRST_SKILL));
    EXPECT_TRUE(button.IsOnCooldownDisplay());
    // 6 loops of 0.5 s fill the 3 s duration.
    EXPECT_EQ(button.ActivePulseLoops(), 6) << "three times out and back over 3 s";
    EXPECT_FLOAT_EQ(button.ActivePulseSeconds(), 0.5f);

    Advance(1.5);
    EXPECT_NEAR(button.Fill(), 0.5f, 0.03f);
    // 3.1 s after the tap the duration is over and 0.1 s of the 2 s cooldown has run, so the fill
    // restarts near 0.05. One second later it is about 0.55, inside the tolerance around one half.
    Advance(1.6);
    EXPECT_FALSE(button.ActiveFrameShown());
    EXPECT_FALSE(button.HasMana()) << "the cooldown greys the button";
    EXPECT_NEAR(button.Fill(), 0.05f, 0.06f);
    Advance(1.0);
    EXPECT_NEAR(button.Fill(), 0.5f, 0.06f);
    Advance(1.1);
    EXPECT_FALSE(button.IsOnCooldownDisplay());
    EXPECT_FLOAT_EQ(button.Fill(), 1.0f);
    // The first use left about 40 mana, well above the cost of 10, so the end of the cooldown
    // alone makes the button ready.
    EXPECT_TRUE(button.HasMana()) << "ready and paid for again";
}

TEST_F(SkillBarTest, AShortDurationPulsesTwiceAndASkillWithoutTimersNeverShowsTheCooldown)
{
    StartRunWithSkills({Shield(10.0f, 0.5f, 0.0f), Volley()});
    Tower().SetMana(50.0f);
    ASSERT_TRUE(Tap(FIRST_SKILL));
    // The least pulse is once out and back: 2 loops of 0.25 s for a duration of 0.5 s.
    EXPECT_EQ(Button(0).ActivePulseLoops(), 2);
    EXPECT_FLOAT_EQ(Button(0).ActivePulseSeconds(), 0.25f);

    // Without enemies in range the Volley would be refused and cost nothing, and the mana checks
    // below would fail.
    PlaceWalkersNearTower();
    // Regeneration goes on between the taps' frames.
    float mana = Tower().CurrentMana();
    ASSERT_TRUE(Tap(SECOND_SKILL));
    EXPECT_NEAR(Tower().CurrentMana(), mana - 10.0f, 1.0f);
    EXPECT_FALSE(Button(1).IsOnCooldownDisplay());
    mana = Tower().CurrentMana();
    ASSERT_TRUE(Tap(SECOND_SKILL));
    EXPECT_NEAR(Tower().CurrentMana(), mana - 10.0f, 1.0f) << "used again at once";
}

TEST_F(SkillBarTest, NoTargetsIsShownAtMostOnceASecondAndCostsNothing)
{
    StartRunWithSkills({Volley()});
    Tower().SetMana(50.0f);
    // A true result says that the press reached the button, not that the skill was used.
    ASSERT_TRUE(Tap(FIRST_SKILL));
    ASSERT_TRUE(Tap(FIRST_SKILL));
    EXPECT_EQ(Button(0).NoTargetTextsShown(), 1);
    EXPECT_EQ(std::count(Hud().FloatingCriticalTexts().begin(), Hud().FloatingCriticalTexts().end(), "No Targets"), 1);
    EXPECT_FLOAT_EQ(Tower().CurrentMana(), 50.0f);
    Advance(1.1);
    ASSERT_TRUE(Tap(FIRST_SKILL));
    EXPECT_EQ(Button(0).NoTargetTextsShown(), 2);
}

TEST_F(SkillBarTest, ASuperSpeedRunHidesTheSkillsUntilItsStartButtonFadesThemIn)
{
    // Super speed has to be set up before the run starts, because the HUD decides at the start
    // whether to show the start button in place of the skills.
    auto& superSpeed = Content.Progression.SuperSpeedSettings;
    superSpeed.OverrideUnlockedState(true);
    superSpeed.SetupSuperSpeedData(Content.Progression, 1, 40.0f, 12.5f);
    superSpeed.ActivateSuperSpeedUsage();
    StartRunWithSkills({Volley()});
    ASSERT_TRUE(Hud().StartButtonShown());
    EXPECT_FALSE(Hud().ActiveCardsShown());
    auto* bar = Widget<Eng::CanvasGroup>("GUIGameplay/Gameplay/ActiveCards");
    EXPECT_FLOAT_EQ(bar->Alpha(), 0.0f);

    ASSERT_TRUE(Tap("GUIGameplay/Gameplay/StartGameplay"));
    EXPECT_TRUE(Hud().ActiveCardsShown());
    Advance(0.3);
    EXPECT_FLOAT_EQ(bar->Alpha(), 1.0f) << "faded in";
}

} // namespace
