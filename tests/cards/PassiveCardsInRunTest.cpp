// Passive cards equipped in the menu act in the run that follows: a stat buff raises the tower's
// stat, the health buff starts the tower with more health, and the rotating weapons circle it.

#include "cards/CardFixture.h"

#include "gameplay/run/GameplayManager.h"
#include "gameplay/run/RunSceneBuilder.h"
#include "gameplay/towers/Tower.h"
#include "gameplay/weapons/Weapon.h"
#include "gameplay/weapons/WeaponManager.h"

#include <gtest/gtest.h>

namespace {

using namespace CardTest;

class PassiveCardsInRunTest : public CardFixture {
protected:
    static constexpr double RUN_STARTED_SECONDS = 3.1;

    PassiveCardsInRunTest()
    {
        Content.Cards.Cards.push_back(PercentBuff("Damage", e_TowerStats::Damage, 1.5f, 0.0f));
        Content.Cards.Cards.push_back(PercentBuff("Health", e_TowerStats::Health, 2.0f, 0.0f));
        CardRecord blades;
        blades.ID = "Blades";
        blades.Kind = e_CardKind::CardRotatingWeapons;
        blades.PercentageDamage = Growth(0.5f, 0.0f);
        blades.WeaponCount = Growth(3.0f, 0.0f);
        blades.WeaponSpeed = Growth(90.0f, 0.0f);
        Content.Cards.Cards.push_back(blades);
        Content.Cards.MaxCardEquipSlots = 3;
        Engine().RegisterScene(Kav::Gameplay::RUN_SCENE_INDEX,
                               [this](Eng::Engine& engine) { Kav::Gameplay::BuildRunScene(engine, Content); });
    }

    // One run from the menu as it stands; returns the tower's damage, health and weapon count.
    struct Figures {
        float Damage = 0.0f;
        float Health = 0.0f;
        std::size_t Weapons = 0;
    };
    Figures PlayRun()
    {
        Engine().LoadScene(Kav::Gameplay::RUN_SCENE_INDEX);
        Advance(RUN_STARTED_SECONDS);
        Figures figures;
        auto* tower = Kav::Gameplay::Towers::Tower::Instance;
        EXPECT_NE(tower, nullptr);
        if (!tower)
            return figures;
        figures.Damage = Tower().Damage.Value();
        figures.Health = tower->CurrentHealth();
        if (auto* weapons = tower->References().WeaponManager.Get())
            for (const auto& weapon : weapons->Weapons())
                if (weapon && weapon->GetGameObject().ActiveInHierarchy())
                    ++figures.Weapons;
        return figures;
    }
};

TEST_F(PassiveCardsInRunTest, EquippedCardsChangeTheTowerInTheNextRun)
{
    Launch();
    const Figures plain = PlayRun();
    ASSERT_GT(plain.Damage, 0.0f);
    EXPECT_EQ(plain.Weapons, 0u);

    Launch();
    GiveGems(1000);
    Settings().AddCardEquipSlot();
    Settings().AddCardEquipSlot();
    int32_t slot = 0;
    for (const char* id : {"Damage", "Health", "Blades"}) {
        Settings().GrantCardCopies(CardOf(id), 1);
        CardOf(id).EquipCard(slot++);
    }
    // The menu starts again before the run, as after a visit: the saved slots are equipped anew.
    Launch();
    const Figures carded = PlayRun();
    EXPECT_FLOAT_EQ(carded.Damage, plain.Damage * 1.5f);
    EXPECT_FLOAT_EQ(carded.Health, plain.Health * 2.0f);
    EXPECT_EQ(carded.Weapons, 3u);
    EXPECT_TRUE(Tower().RotatingWeapons);
    EXPECT_EQ(Tower().RotatingWeaponCount, 3);
    EXPECT_FLOAT_EQ(Tower().RotatingWeaponDamage, 0.5f);
}

} // namespace
