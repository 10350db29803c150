/*
 * Turns small JSON texts into run content through the game's own loaders and offers a fixture that
 * plays runs on it without a display. The fixture registers a run scene and a menu scene, both
 * built from the same Content member when they are loaded, so a test changes Content or the saved
 * values in Store() first and then calls StartRun or LoadMenu. Time moves only when the test
 * advances it, and the accessors then read the live objects through their Instance pointers. The
 * time constants repeat values of the JSON texts and must be changed together with them.
 */
#pragma once
// A headless engine with scene 1 built by the real run-scene builder from small test content, and a
// scene 0 that only runs the registry's start-up as the menu will. Header-only: used by the gameplay
// and metagame test programs.

#include "engine/Content.h"
#include "engine/Engine.h"
#include "gameplay/enemies/Enemy.h"
#include "gameplay/enemies/EnemyManager.h"
#include "gameplay/run/GameplayManager.h"
#include "gameplay/run/RunContent.h"
#include "gameplay/run/RunSceneBuilder.h"
#include "gameplay/towers/Tower.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/state/PersistantData.h"
#include "support/HeadlessEngine.h"
#include "ui/gameplay/GUIGameplayManager.h"

#include <gtest/gtest.h>

#include <string>

namespace KavTest {

// Chapters of 2 and 3 levels; per-level gold 2 and exp 5 at level 1; exp prices 10, 15, 20...
inline const char* const TEST_TOWER_STATS = R"({
  "BaseExpPrice": {"BaseValue": 10, "PerLevelValue": 5, "Calculation": "Add", "Rounded": true},
  "BaseGoldPrice": {"BaseValue": 100, "PerLevelValue": 50, "Calculation": "Add", "Rounded": true},
  "Damage": {"BaseValue": 10, "PerLevelValue": 0.1, "Calculation": "Percentage"},
  "AttackSpeed": {"BaseValue": 1, "PerLevelValue": 0.5, "Calculation": "Add", "MinValue": 0.1},
  "AttackSpeedGUI": {"BaseValue": 60, "PerLevelValue": 30, "Calculation": "Add", "Rounded": true},
  "CriticalChance": {"BaseValue": 5, "PerLevelValue": 1, "Calculation": "Add", "MaxLevel": 3},
  "CriticalMultiplier": {"BaseValue": 1.5, "PerLevelValue": 0.1, "Calculation": "Add"},
  "Range": {"BaseValue": 8, "PerLevelValue": 0.5, "Calculation": "Add", "PriceMultiplier": 2},
  "DamageOverRange": {"BaseValue": 0, "PerLevelValue": 1, "Calculation": "Add"},
  "Health": {"BaseValue": 100, "PerLevelValue": 0.1, "Calculation": "Percentage", "Rounded": true},
  "HealthRegen": {"BaseValue": 1, "PerLevelValue": 0.5, "Calculation": "Add"},
  "Mana": {"BaseValue": 50, "PerLevelValue": 5, "Calculation": "Add", "Rounded": true},
  "ManaRegen": {"BaseValue": 1, "PerLevelValue": 0.1, "Calculation": "Add"},
  "GoldGain": {"BaseValue": 1, "PerLevelValue": 0.1, "Calculation": "Add"},
  "ExpGain": {"BaseValue": 1, "PerLevelValue": 0.1, "Calculation": "Add"},
  "ExpPerLevel": {"BaseValue": 5, "PerLevelValue": 1, "Calculation": "Add", "Rounded": true},
  "GoldPerLevel": {"BaseValue": 2, "PerLevelValue": 1, "Calculation": "Add", "Rounded": true},
  "RicochetChance": {}, "RicochetCount": {}, "ReflectDamage": {}, "AbsorbDamage": {},
  "OffensiveLocks": [{"Label": "Unlock", "Price": 300}],
  "DefensiveLocks": [{"Label": "Unlock", "Price": 400}],
  "MoneyLocks": [{"Label": "Unlock", "Price": 500}]
})";

// DelayBeforeWave 1 plus DelayAfterWave 2 make a level of 3 s, and DelayStart 3 is the countdown;
// LEVEL_SECONDS and DELAY_START below repeat these sums.
inline const char* const TEST_GAMEPLAY = R"({
  "GameplaySettings": {
    "CollectGoldAdMultiplier": 1.5, "DelayBeforeWave": 1, "DelayAfterWave": 2, "DelayAfterBoss": 6,
    "BossDespawnDelay": 1.5, "ShowReviveAfterPlayedGames": 2, "ReviveGemPrice": 20, "RevivePopupDuration": 5,
    "ReviveAdExpPercentage": 0.3, "ReviveGemExpPercentage": 0.6, "GroundLayer": 8
  },
  "GameplayManager": {"DelayStart": 3}
})";

