#pragma once
// content/enemies.json: the shared enemy curves and every enemy kind. Loaded once at start-up
// before the chapters, whose roll tables name the kinds; the kinds are held by pointer so that the
// roll tables' addresses stay valid however the content is moved. Must outlive the engine.

#include "core/rolltables/IRollable.h"
#include "gameplay/enemies/EnemySettings.h"
#include "gameplay/enemies/GeneralEnemySettings.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Eng {
class ContentReader;
}

namespace Kav::Gameplay::Enemies {

inline constexpr std::string_view ENEMIES_FILE = "enemies.json";

struct EnemyContent {
    GeneralEnemySettings General;
    std::vector<std::unique_ptr<Metagame::Enemies::EnemySettings>> Kinds;

    // nullptr for a name no kind has.
    Metagame::Enemies::EnemySettings* Find(std::string_view name) const;
    // Finds kinds by name for the chapters' roll tables.
    Core::RollTables::IRollable* Resolve(std::string_view name) const { return Find(name); }
};

// Kinds need unique names; a ranged kind is the one whose AttackType is "Ranged". The animator
// controller must have the parameters the enemy drives and an OnAttackAnimationEvent.
void Read(Eng::ContentReader& reader, EnemyContent& content);

} // namespace Kav::Gameplay::Enemies
