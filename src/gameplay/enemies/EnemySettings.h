#pragma once
// One kind of enemy: what it is for quests, how it moves, how its numbers scale the shared curves,
// its attack rhythm and the template data its object is built from (collider, animator controller,
// hit sounds). Content of content/enemies.json, owned by the enemy catalogue (EnemyContent) for the
// whole process; roll tables and enemies only point at it. A kind is a leaf of the chapters' roll
// tables: rolling it yields itself, and it can always be rolled.

#include "core/rolltables/IRollable.h"
#include "engine/animation/AnimatorControllerSettings.h"
#include "gameplay/enemies/e_AttackType.h"
#include "gameplay/enemies/e_EnemyType.h"
#include "gameplay/enemies/e_MovementType.h"

#include <string>
#include <vector>

namespace Kav::Metagame::Enemies {

class EnemySettings : public Core::RollTables::IRollable {
public:
    // The identifier that roll tables name.
    std::string Name;
    e_EnemyType EnemyType = e_EnemyType::Skeleton;
    e_MovementType MovementType = e_MovementType::Ground;
    // Scale the base values of the shared health, damage and exp-per-kill curves.
    float HealthMultiplier = 1.0f;
    float DamageMultiplier = 1.0f;
    float ExpMultiplier = 1.0f;
    // The run animation's speed factor, which is the enemy's movement speed.
    float MovementAnimationMultiplier = 1.0f;
    // Seconds per attack cycle.
    float TimeBetweenAttacks = 1.0f;
    // Minimum seconds between two hit reactions; 0: no limit.
    float HitAnimationCooldown = 0.0f;

    // Template data of the enemy's object.
    // Added to the base melee attack distance.
    float AdditionalStopingDistance = 0.0f;
    // World units per second the run cycle carries the enemy at RunSpeed 1.
    float RunCycleSpeed = 1.0f;
    float ColliderRadius = 0.5f;
    // Height of the point projectiles aim at, above the enemy's feet.
    float ProjectileTargetHeight = 1.0f;
    // Clips of the hit sounds, one played per hit; empty: silent hits.
    std::vector<std::string> HitSounds;
    Eng::AnimatorControllerSettings Animator;

    ~EnemySettings() override = default;

    virtual e_AttackType AttackType() const { return e_AttackType::Melee; }

    // IRollable: a leaf that yields itself.
    IRollable* Roll(int32_t currentRank, std::vector<int32_t>* seed) override;
    IRollable* RollWithSeed(int32_t currentRank, const std::vector<int32_t>& seed, int32_t positionInSeed) override;
    bool CanBeRolled() const override { return true; }
};

} // namespace Kav::Metagame::Enemies