// One plain walker; the chapters below roll no enemies, so levels last DelayBeforeWave +
// DelayAfterWave and tests place enemies themselves.
inline const char* const TEST_ENEMIES = R"({
  "GeneralEnemySettings": {
    "Health": {"BaseValue": 30, "PerLevelValue": 0.1, "Calculation": "Percentage", "Rounded": true},
    "Damage": {"BaseValue": 5, "PerLevelValue": 0.1, "Calculation": "Percentage", "Rounded": true},
    "ExpPerKill": {"BaseValue": 2, "PerLevelValue": 1, "Calculation": "Add", "Rounded": true},
    "GoldPerWave": {"BaseValue": 10, "PerLevelValue": 1, "Calculation": "Add", "Rounded": true},
    "GoldPerBoss": {"BaseValue": 50, "PerLevelValue": 5, "Calculation": "Add", "Rounded": true},
    "ResetFrozenStateAfterSeconds": 3
  },
  "Enemies": [{
    "Name": "Walker", "EnemyType": "Skeleton", "MovementType": "Ground", "AttackType": "Melee",
    "MovementAnimationMultiplier": 1, "TimeBetweenAttacks": 1, "HitAnimationCooldown": 0,
    "AdditionalStopingDistance": 0.5, "RunCycleSpeed": 1, "ColliderRadius": 0.5, "ProjectileTargetHeight": 1,
    "Animator": {
      "Parameters": [{"Name": "RunSpeed", "Type": "Float", "Default": 1}, {"Name": "Moving", "Type": "Bool"},
                     {"Name": "Attack", "Type": "Trigger"}, {"Name": "Hit", "Type": "Trigger"},
                     {"Name": "Death", "Type": "Trigger"}, {"Name": "DeathState", "Type": "Bool"}],
      "Clips": [{"Name": "Idle", "Length": 1, "Loop": true},
                {"Name": "Attack", "Length": 0.8, "Events": [{"Name": "OnAttackAnimationEvent", "Time": 0.4}]}],
      "Layers": [{"Name": "Base", "States": [{"Name": "Idle", "Clip": "Idle"}, {"Name": "Attack", "Clip": "Attack"}],
                  "Transitions": [{"To": "Attack", "Conditions": [{"Parameter": "Attack", "Mode": "Trigger"}]},
                                  {"From": "Attack", "To": "Idle", "ExitTime": 1}]}]
    }
  }]
})";

// Run levels 1 and 2 belong to Ch_A, 3 to 5 to Ch_B. StartingEnemyLevel is added to the run level,
// so level 3 meets enemies of level 8. Once the last chapter is done it repeats, with
// EndGameLevelOffsetAdd on top.
inline const char* const TEST_CHAPTERS = R"({
  "EndGameLevelOffsetAdd": 10,
  "Chapters": [
    {"LevelID": "Ch_A", "LevelName": "First", "StartingEnemyLevel": 0, "MaxLevel": 2, "BossEveryWave": 0},
    {"LevelID": "Ch_B", "LevelName": "Second", "StartingEnemyLevel": 5, "MaxLevel": 3, "BossEveryWave": 4}
  ]
})";

template <class T>
T LoadTestContent(const char* text, const char* name)
{
    auto result = Eng::LoadContentText<T>(text, name);
    // A broken text is reported but does not stop the test: the function returns a value, so a
    // fatal assertion cannot be used here, and a default object is handed back instead.
    EXPECT_TRUE(result.Ok()) << result.Error();
    return result.Ok() ? std::move(result).Value() : T{};
}

inline Kav::Gameplay::RunContent TestRunContent()
{
    Kav::Gameplay::RunContent content;
    content.TowerStats = LoadTestContent<Kav::Metagame::Towers::TowerStats>(TEST_TOWER_STATS, "tower_stats.json");
    content.Gameplay = LoadTestContent<Kav::Gameplay::GameplayContent>(TEST_GAMEPLAY, "gameplay.json");
    // Must come before the chapters, whose loader takes the enemy list as an argument.
    content.Enemies = LoadTestContent<Kav::Gameplay::Enemies::EnemyContent>(TEST_ENEMIES, "enemies.json");
    // This loader fills content.Progression in place and returns its message, which is empty on
    // success.
    const std::string error =
        Kav::Gameplay::LoadChaptersText(TEST_CHAPTERS, "chapters.json", content.Enemies, content.Progression);
    EXPECT_TRUE(error.empty()) << error;
    return content;
}

// The menu's start-up as far as the registry goes: both halves in a row.
class MenuStartUp : public Eng::Behaviour {
protected:
    void Awake() override
    {
        // Without a registry the start-up is skipped silently, so the menu scene has to create
        // PersistantData before this object. The late half relies on its place after the first
        // one.
        if (auto* registry = Kav::Metagame::PersistantData::Instance) {
            registry->InitializePersistantData();
            registry->InitializePersistantDataLate();
        }
    }
};

