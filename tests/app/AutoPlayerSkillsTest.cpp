// The simulator's player and the run's skills: it presses a skill when the skill helps, and not
// otherwise, and reports the uses the skill bar accepted.

#include "app/sim/AutoPlayer.h"
#include "gameplay/skills/SkillsRunFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace KavTest;
using Kav::App::Sim::AutoPlayer;

class AutoPlayerSkillsTest : public SkillsRunFixture {
protected:
    AutoPlayer Player{AutoPlayer::Settings{}};

    // Acts until its next tap (a few times a second).
    void Act()
    {
        Player.Act(Engine());
        Advance(AutoPlayer::TAP_INTERVAL_REAL_SECONDS + 0.01);
        Player.Act(Engine());
    }
};

CardRecord Shield()
{
    CardRecord record = SkillRecord(e_CardKind::ActiveCardReflectAbsorb, "Shield", 20.0f, 4.0f, 10.0f);
    record.ReflectAbsorb = Flat(0.3f);
    return record;
}

CardRecord Bombs()
{
    CardRecord record = SkillRecord(e_CardKind::ActiveCardBomb, "Bombs", 20.0f, 0.0f, 6.0f);
    record.BombCount = Flat(3.0f);
    record.PercentageDamage = Flat(1.0f);
    record.Range = Flat(1.0f);
    return record;
}

TEST_F(AutoPlayerSkillsTest, TheShieldGoesUpOnlyWhenTheTowerIsLowAndUnderAttack)
{
    StartQuietRun();
    Player.BeginRun();
    ActiveCard& shield = Equip(Shield());
    SetUpBar();
    PlaceWalkersAt({5.0f});
    Act();
    EXPECT_FALSE(shield.IsOnDuration()) << "full health";

    Tower().SetHealth(Stats().Health.Value() * 0.4f);
    Tower().SetMana(Stats().Mana.Value());
    Act();
    EXPECT_TRUE(shield.IsOnDuration());
    EXPECT_EQ(Player.SkillsUsed().at("Shield"), 1);
}

TEST_F(AutoPlayerSkillsTest, BombsWaitForACrowd)
{
    StartQuietRun();
    Player.BeginRun();
    ActiveCard& bombs = Equip(Bombs());
    SetUpBar();
    PlaceWalkersAt({5.0f, 5.0f});
    Act();
    EXPECT_FALSE(bombs.IsOnCooldown()) << "two enemies are no crowd";
    EXPECT_TRUE(Player.SkillsUsed().empty());

    PlaceWalkersAt({6.0f, 6.5f});
    Tower().SetMana(Stats().Mana.Value());
    Act();
    EXPECT_TRUE(bombs.IsOnCooldown());
    EXPECT_EQ(Player.SkillsUsed().at("Bombs"), 1);
}

} // namespace
