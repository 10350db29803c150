/*
 * Supplies a run scene whose enemies and chapters are built from JSON text, so that tests can work
 * out their expected numbers by hand. The constructor fixes the tower's range, loads the enemy
 * kinds and then the chapters, in that order, because the chapters' roll tables refer to enemies
 * by name. A test that wants other waves calls UseChapters before StartField, which begins the
 * run. The default chapter has no enemies in its waves, so what stands on the field at level 1 was
 * put there through Spawn.
 */
#pragma once
// The run scene with combat content of its own: a melee walker, a ranged archer and a boss, and
// chapters whose waves roll them. The tower is held still (it neither shoots nor falls unless a
// test says so) so that tests see the enemies' own behaviour.

#include "engine/physics/PhysicsWorld.h"
#include "gameplay/RunSceneFixture.h"
#include "gameplay/drops/DroppedItem.h"
#include "gameplay/enemies/Enemy.h"
#include "gameplay/enemies/EnemyManager.h"

#include <string>

namespace KavTest {

// All kinds share this controller. Loading requires a Bool named Moving and a clip with the event
// OnAttackAnimationEvent. EnemyContentTest reaches both by index, so keep the order of the
// parameters and clips.
inline std::string EnemyController()
{
    return R"({
      "Parameters": [{"Name": "RunSpeed", "Type": "Float", "Default": 1}, {"Name": "Moving", "Type": "Bool"},
                     {"Name": "Attack", "Type": "Trigger"}, {"Name": "Hit", "Type": "Trigger"},
                     {"Name": "Death", "Type": "Trigger"}, {"Name": "DeathState", "Type": "Bool"}],
      "Clips": [{"Name": "Idle", "Length": 1, "Loop": true},
                {"Name": "Attack", "Length": 0.8, "Events": [{"Name": "OnAttackAnimationEvent", "Time": 0.4}]}],
      "Layers": [{"Name": "Base", "States": [{"Name": "Idle", "Clip": "Idle"}, {"Name": "Attack", "Clip": "Attack"}],
                  "Transitions": [{"To": "Attack", "Conditions": [{"Parameter": "Attack", "Mode": "Trigger"}]},
                                  {"From": "Attack", "To": "Idle", "ExitTime": 1}]}]
    })";
}

// Every PerLevelValue is 0, so the level adds nothing: a Walker has 40 health and gives 3 exp
// whenever it spawns. Tests state these numbers directly, and the bad-content cases address the
// enemies by position, so new kinds belong at the end.
inline std::string FieldEnemies()
{
    const std::string controller = EnemyController();
    return R"({
  "GeneralEnemySettings": {
    "Health": {"BaseValue": 40, "PerLevelValue": 0, "Calculation": "Add"},
    "Damage": {"BaseValue": 4, "PerLevelValue": 0, "Calculation": "Add"},
    "ExpPerKill": {"BaseValue": 3, "PerLevelValue": 0, "Calculation": "Add"},
    "GoldPerWave": {"BaseValue": 37, "PerLevelValue": 0, "Calculation": "Add"},
    "GoldPerBoss": {"BaseValue": 50, "PerLevelValue": 0, "Calculation": "Add"},
    "ResetFrozenStateAfterSeconds": 3
  },
  "Enemies": [
    {"Name": "Walker", "EnemyType": "Skeleton", "MovementType": "Ground", "AttackType": "Melee",
     "MovementAnimationMultiplier": 1, "TimeBetweenAttacks": 1, "HitAnimationCooldown": 0,
     "AdditionalStopingDistance": 0.5, "RunCycleSpeed": 2, "ColliderRadius": 0.5, "ProjectileTargetHeight": 1,
     "Animator": )" + controller + R"(},
    {"Name": "Archer", "EnemyType": "Spider", "MovementType": "Air", "AttackType": "Ranged",
     "MovementAnimationMultiplier": 1, "TimeBetweenAttacks": 1, "HitAnimationCooldown": 0,
     "RunCycleSpeed": 2, "ColliderRadius": 0.5, "ProjectileTargetHeight": 1,
     "RangePercentage": 0.8, "ProjectileSpeed": 10, "Animator": )" + controller + R"(},
    {"Name": "King", "EnemyType": "Boss", "MovementType": "Ground", "AttackType": "Melee",
     "HealthMultiplier": 5, "MovementAnimationMultiplier": 1, "TimeBetweenAttacks": 1, "HitAnimationCooldown": 0,
     "AdditionalStopingDistance": 0.5, "RunCycleSpeed": 2, "ColliderRadius": 1, "ProjectileTargetHeight": 2,
     "Animator": )" + controller + R"(}
  ]
})";
}

