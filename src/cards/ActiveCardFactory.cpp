// The active kinds until the skill behaviour lands: a card of type Active with its mana cost and its
// description, that does nothing in a run. The skills replace MakeActiveCard with their ActiveCard
// kinds, built from the same record.

#include "cards/Card.h"

#include <map>

namespace Kav::Metagame::Cards {

namespace {

// Works on its own copy of the record, since SetupStats recalculates the stats in place and the
// caller's record must not take on one card's level.
class ActiveCardPlaceholder : public Card {
public:
    ActiveCardPlaceholder(const CardRecord& record, CardSettings& settings) : Card(record, settings), m_Record(record) {}

    e_CardType CardType() const override { return e_CardType::Active; }
    float GetManaCostValue() const override { return m_Record.ManaCost.Value(); }

    // Has to run before SetupDescription, which reads the values left here. Mana cost is
    // calculated for the current level only, as the description shows no next value for it.
    void SetupStats() override
    {
        m_Record.ManaCost.CalculateLeveledValue(Level);
        for (Core::Stats::AdvancedStat* stat : {&m_Record.BombCount, &m_Record.PercentageDamage, &m_Record.Distance,
                                                &m_Record.ReflectAbsorb, &m_Record.Amount, &m_Record.PercentageRange,
                                                &m_Record.Duration}) {
            // The next level comes first and the current one last, because each calculation
            // replaces the stat's value. At level 3 the value for 4 is stored in m_Next, then the
            // stat is set back to 3.
            stat->CalculateLeveledValue(Level + 1);
            m_Next[stat] = stat->Value();
            stat->CalculateLeveledValue(Level);
        }
    }

    void SetupDescription() override
    {
        // The stat must be passed by reference: its address is the key into m_Next, and a copy
        // would find no entry and show 0 as the next value.
        const auto value = [this](Core::Stats::AdvancedStat& stat, bool multiply, std::string unit) {
            return DescriptionValue{stat.Value(), m_Next[&stat], multiply, false, std::move(unit)};
        };
        CardRecord& r = m_Record;
        DescriptionValue first;
        DescriptionValue second;
        switch (r.Kind) {
        case e_CardKind::ActiveCardBomb:
            first = value(r.BombCount, false, "");
            second = value(r.PercentageDamage, true, "%");
            break;
        case e_CardKind::ActiveCardPushBack:
            first = value(r.Distance, false, "m");
            second = value(r.PercentageDamage, true, "%");
            break;
        case e_CardKind::ActiveCardReflectAbsorb:
            first = value(r.ReflectAbsorb, true, "%");
            second = value(r.Duration, false, "");
            break;
        case e_CardKind::ActiveCardTemporaryStatBuff: {
            const bool multiply = r.CalculationMethod == Core::Stats::Effects::e_CalculationMethod::Multiply;
            // Built by hand because the helper above fixes the fourth field to false, while here
            // it follows the calculation method.
            first = DescriptionValue{r.Amount.Value(), m_Next[&r.Amount], multiply, multiply, r.Unit};
            first.IncreaseWithoutRemoveOne = true;
            second = value(r.Duration, false, "");
            break;
        }
        default:
            first = value(r.PercentageDamage, true, "%");
            second = value(r.PercentageRange, true, "%");
            break;
        }
        // Starts from the record's text, so a repeated call does not work on a description already
        // changed. A count of 1 keeps "enemy", 3 gives "enemies".
        if (r.Kind == e_CardKind::ActiveCardBomb && r.BombCount.Value() > 1.0f)
            Description = ReplaceSign(m_Record.Description, "enemy", "enemies");
        ApplyDescriptionValues(&first, &second);
    }

private:
    CardRecord m_Record;
    // Keyed by the addresses of the stats inside m_Record, so the entries hold only for this very
    // object.
    std::map<const Core::Stats::AdvancedStat*, float> m_Next;
};

} // namespace

// Every active kind gets the same class; the record's kind matters only when the description is
// set up.
std::unique_ptr<Card> MakeActiveCard(const CardRecord& record, CardSettings& settings)
{
    return std::make_unique<ActiveCardPlaceholder>(record, settings);
}

} // namespace Kav::Metagame::Cards
