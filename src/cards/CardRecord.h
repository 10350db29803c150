#pragma once
// The configured form of one card or perk as content/cards.json gives it: identity, texts, rarity,
// icon, an optional child card and the fields of its kind. The loader validates a record against its
// kind (a field of another kind is refused); CardSettings turns records into live Card objects
// (MakeCard). Plain data, copied freely; main thread only.
//
// The active kinds' fields are here too, so that a record fully describes a skill: the skill
// behaviour builds its ActiveCard objects from them.

#include "cards/e_CardRarity.h"
#include "core/stats/AdvancedStat.h"
#include "core/stats/effects/StatEffect.h"
#include "gameplay/towers/e_TowerStats.h"
#include "gameplay/towers/e_VFXBuffType.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Kav::Metagame::Cards {

// The class a record makes. Passive kinds first, then the active kinds.
enum class e_CardKind : int32_t {
    CardCritExplosion = 0,
    CardFrozenArrow = 1,
    CardLifeSteal = 2,
    CardRotatingWeapons = 3,
    CardStatBuff = 4,
    ActiveCardBomb = 5,
    ActiveCardPushBack = 6,
    ActiveCardReflectAbsorb = 7,
    ActiveCardTemporaryStatBuff = 8,
    ActiveCardVolley = 9,
};

// The kind's class name, as content writes it.
std::string_view CardKindName(e_CardKind kind);
bool IsActiveKind(e_CardKind kind);

struct CardRecord {
    using AdvancedStat = Core::Stats::AdvancedStat;

    // The asset name: the card's key in the save. Unique among all cards, children and perks.
    std::string ID;
    e_CardKind Kind = e_CardKind::CardStatBuff;
    std::string Name;
    // Placeholders: "$" first value, "&" second value, "_" the child's finished description.
    std::string Description;
    e_CardRarity Rarity = e_CardRarity::Uncommon;
    // Sprite name.
    std::string Icon;
    // Levelled, equipped and upgraded with this card; never saved on its own.
    std::shared_ptr<const CardRecord> ChildCard;

    // Passive kinds (which fields a kind uses: see the kind's class).
    AdvancedStat PercentageDamage; // crit explosion, frozen arrow, rotating weapons; bomb, push-back, volley
    AdvancedStat ExplosionRange;   // crit explosion
    AdvancedStat ArrowCount;       // frozen arrow
    AdvancedStat Chance;           // life steal, percent 0-100
    AdvancedStat HealthPercent;    // life steal, fraction of maximum health
    AdvancedStat WeaponCount;      // rotating weapons
    AdvancedStat WeaponSpeed;      // rotating weapons
    // Stat buffs (passive CardStatBuff and the active ActiveCardTemporaryStatBuff).
    Towers::e_TowerStats AffectedStat = Towers::e_TowerStats::Damage;
    AdvancedStat Amount;
    Core::Stats::Effects::e_CalculationMethod CalculationMethod = Core::Stats::Effects::e_CalculationMethod::Add;
    std::string Unit;
    bool Multiply = false; // passive stat buff: show Amount as a percentage

    // Every active kind.
    AdvancedStat ManaCost;
    AdvancedStat Duration;
    float Cooldown = 0.0f;
    // Active kinds.
    AdvancedStat BombCount;       // bomb
    AdvancedStat Range;           // bomb
    AdvancedStat Distance;        // push-back
    AdvancedStat ReflectAbsorb;   // reflect/absorb
    AdvancedStat PercentageRange; // volley
    Gameplay::Towers::e_VFXBuffType VFXType = Gameplay::Towers::e_VFXBuffType::None; // temporary stat buff
};

} // namespace Kav::Metagame::Cards
