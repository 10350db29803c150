/*
 * Turns a card record into the live object of its kind, handling the passive kinds here and
 * passing the rest on. Card's constructor calls back into it for child cards, so a child may be of
 * another kind than its parent.
 */
#include "cards/Card.h"
#include "cards/CardCritExplosion.h"
#include "cards/CardFrozenArrow.h"
#include "cards/CardLifeSteal.h"
#include "cards/CardRotatingWeapons.h"
#include "cards/CardStatBuff.h"

namespace Kav::Metagame::Cards {

std::unique_ptr<Card> MakeCard(const CardRecord& record, CardSettings& settings)
{
    switch (record.Kind) {
    case e_CardKind::CardCritExplosion: return std::make_unique<CardCritExplosion>(record, settings);
    case e_CardKind::CardFrozenArrow: return std::make_unique<CardFrozenArrow>(record, settings);
    case e_CardKind::CardLifeSteal: return std::make_unique<CardLifeSteal>(record, settings);
    case e_CardKind::CardRotatingWeapons: return std::make_unique<CardRotatingWeapons>(record, settings);
    case e_CardKind::CardStatBuff: return std::make_unique<CardStatBuff>(record, settings);
    // A new passive kind needs its own case above, or its record ends up in MakeActiveCard.
    default: return MakeActiveCard(record, settings);
    }
}

} // namespace Kav::Metagame::Cards