// perWave and bossEvery shape the first chapter's waves; the second chapter rolls the same.
inline std::string FieldChapters(const std::string& perWave, int bossEvery, const std::string& firstKind = "Tower")
{
    // Each table has a single item, so the random roll has one outcome: Walker for regulars, King
    // for bosses. Equal minimum and maximum delays fix the spawn times too, which lets tests count
    // seconds. No table rolls the Archer; it enters only through Spawn.
    const std::string tables = R"(
      "EnemyRollTable": {"Name": "Regulars", "Items": [{"Item": "Walker", "Frequency": 1, "RankRange": [1, -1]}]},
      "BossRollTable": {"Name": "Bosses", "Items": [{"Item": "King", "Frequency": 1, "RankRange": [1, -1]}]},
      "SpawnDelayMin": {"BaseValue": 1}, "SpawnDelayMax": {"BaseValue": 1})";
    // perWave is pasted in as it is and must be a JSON array such as [1, 1], while firstKind is
    // put between quotes. The second chapter takes none of the arguments.
    return R"({"EndGameLevelOffsetAdd": 10, "Chapters": [
      {"LevelID": "Ch_A", "LevelName": "First", "GameplayType": ")" + firstKind +
           R"(", "StartingEnemyLevel": 0, "MaxLevel": 30,
       "BossEveryWave": )" + std::to_string(bossEvery) + R"(, "EnemiesPerWave": )" + perWave + "," + tables + R"(},
      {"LevelID": "Ch_B", "LevelName": "Second", "StartingEnemyLevel": 5, "MaxLevel": 30,
       "BossEveryWave": 0, "EnemiesPerWave": [1, 1],)" + tables + R"(}]})";
}

class EnemyFieldFixture : public RunSceneFixture {
protected:
    static constexpr float TOWER_RANGE_F = 10.0f;

    EnemyFieldFixture()
    {
        // Range 10 whatever the level.
        Content.TowerStats.Range.BaseValue = TOWER_RANGE_F;
        Content.TowerStats.Range.PerLevelValue = 0.0f;
        Content.Enemies = LoadTestContent<Kav::Gameplay::Enemies::EnemyContent>(FieldEnemies().c_str(), "enemies.json");
        UseChapters(FieldChapters("[0, 0]", 0));
    }

    // Names in the chapters are looked up in Content.Enemies, so that must be loaded already. A
    // failed assertion leaves only this function: the test is marked as failed, but its caller
    // goes on.
    void UseChapters(const std::string& chapters)
    {
        const std::string error =
            Kav::Gameplay::LoadChaptersText(chapters, "chapters.json", Content.Enemies, Content.Progression);
        ASSERT_TRUE(error.empty()) << error;
    }

    // The run at level 1 with the tower standing still and unharmed.
    void StartField()
    {
        // Sets Invincible on each call, so a test in which the tower is to be hurt has to clear it
        // afterwards.
        StartRunAtLevelOne();
        Tower().CanShoot = false;
        Tower().Invincible = true;
    }

    // Find gives null for an unknown name and the result is dereferenced unchecked, so name must
    // be one of the kinds in FieldEnemies.
    const Kav::Metagame::Enemies::EnemySettings& Kind(const char* name) { return *Content.Enemies.Find(name); }
    Kav::Gameplay::Enemies::Enemy& Spawn(const char* name, bool boss = false)
    {
        // The boss flag is independent of the kind, so King needs true passed as well. The factor
        // 1.6 sends a boss in from farther out: where a Walker enters at 15, the King enters at
        // 24.
        return *Enemies().SpawnEnemy(Kind(name), boss ? 1.6f : 1.0f, boss);
    }
    float DistanceToTower(const Kav::Gameplay::Enemies::Enemy& enemy)
    {
        // Measured between the two positions, without taking off any collider radius.
        return Eng::Vector3::Distance(enemy.GetTransform().Position(), Tower().GetTransform().Position());
    }
    int CountEnemies(bool bosses)
    {
        int count = 0;
        // Counts either bosses or regular enemies, never both together, and passes over entries
        // whose enemy is gone.
        for (const auto& enemy : Enemies().CurrentEnemies())
            if (enemy && enemy->IsBoss() == bosses)
                ++count;
        return count;
    }
};

} // namespace KavTest
