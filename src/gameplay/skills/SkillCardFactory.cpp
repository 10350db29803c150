// The card settings make every active card through MakeActiveCard: here each record becomes the
// ActiveCard kind that carries out its skill in the run.

#include "cards/Card.h"
#include "gameplay/skills/ActiveCardBomb.h"
#include "gameplay/skills/ActiveCardPushBack.h"
#include "gameplay/skills/ActiveCardReflectAbsorb.h"
#include "gameplay/skills/ActiveCardTemporaryStatBuff.h"
#include "gameplay/skills/ActiveCardVolley.h"

namespace Kav::Metagame::Cards {

std::unique_ptr<Card> MakeActiveCard(const CardRecord& record, CardSettings& settings)
{
    switch (record.Kind) {
    case e_CardKind::ActiveCardBomb:
        return std::make_unique<ActiveCardBomb>(record, settings);
    case e_CardKind::ActiveCardPushBack:
        return std::make_unique<ActiveCardPushBack>(record, settings);
    case e_CardKind::ActiveCardReflectAbsorb:
        return std::make_unique<ActiveCardReflectAbsorb>(record, settings);
    case e_CardKind::ActiveCardTemporaryStatBuff:
        return std::make_unique<ActiveCardTemporaryStatBuff>(record, settings);
    case e_CardKind::ActiveCardVolley:
        return std::make_unique<ActiveCardVolley>(record, settings);
    default:
        // The loader hands only active kinds here.
        return nullptr;
    }
}

} // namespace Kav::Metagame::Cards
