/*
 * Fills EnemyContent from the enemy content file: first the shared curves, then one settings
 * object for each element of "Enemies". Every element goes through ReadKind, which picks the
 * settings class from AttackType, lets ReadCommon fill the fields both classes share and adds the
 * ranged ones where needed. ReadCommon ends with CheckController, which compares the animator
 * controller with what the enemy code will drive. Find then looks the finished kinds up by name,
 * which is why Read insists that names are filled in and unique.
 */
#include "gameplay/enemies/EnemyContent.h"

#include "engine/ContentReader.h"
#include "gameplay/enemies/EnemyAnimations.h"
#include "gameplay/enemies/EnemySettingsRanged.h"

#include <set>
#include <string>

namespace Kav::Gameplay::Enemies {

using Metagame::Enemies::e_AttackType;
using Metagame::Enemies::e_EnemyType;
using Metagame::Enemies::e_MovementType;
using Metagame::Enemies::EnemySettings;
using Metagame::Enemies::EnemySettingsRanged;

namespace {

constexpr Eng::ContentEnumName<e_EnemyType> ENEMY_TYPE_NAMES[] = {
    {"Skeleton", e_EnemyType::Skeleton},
    {"HellDog", e_EnemyType::HellDog},
    {"Spider", e_EnemyType::Spider},
    {"Boss", e_EnemyType::Boss},
};

constexpr Eng::ContentEnumName<e_MovementType> MOVEMENT_TYPE_NAMES[] = {
    {"Ground", e_MovementType::Ground},
    {"Air", e_MovementType::Air},
};

constexpr Eng::ContentEnumName<e_AttackType> ATTACK_TYPE_NAMES[] = {
    {"Melee", e_AttackType::Melee},
    {"Ranged", e_AttackType::Ranged},
};

// TypeName repeats Type as text for the failure message alone, so the two must be changed
// together.
struct RequiredParameter {
    std::string_view Name;
    Eng::e_AnimatorParameterType Type;
    const char* TypeName;
};

constexpr RequiredParameter ENEMY_PARAMETERS[] = {
    {EnemyAnimations::RUN_SPEED_PARAMETER, Eng::e_AnimatorParameterType::Float, "Float"},
    {EnemyAnimations::HIT_PARAMETER, Eng::e_AnimatorParameterType::Trigger, "Trigger"},
    {EnemyAnimations::DEATH_PARAMETER, Eng::e_AnimatorParameterType::Trigger, "Trigger"},
    {EnemyAnimations::DEATH_STATE_PARAMETER, Eng::e_AnimatorParameterType::Bool, "Bool"},
    {EnemyAnimations::ATTACK_PARAMETER, Eng::e_AnimatorParameterType::Trigger, "Trigger"},
    {EnemyAnimations::MOVING_PARAMETER, Eng::e_AnimatorParameterType::Bool, "Bool"},
};

// The enemy drives these parameters and attacks on this event; a controller without them would
// leave an enemy that never moves or never hits.
void CheckController(Eng::ContentReader& reader, const Eng::AnimatorControllerSettings& controller)
{
    // Name and type both have to match: a Bool under the hit parameter's name is refused just like
    // a missing parameter.
    for (const RequiredParameter& required : ENEMY_PARAMETERS) {
        const Eng::AnimatorParameterSettings* parameter = controller.FindParameter(std::string(required.Name));
        if (!parameter || parameter->Type != required.Type)
            reader.Field("Parameters")
                .Fail("a parameter " + std::string(required.Name) + " of type " + required.TypeName);
    }
    // One matching event in any clip is enough and ends the check; the failure below is reached
    // only when no clip has it.
    for (const Eng::AnimationClipSettings& clip : controller.Clips)
        for (const Eng::AnimationEventSettings& event : clip.Events)
            if (event.Name == EnemyAnimations::ATTACK_EVENT)
                return;
    reader.Field("Clips").Fail("a clip with the event " + std::string(EnemyAnimations::ATTACK_EVENT));
}

// Fills the fields both settings classes share, so ReadKind can call it on either. Bounds differ
// on purpose of use: DamageMultiplier and ExpMultiplier may be 0, while HealthMultiplier and the
// values read with GreaterThan(0) may not.
void ReadCommon(Eng::ContentReader& reader, EnemySettings& kind)
{
    reader.Required("Name", kind.Name);
    if (kind.Name.empty())
        reader.Field("Name").Fail("a non-empty string");
    reader.Required("EnemyType", kind.EnemyType, ENEMY_TYPE_NAMES);
    reader.Required("MovementType", kind.MovementType, MOVEMENT_TYPE_NAMES);
    reader.Optional("HealthMultiplier", kind.HealthMultiplier, Eng::GreaterThan(0));
    reader.Optional("DamageMultiplier", kind.DamageMultiplier, Eng::AtLeast(0));
    reader.Optional("ExpMultiplier", kind.ExpMultiplier, Eng::AtLeast(0));
    reader.Required("MovementAnimationMultiplier", kind.MovementAnimationMultiplier, Eng::GreaterThan(0));
    reader.Required("TimeBetweenAttacks", kind.TimeBetweenAttacks, Eng::GreaterThan(0));
    reader.Required("HitAnimationCooldown", kind.HitAnimationCooldown, Eng::AtLeast(0));
    reader.Optional("AdditionalStopingDistance", kind.AdditionalStopingDistance, Eng::AtLeast(0));
    reader.Required("RunCycleSpeed", kind.RunCycleSpeed, Eng::GreaterThan(0));
    reader.Required("ColliderRadius", kind.ColliderRadius, Eng::GreaterThan(0));
    reader.Required("ProjectileTargetHeight", kind.ProjectileTargetHeight, Eng::AtLeast(0));
    reader.Optional("HitSounds", kind.HitSounds);
    reader.Required("Animator", kind.Animator);
    // The check gets a reader placed on "Animator", so its failures are reported against
    // "Parameters" or "Clips" inside the controller and not against the kind itself.
    Eng::ContentReader animator = reader.Field("Animator");
    CheckController(animator, kind.Animator);
}

// AttackType is read before anything is allocated because it decides which class to create. A
// ranged kind is returned through the base pointer, so the rest of the content handles both alike.
std::unique_ptr<EnemySettings> ReadKind(Eng::ContentReader& reader)
{
    e_AttackType attackType = e_AttackType::Melee;
    reader.Required("AttackType", attackType, ATTACK_TYPE_NAMES);
    if (attackType == e_AttackType::Melee) {
        auto kind = std::make_unique<EnemySettings>();
        ReadCommon(reader, *kind);
        return kind;
    }
    auto ranged = std::make_unique<EnemySettingsRanged>();
    ReadCommon(reader, *ranged);
    reader.Required("RangePercentage", ranged->RangePercentage, Eng::GreaterThan(0));
    reader.Required("ProjectileSpeed", ranged->ProjectileSpeed, Eng::GreaterThan(0));
    return ranged;
}

} // namespace

// Exact, case-sensitive search in file order. The content keeps ownership; the pointer stays good
// until Read clears Kinds or the content is destroyed.
EnemySettings* EnemyContent::Find(std::string_view name) const
{
    for (const auto& kind : Kinds)
        if (kind->Name == name)
            return kind.get();
    return nullptr;
}

// Replaces the kinds held so far instead of adding to them, so pointers taken from an earlier read
// must not be used afterwards.
void Read(Eng::ContentReader& reader, EnemyContent& content)
{
    reader.Required("GeneralEnemySettings", content.General);
    Eng::ContentReader kinds = reader.Field("Enemies");
    const std::size_t count = kinds.ArraySize();
    if (count == 0)
        kinds.Fail("an array of at least one enemy");
    content.Kinds.clear();
    std::set<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
        Eng::ContentReader element = kinds.Element(i);
        std::unique_ptr<EnemySettings> kind;
        element.Get(kind, [](Eng::ContentReader& kindReader, std::unique_ptr<EnemySettings>& out) {
            out = ReadKind(kindReader);
        });
        // insert reports false for a name already seen. With "Spider" at elements 1 and 3, the
        // failure lands on the Name of element 3; Find could otherwise reach just the first of
        // them.
        if (!names.insert(kind->Name).second)
            element.Field("Name").Fail("a Name used by no other enemy");
        content.Kinds.push_back(std::move(kind));
    }
}

} // namespace Kav::Gameplay::Enemies
