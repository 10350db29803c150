// Active skills in a run: what a use costs and when it is refused, the duration and cooldown
// timers, the shield, the buff, parent and child cards, and the skills' effects on real enemies.

#include "core/systems/ObjectPool.h"
#include "engine/effects/ParticleEffect.h"
#include "gameplay/projectiles/Bomb.h"
#include "gameplay/skills/ActiveCardBomb.h"
#include "gameplay/skills/ActiveCardPushBack.h"
#include "gameplay/skills/ActiveCardReflectAbsorb.h"
#include "gameplay/skills/ActiveCardTemporaryStatBuff.h"
#include "gameplay/skills/SkillsRunFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace KavTest;
using Kav::Core::Stats::Effects::e_CalculationMethod;
using Kav::Metagame::Towers::e_TowerStats;

// Drives active cards through UseActiveCard and reads the outcome from mana, timers, tower stats
// and enemy health. The tests start a quiet run first, equip cards built from records, and then
// set up the skill bar, which picks up what is equipped at that moment. Time moves only through
// explicit frames and advances, so a test steps to just before or just after a timer's end. Mana
// is set by hand before a use whose cost matters.
class ActiveCardTest : public SkillsRunFixture {};

// The one share feeds both sides of the shield: a use raises ReflectDamage and AbsorbDamage by the
// same value.
CardRecord Shield(float manaCost, float duration, float cooldown, float share = 0.25f)
{
    CardRecord record = SkillRecord(e_CardKind::ActiveCardReflectAbsorb, "Shield", manaCost, duration, cooldown);
    record.ReflectAbsorb = Flat(share);
    return record;
}

// Costs 10 mana and has no duration, so a successful use goes straight to its cooldown. The share
// multiplies the tower's Damage: 2 means twice its value per bomb.
CardRecord Bombs(float count, float share, float cooldown)
{
    CardRecord record = SkillRecord(e_CardKind::ActiveCardBomb, "Bombs", 10.0f, 0.0f, cooldown);
    record.BombCount = Flat(count);
    record.PercentageDamage = Flat(share);
    record.Range = Flat(1.5f);
    return record;
}

// Has no duration either; the distance is in world units and the share multiplies the tower's
// Damage.
CardRecord PushBack(float distance, float share)
{
    CardRecord record = SkillRecord(e_CardKind::ActiveCardPushBack, "PushBack", 10.0f, 0.0f, 2.0f);
    record.Distance = Flat(distance);
    record.PercentageDamage = Flat(share);
    return record;
}

// The timers of one use, by duration and cooldown: a skill without a duration goes straight to its
// cooldown, one without either is ready again at once.
struct TimerCase {
    const char* Name;
    float Duration;
    float Cooldown;
};

// The parameter comes in through WithParamInterface because the fixture already brings the test
// base class; TestWithParam would add a second one.
class SkillTimersTest : public ActiveCardTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(SkillTimersTest, AUseRunsItsDurationThenItsCooldownThenTheCardIsReady)
{
    const TimerCase& row = GetParam();
    StartQuietRun();
    ActiveCard& card = Equip(Shield(20.0f, row.Duration, row.Cooldown));
    SetUpBar();
    const float mana = Tower().CurrentMana();

    card.UseActiveCard();
    EXPECT_FLOAT_EQ(Tower().CurrentMana(), mana - 20.0f);
    EXPECT_EQ(card.IsOnDuration(), row.Duration > 0.0f);
    EXPECT_EQ(card.IsOnCooldown(), row.Duration == 0.0f && row.Cooldown > 0.0f) << "no duration: cooldown at once";

    // A press while busy costs nothing.
    Tower().SetMana(50.0f);
    // With neither duration nor cooldown the card is ready already, so this press is a real second
    // use and pays: 50 - 20 = 30.
    card.UseActiveCard();
    const bool busy = row.Duration > 0.0f || row.Cooldown > 0.0f;
    EXPECT_FLOAT_EQ(Tower().CurrentMana(), busy ? 50.0f : 30.0f);

    // For the row with both timers this stops at 3.05 s, just into the cooldown of 4 s, and the
    // next advance ends at 7.1 s, past the total of 7 s.
    Advance(row.Duration + 0.05);
    EXPECT_FALSE(card.IsOnDuration());
    EXPECT_EQ(card.IsOnCooldown(), row.Cooldown > 0.0f);
    Advance(row.Cooldown + 0.05);
    EXPECT_FALSE(card.IsOnCooldown());

