// Enemies' health bars and damage texts in the run's HUD: the first hit brings a bar over the
// enemy that shows its health and follows it, and the bar goes back to the pool after the death.

#include "ui/gameplay/HudSceneFixture.h"

#include "core/systems/FormatNumber.h"
#include "engine/camera/FieldView.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/enemies/Enemy.h"
#include "gameplay/towers/Tower.h"
#include "ui/core/GUIGroup.h"
#include "ui/core/GUIHealthBar.h"

namespace {

using Kav::Core::GUI::GUIHealthBar;
using Kav::Gameplay::Enemies::Enemy;

class EnemyHealthBarTest : public HudTest::HudSceneFixture {
protected:
    // An enemy walking in from the edge of the field, which the tower leaves alone.
    Enemy& FirstEnemy()
    {
        StartRunAtLevelOne();
        Tower().CanShoot = false;
        Enemy* enemy = Enemies().SpawnEnemy(*Content.Enemies.Kinds.front(), 1.0f, false);
        EXPECT_NE(enemy, nullptr);
        Advance(0.6); // its behaviour starts after 0.5 s
        return *enemy;
    }

    static void Hit(Enemy& enemy, float damage)
    {
        enemy.AddAcumulatedDamage(damage);
        enemy.TakeDamage(damage, false, nullptr);
    }

    Eng::Vector2 ScreenCentre(const GUIHealthBar& bar)
    {
        return bar.GetGameObject().GetComponent<Eng::RectTransform>()->WorldCenter();
    }
    Eng::Vector2 OverEnemy(const Enemy& enemy)
    {
        return Eng::FieldView::Of(Engine()).WorldToScreen(enemy.GetTransform().Position() +
                                                          Eng::Vector3{-0.2f, 2.0f, 0.0f});
    }
};

TEST_F(EnemyHealthBarTest, TheFirstHitBringsABarOverTheEnemyShowingItsHealth)
{
    Enemy& enemy = FirstEnemy();
    ASSERT_EQ(enemy.HealthBar(), nullptr) << "no bar before any damage";

    Hit(enemy, enemy.MaxHealth() * 0.25f);
    GUIHealthBar* bar = enemy.HealthBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->Group()->IsEnabled());
    Advance(1.0); // the fills' delay and lerp
    EXPECT_NEAR(bar->ActualHealth()->FillAmount(), 0.75f, 0.02f);
    EXPECT_EQ(Hud().FloatingTexts().back(), Kav::Core::Systems::FormatNumber::LetterFormat(enemy.MaxHealth() * 0.25f));

    Hit(enemy, enemy.MaxHealth() * 0.25f);
    EXPECT_EQ(enemy.HealthBar(), bar) << "one bar per enemy";
}

TEST_F(EnemyHealthBarTest, TheBarFollowsTheWalkingEnemy)
{
    Enemy& enemy = FirstEnemy();
    Hit(enemy, 1.0f);
    const Eng::Vector2 start = OverEnemy(enemy);
    Advance(1.5);
    const Eng::Vector2 now = OverEnemy(enemy);
    ASSERT_GT(Eng::Vector2::Distance(start, now), 5.0f) << "the enemy walked";
    // It closes a share of the gap at every tick of the enemy's behaviour, so it trails a little.
    EXPECT_LT(Eng::Vector2::Distance(ScreenCentre(*enemy.HealthBar()), now),
              0.25f * Eng::Vector2::Distance(start, now));
}

TEST_F(EnemyHealthBarTest, TheBarGoesBackToThePoolAfterTheDeath)
{
    Enemy& enemy = FirstEnemy();
    Hit(enemy, 1.0f);
    GUIHealthBar* bar = enemy.HealthBar();
    ASSERT_NE(bar, nullptr);
    enemy.KillEnemy();
    Advance(0.3);
    EXPECT_EQ(enemy.HealthBar(), bar) << "the bar stays for 0.4 s after the death";
    Advance(0.2);
    EXPECT_EQ(enemy.HealthBar(), nullptr);
    EXPECT_FALSE(bar->Group()->IsEnabled()) << "hidden in the pool";
    Advance(1.0);
    EXPECT_EQ(bar->ActualHealth()->FillAmount(), 1.0f) << "reset to full for its next enemy";
}

} // namespace