// GoogleTest builds a new fixture for each test, so Content and the registered scenes start
// afresh.
class RunSceneFixture : public EngineFixture {
protected:
    static constexpr int MENU_SCENE = 0;
    static constexpr double DELAY_START = 3.0;
    static constexpr double LEVEL_SECONDS = 3.0; // DelayBeforeWave + DelayAfterWave
    // Banner 1.5 + 0.5, clouds 0.7, switch 0.2, intro 2 real seconds.
    static constexpr double CHAPTER_SWITCH_SECONDS = 4.9;

    // Filled before the constructor body runs. The scene builders reach it through this, so a
    // change made before a scene is loaded takes effect in that scene.
    Kav::Gameplay::RunContent Content = TestRunContent();

    RunSceneFixture()
    {
        // Registering builds nothing; the function runs when the scene is loaded.
        Engine().RegisterScene(Kav::Gameplay::RUN_SCENE_INDEX,
                               [this](Eng::Engine& engine) { Kav::Gameplay::BuildRunScene(engine, Content); });
        Engine().RegisterScene(MENU_SCENE, [this](Eng::Engine& engine) {
            engine.CreateGameObject("PersistantData")
                ->AddComponent<Kav::Metagame::PersistantData>(Content.TowerStats, Content.Gameplay.Settings,
                                                              Content.Progression);
            engine.CreateGameObject("MenuStartUp")->AddComponent<MenuStartUp>();
        });
    }

    void StartRun() { Engine().LoadScene(Kav::Gameplay::RUN_SCENE_INDEX); }
    void LoadMenu() { Engine().LoadScene(MENU_SCENE); }
    // Starts a run and waits until its first level has begun.
    void StartRunAtLevelOne()
    {
        StartRun();
        // The extra 0.01 s puts the clock just past the start of the level rather than on its
        // edge.
        Advance(DELAY_START + 0.01);
    }

    // Starts a run and lets it reach the given level of the first two chapters; every level after
    // the first grants 2 gold and 5 exp.
    void PlayToLevel(int level)
    {
        StartRunAtLevelOne();
        // Holds for levels 1 to 5, since it allows for one chapter switch. For level 4: 3.01 + 3 x
        // 3 + 4.9 = 16.91 s, and the level starts at 16.9 s.
        Advance(LEVEL_SECONDS * (level - 1) + (level > 2 ? CHAPTER_SWITCH_SECONDS : 0.0));
        // A fatal assertion in a helper leaves just the helper; the calling test goes on.
        ASSERT_EQ(Kav::Gameplay::GameplayManager::Instance->CurrentLevel(), level);
    }

    Eng::MemoryPreferenceStore& Store() { return Headless.Store(); }
    // These accessors dereference Instance unchecked, so they may be called only while a scene
    // that contains the object is loaded. The menu scene creates neither a run, a HUD, enemies nor
    // a tower; Stats() works there because the registry is part of both scenes.
    Kav::Gameplay::GameplayManager& Run() { return *Kav::Gameplay::GameplayManager::Instance; }
    Kav::Gameplay::GUI::GUIGameplayManager& Hud() { return *Kav::Gameplay::GUI::GUIGameplayManager::Instance; }
    Kav::Gameplay::Enemies::EnemyManager& Enemies() { return *Kav::Gameplay::Enemies::EnemyManager::Instance; }
    Kav::Gameplay::Towers::Tower& Tower() { return *Kav::Gameplay::Towers::Tower::Instance; }
    Kav::Metagame::Towers::TowerStats& Stats() { return Kav::Metagame::PersistantData::GetTowerStats(); }
    std::string LastLevelText() { return Hud().LevelTexts().empty() ? std::string() : Hud().LevelTexts().back(); }
    // Far more damage than the 100 health of a fresh tower, so one hit is enough.
    void KillTower() { Tower().TakeDamage(1e9f, false, nullptr); }

    // Walkers entering the field at the spawner's usual distance.
    void PlaceEnemies(int count)
    {
        for (int i = 0; i < count; ++i)
            Enemies().SpawnEnemy(*Content.Enemies.Find("Walker"), 1.0f, false);
    }
    // Every living enemy dies by the player's hand.
    void KillEnemies()
    {
        // Takes a copy of the list, so that a death that changes the manager's own list cannot
        // disturb the loop.
        const auto living = Enemies().CurrentEnemies();
        for (const auto& enemy : living)
            if (enemy)
                enemy->KillEnemy();
    }
    // An empty field counts as stopped, so a test that means living enemies must place them first.
    bool AllEnemiesStopped()
    {
        for (const auto& enemy : Enemies().CurrentEnemies())
            if (enemy && enemy->IsActive())
                return false;
        return true;
    }
};

} // namespace KavTest
