/*
 * Takes a skill from the button press until it is ready again: UseActiveCard checks the
 * conditions, performs the effect and starts the duration or the cooldown, and DurationOver undoes
 * the effect and moves on to the cooldown. Two flags hold that state, and either one blocks a new
 * use. Children follow their parent along the GetChildCard chain, pay no mana and are never handed
 * to the skill manager's timers.
 */
#include "gameplay/skills/ActiveCard.h"

#include "cards/CardSettings.h"
#include "gameplay/skills/ActiveCardsManager.h"
#include "gameplay/towers/Tower.h"
#include "metagame/quests/QuestSettings.h"
#include "metagame/quests/e_QuestTrigger.h"
#include "metagame/state/PersistantData.h"
#include "ui/gameplay/skills/GUIActiveCard.h"

namespace Kav::Metagame::Cards {

using Gameplay::Cards::ActiveCardsManager;
using Gameplay::Towers::Tower;

ActiveCard::ActiveCard(const CardRecord& record, CardSettings& settings)
    : Card(record, settings), ManaCost(record.ManaCost), Duration(record.Duration), Cooldown(record.Cooldown),
      m_DescriptionTemplate(record.Description)
{
}

void ActiveCard::UseActiveCard()
{
    // 1.
    Tower* tower = Tower::Instance;
    if (!IsEquipped() || m_IsOnDuration || m_IsOnCooldown || !tower || !tower->IsAlive())
        return;
    const bool child = IsChild();
    // Mana equal to the cost is enough: with a cost of 30, 30 mana passes and 29 does not.
    if (!child && tower->CurrentMana() < ManaCost.Value())
        return;

    // 2. A refused use costs nothing and starts no timer.
    if (!OnUseActiveCard()) {
        if (Gameplay::GUI::GUIActiveCard* button = m_AssignedGUIActiveCard)
            button->ShowNoTargetInfo();
        // A child that refuses also ends the chain here, so its own child is not used, while the
        // parent has already paid and started its timer.
        return;
    }

    ActiveCardsManager* skills = ActiveCardsManager::Instance;
    if (!child) {
        // 3.
        if (Duration.Value() > 0.0f) {
            m_IsOnDuration = true;
            if (skills)
                skills->SetActiveCardDuration(*this, m_AssignedGUIActiveCard);
        } else {
            ActivateCooldown();
        }
        tower->AddMana(-ManaCost.Value());
    } else if (Duration.Value() > 0.0f) {
        // 4. Its duration ends with its parent's.
        m_IsOnDuration = true;
    }
    if (skills)
        skills->RecordUse(*this);

    // 5.
    if (auto* next = dynamic_cast<ActiveCard*>(GetChildCard()))
        next->UseActiveCard();

    // 6.
    PersistantData::GetQuestSettings().QuestTrigger(Quests::e_QuestTrigger::UseActiveCard, 1);
}

void ActiveCard::ActivateCooldown()
{
    // DurationOver calls this for children too, so they are turned away here. A Cooldown of 0
    // leaves the card ready at once.
    if (IsChild() || Cooldown <= 0.0f)
        return;
    m_IsOnCooldown = true;
    if (ActiveCardsManager* skills = ActiveCardsManager::Instance)
        skills->SetActiveCardCooldown(*this, m_AssignedGUIActiveCard);
}

void ActiveCard::DurationOver()
{
    // Active children get OnDurationOver even if they refused the use, so that override must cope
    // with an effect that was not applied. A card of another type is skipped without ending the
    // walk.
    for (Card* card = this; card; card = card->GetChildCard()) {
        auto* active = dynamic_cast<ActiveCard*>(card);
        if (!active)
            continue;
        active->m_IsOnDuration = false;
        active->OnDurationOver();
        active->ActivateCooldown();
    }
}

void ActiveCard::SetupStats()
{
    m_IsOnDuration = false;
    m_IsOnCooldown = false;
    // Duration is not levelled here; kinds with a timed effect do it in their own SetupStats.
    ManaCost.CalculateLeveledValue(Level);
}

float ActiveCard::LevelWithNext(Core::Stats::AdvancedStat& stat)
{
    // The order matters: at Level 3 the stat is computed for 4, read, then computed again for 3,
    // so it is left at the current level.
    stat.CalculateLeveledValue(Level + 1);
    const float next = stat.Value();
    stat.CalculateLeveledValue(Level);
    return next;
}

Card::DescriptionValue ActiveCard::Described(float value, float next, bool multiply, std::string unit)
{
    DescriptionValue described;
    described.Value = value;
    described.NextValue = next;
    described.Multiply = multiply;
    described.Unit = std::move(unit);
    return described;
}

std::vector<ActiveCard*> EquippedActiveCards()
{
    std::vector<ActiveCard*> cards;
    if (!PersistantData::Instance)
        return cards;
    for (Card* card : PersistantData::GetCardSettings().GetEquippedCards(e_CardType::Active))
        if (auto* active = dynamic_cast<ActiveCard*>(card); active && !active->IsChild())
            cards.push_back(active);
    return cards;
}

} // namespace Kav::Metagame::Cards