    // Mana is set again so that neither the earlier press nor regeneration during the advances
    // affects the last check.
    Tower().SetMana(50.0f);
    card.UseActiveCard();
    EXPECT_FLOAT_EQ(Tower().CurrentMana(), 30.0f) << "ready again";
}

INSTANTIATE_TEST_SUITE_P(Timers, SkillTimersTest,
                         ::testing::Values(TimerCase{"Neither", 0.0f, 0.0f}, TimerCase{"CooldownOnly", 0.0f, 4.0f},
                                           TimerCase{"DurationOnly", 3.0f, 0.0f}, TimerCase{"Both", 3.0f, 4.0f}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ActiveCardTest, AUseIsRefusedWithoutEnoughManaOnADeadTowerOrWhenNotEquipped)
{
    StartQuietRun();
    ActiveCard& card = Equip(Shield(20.0f, 3.0f, 4.0f));
    SetUpBar();

    Tower().SetMana(19.0f);
    card.UseActiveCard();
    EXPECT_FALSE(card.IsOnDuration()) << "19 mana for a cost of 20";
    EXPECT_FLOAT_EQ(Tower().CurrentMana(), 19.0f);
    EXPECT_FLOAT_EQ(Stats().AbsorbDamage.Value(), 0.0f);
    EXPECT_EQ(QuestUses(), 0);
    EXPECT_TRUE(SkillBar().Uses().empty());

    // Mana now covers the cost exactly, which leaves the missing equipment as the reason for the
    // refusal.
    Tower().SetMana(20.0f);
    card.UnequipCard();
    card.UseActiveCard();
    EXPECT_FALSE(card.IsOnDuration()) << "unequipped";
    card.EquipCard(0);

    card.UseActiveCard();
    EXPECT_TRUE(card.IsOnDuration()) << "exactly the cost suffices";
    // Ending at 0 also shows that the refused press on the unequipped card took nothing from the
    // 20.
    EXPECT_FLOAT_EQ(Tower().CurrentMana(), 0.0f);
    EXPECT_EQ(QuestUses(), 1);
    EXPECT_EQ(SkillBar().Uses().at("Shield"), 1);

    // A second card is needed because the first is still on its duration and would be refused for
    // that alone. This one is idle, equipped and costs 5 of 50 mana, so the tower's death decides.
    CardRecord other = Shield(5.0f, 3.0f, 0.0f);
    other.ID = other.Name = "OtherShield";
    ActiveCard& second = Equip(other);
    Tower().SetMana(50.0f);
    KillTower();
    second.UseActiveCard();
    EXPECT_FALSE(second.IsOnDuration()) << "dead tower";
}

TEST_F(ActiveCardTest, TheShieldReflectsAndAbsorbsUntilItsDurationEnds)
{
    StartQuietRun();
    ActiveCard& card = Equip(Shield(10.0f, 3.0f, 5.0f, 0.25f));
    SetUpBar();
    card.UseActiveCard();
    EXPECT_FLOAT_EQ(Stats().ReflectDamage.Value(), 0.25f);
    EXPECT_FLOAT_EQ(Stats().AbsorbDamage.Value(), 0.25f);
    EXPECT_TRUE(Tower().References().BubbleVFX->IsPlaying());

    const float health = Tower().CurrentHealth();
    // Without an attacker there is nobody to reflect to, so this measures absorption alone: 40 x
    // 0.25 = 10 is held back and 30 is lost.
    Tower().TakeDamage(40.0f, false, nullptr);
    EXPECT_FLOAT_EQ(Tower().CurrentHealth(), health - 30.0f) << "a quarter absorbed";

    Advance(2.9);
    EXPECT_FLOAT_EQ(Stats().AbsorbDamage.Value(), 0.25f) << "still up just before the end";
    // The two advances add up to 3.05 s, just over the duration of 3 s and well inside the
    // cooldown of 5 s.
    Advance(0.15);
    EXPECT_FALSE(card.IsOnDuration());
    EXPECT_TRUE(card.IsOnCooldown());
    EXPECT_FLOAT_EQ(Stats().ReflectDamage.Value(), 0.0f);
    EXPECT_FLOAT_EQ(Stats().AbsorbDamage.Value(), 0.0f);
    EXPECT_FALSE(Tower().References().BubbleVFX->IsPlaying());
    // Health is read afresh, since regeneration may have changed it while the shield ran.
    const float before = Tower().CurrentHealth();
    Tower().TakeDamage(40.0f, false, nullptr);
    EXPECT_FLOAT_EQ(Tower().CurrentHealth(), before - 40.0f);
}

TEST_F(ActiveCardTest, TwoBuffsOfOneStatStackForTheirDurationsAndEachEndsOnItsOwn)
{
    StartQuietRun();
    const float damage = Stats().Damage.Value();
    CardRecord rage = SkillRecord(e_CardKind::ActiveCardTemporaryStatBuff, "Rage", 10.0f, 2.0f, 0.0f);
    rage.AffectedStat = e_TowerStats::Damage;
    rage.Amount = Flat(1.5f);
    rage.CalculationMethod = e_CalculationMethod::Multiply;
    rage.VFXType = Kav::Gameplay::Towers::e_VFXBuffType::AttackSpeed;
    // The copy shares the stat, the effect type and the zero cooldown; what differs is the id, the
    // amount, the method and a duration of 4 s instead of 2 s.
    CardRecord edge = rage;
    edge.ID = edge.Name = "Edge";
    edge.Amount = Flat(5.0f);
    edge.CalculationMethod = e_CalculationMethod::Add;
    edge.Duration = Flat(4.0f);
    ActiveCard& first = Equip(rage);
    ActiveCard& second = Equip(edge);
    SetUpBar();

    first.UseActiveCard();
    second.UseActiveCard();
    // The order shows in the result: from a damage of 10, multiplying first gives 10 x 1.5 + 5 =
    // 20, adding first would give 22.5.
    EXPECT_FLOAT_EQ(Stats().Damage.Value(), damage * 1.5f + 5.0f) << "applied in the order used";
    EXPECT_EQ(Tower().ActiveBuffs(), 2);
    Advance(2.05);
    // The multiplier is gone at 2.05 s while the flat 5 stays, so the remaining effect applies to
    // the plain stat again.
    EXPECT_FLOAT_EQ(Stats().Damage.Value(), damage + 5.0f);
    Advance(2.0);
    EXPECT_FLOAT_EQ(Stats().Damage.Value(), damage);
    EXPECT_EQ(Tower().ActiveBuffs(), 0);
}

TEST_F(ActiveCardTest, AChildIsUsedWithItsParentForFreeAndEndsWithItsParentsDuration)
{
    StartQuietRun();
    CardRecord parent = Shield(15.0f, 2.0f, 3.0f);
    // The child's cost of 40, duration of 1 s and cooldown of 9 s all differ from the parent's, so
    // that following any of them would show below.
    CardRecord child = SkillRecord(e_CardKind::ActiveCardTemporaryStatBuff, "ShieldRage", 40.0f, 1.0f, 9.0f);
    child.AffectedStat = e_TowerStats::Damage;
    child.Amount = Flat(2.0f);
    child.CalculationMethod = e_CalculationMethod::Add;
    // The parent holds a copy, so the child's record must be complete before this line; later
    // changes to the local would not reach it.
    parent.ChildCard = std::make_shared<CardRecord>(child);
    ActiveCard& card = Equip(parent);
    SetUpBar();
    ASSERT_EQ(SkillBar().Cards().size(), 1u) << "one button: the child has none";
    auto& linked = dynamic_cast<ActiveCard&>(*card.GetChildCard());
    const float damage = Stats().Damage.Value();
    // 20 mana covers the parent's 15 but not the child's 40, let alone both together.
    Tower().SetMana(20.0f);

    card.UseActiveCard();
    EXPECT_FLOAT_EQ(Tower().CurrentMana(), 5.0f) << "the child's own cost of 40 is neither checked nor paid";
    EXPECT_TRUE(linked.IsOnDuration());
    EXPECT_FLOAT_EQ(Stats().Damage.Value(), damage + 2.0f);
    EXPECT_EQ(QuestUses(), 2) << "parent and child report once each";

    // 1.2 s lies between the child's own 1 s and the parent's 2 s; the next advance reaches 2.1 s,
    // when both must have ended.
    Advance(1.2);
    EXPECT_TRUE(linked.IsOnDuration()) << "its own duration of 1 does not end it";
    Advance(0.9);
    EXPECT_FALSE(linked.IsOnDuration());
    EXPECT_FALSE(linked.IsOnCooldown()) << "a child never cools down";
    EXPECT_TRUE(card.IsOnCooldown());
    EXPECT_FLOAT_EQ(Stats().Damage.Value(), damage);
}

TEST_F(ActiveCardTest, PushBackDrivesTheWalkersBackAndHurtsThemAMomentLater)
{
    StartQuietRun();
    ActiveCard& card = Equip(PushBack(3.0f, 1.5f));
    SetUpBar();
    const std::vector<Kav::Gameplay::Enemies::Enemy*> walkers = PlaceWalkersAt({5.0f, 5.5f, 6.0f});
    ASSERT_EQ(Tower().PossibleTargets().size(), 3u);
    // Measured after PlaceWalkersAt has run its frame, because the walkers may already have moved
    // from the distances they were given.
    std::vector<float> distances;
    for (const auto* walker : walkers)
        distances.push_back(DistanceToTower(*walker));
    // One reading serves for all three, as they are spawned from the same settings with the same
    // arguments.
    const float health = walkers[0]->CurrentHealth();

    card.UseActiveCard();
    EXPECT_TRUE(card.IsOnCooldown()) << "no duration: straight to the cooldown";
    Advance(0.5);
    for (std::size_t i = 0; i < walkers.size(); ++i) {
        // The push is 3 units, but the walkers keep walking towards the tower, so a gain of more
        // than 2 is enough.
        EXPECT_GT(DistanceToTower(*walkers[i]), distances[i] + 2.0f) << "walker " << i;
        EXPECT_FLOAT_EQ(walkers[i]->CurrentHealth(), health - Stats().Damage.Value() * 1.5f) << "walker " << i;
    }
}

TEST_F(ActiveCardTest, BombsFallOnAsManyTargetsAsThereAreEachDealingItsShare)
{
    StartQuietRun();
    ActiveCard& card = Equip(Bombs(5.0f, 2.0f, 4.0f));
    SetUpBar();
    Tower().SetMana(25.0f);
    card.UseActiveCard();
    EXPECT_FLOAT_EQ(Tower().CurrentMana(), 25.0f) << "no target: refused and free";
    EXPECT_FALSE(card.IsOnCooldown());

    // At radius 5 and a third of a turn apart the two stand about 8.7 units from each other, far
    // beyond the blast of 1.5, so neither can be hit by the other's bomb.
    const std::vector<Kav::Gameplay::Enemies::Enemy*> walkers = PlaceWalkersAt({5.0f, 5.0f});
    const float health = walkers[0]->CurrentHealth();
    card.UseActiveCard();
    EXPECT_FLOAT_EQ(Tower().CurrentMana(), 15.0f);
    // The card allows 5 bombs, but two targets limit the throw to 2, which leaves 3 - 2 = 1 in the
    // pool.
    EXPECT_EQ(Tower().BombPool()->GetAvailableObjects().size(), 1u) << "two of the three pooled bombs thrown";
    EXPECT_TRUE(card.IsOnCooldown());
    Advance(1.0);
    for (const auto* walker : walkers)
        EXPECT_FLOAT_EQ(walker->CurrentHealth(), health - Stats().Damage.Value() * 2.0f);
    // Together with the second before it this makes 4.1 s, just past the cooldown of 4 s.
    Advance(3.1);
    EXPECT_FALSE(card.IsOnCooldown());
}

TEST_F(ActiveCardTest, TheSkillBarListsEquippedActiveCardsInCollectionOrderAndANewRunStartsThemReady)
{
    StartQuietRun();
    ActiveCard& first = Equip(Bombs(1.0f, 1.0f, 4.0f));
    ActiveCard& unequipped = Equip(Shield(5.0f, 1.0f, 1.0f));
    ActiveCard& last = Equip(PushBack(1.0f, 1.0f));
    // Must happen before SetUpBar, which builds the list from the cards equipped at that time.
    unequipped.UnequipCard();
    SetUpBar();
    ASSERT_EQ(SkillBar().Cards().size(), 2u);
    EXPECT_EQ(SkillBar().Cards()[0], &first);
    EXPECT_EQ(SkillBar().Cards()[1], &last);
    EXPECT_EQ(SkillBar().GetActiveCardButton(), nullptr) << "no screen, no button";

    // Push-back is refused without an enemy in range, and then there would be no cooldown to
    // clear.
    PlaceWalkersAt({5.0f});
    last.UseActiveCard();
    ASSERT_TRUE(last.IsOnCooldown());
    last.SetupStats();
    EXPECT_FALSE(last.IsOnCooldown()) << "the set-up of every scene start clears the timers";
}

} // namespace
