#pragma once
// A card of the collection that becomes a skill in the run: pressing its button spends ManaCost
// from the tower's mana and performs the kind's effect (OnUseActiveCard). A skill with a Duration
// stays active that many game seconds and then cools down; one without goes straight to its
// Cooldown. A child card is used together with its parent, without a mana check of its own.
//
// Active cards are content owned by the card settings (for the whole process); the run's skill bar
// (ActiveCardsManager) gives each equipped one a button and runs its timers. Main thread only: a
// use comes from the button's press (input phase) and the timers end in the sequence phase.

#include "cards/Card.h"
#include "core/stats/AdvancedStat.h"

#include <string>
#include <vector>

namespace Kav::Gameplay::GUI {
class GUIActiveCard;
}

namespace Kav::Metagame::Cards {

class ActiveCard : public Card {
public:
    // Takes the record's mana cost, duration and cooldown; the kinds take their own fields.
    ActiveCard(const CardRecord& record, CardSettings& settings);

    Core::Stats::AdvancedStat ManaCost;
    // Levelled only by the kinds with a timed effect; the others keep the value 0.
    Core::Stats::AdvancedStat Duration;
    float Cooldown = 0.0f;

    e_CardType CardType() const override { return e_CardType::Active; }
    float GetManaCostValue() const override { return ManaCost.Value(); }
    // Performs the effect; false when there was nothing to act on.
    virtual bool OnUseActiveCard() { return false; }
    // Undoes a timed effect.
    virtual void OnDurationOver() {}

    void UseActiveCard();
    void ActivateCooldown();
    void DurationOver();
    void CooldownOver() { m_IsOnCooldown = false; }
    void AssignGUIActiveCard(Gameplay::GUI::GUIActiveCard* button) { m_AssignedGUIActiveCard = button; }
    Gameplay::GUI::GUIActiveCard* AssignedGUIActiveCard() const { return m_AssignedGUIActiveCard; }

    bool IsOnDuration() const { return m_IsOnDuration; }
    bool IsOnCooldown() const { return m_IsOnCooldown; }

    // Every run starts with no skill running or cooling down; the mana cost follows the level.
    void SetupStats() override;

protected:
    // Levels stat to Level + 1 (the next-level value, returned) and then to Level.
    float LevelWithNext(Core::Stats::AdvancedStat& stat);
    // A placeholder's value now and at the next level, formatted as a kind's description shows it.
    static DescriptionValue Described(float value, float next, bool multiply, std::string unit);
    // The configured description, before the kinds rewrite Description.
    const std::string& DescriptionTemplate() const { return m_DescriptionTemplate; }

private:
    std::string m_DescriptionTemplate;
    bool m_IsOnDuration = false;
    bool m_IsOnCooldown = false;
    Gameplay::GUI::GUIActiveCard* m_AssignedGUIActiveCard = nullptr;
};

// The equipped active cards of the collection, in collection order (children excluded: they are
// used through their parent); none without the registry.
std::vector<ActiveCard*> EquippedActiveCards();

} // namespace Kav::Metagame::Cards
