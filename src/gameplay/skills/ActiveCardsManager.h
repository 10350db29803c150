#pragma once
// The run's skill bar: one button per equipped active card, in the order of the card collection,
// and the timed sequences of the cards' durations and cooldowns. It counts the uses of every card
// for the simulator's report.
//
// One per run scene, built by the run scene's builder and published in Instance by
// InitializeActiveCardsManager, which the run controller calls at start-up after the tower and the
// HUD. The tower calls CheckCardUsability on every mana change; the cards start their sequences
// here when they are used (from a button press, in the input phase, or a test). The sequences run on
// game time and end with the run's scene.

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Eng {
class Button;
}
namespace Kav::Metagame::Cards {
class ActiveCard;
}
namespace Kav::Gameplay::GUI {
class GUIActiveCard;
}

namespace Kav::Gameplay::Cards {

class ActiveCardsManager : public Eng::Behaviour {
public:
    static inline ActiveCardsManager* Instance = nullptr;

    void InitializeActiveCardsManager();
    // Asks the HUD for one button per equipped active card.
    void SetupActiveCards();
    void CheckCardUsability();
    // The press target of the first button; nullptr without buttons.
    Eng::Button* GetActiveCardButton() const;

    // button may be null (a run without a screen): the card's timers still run.
    void SetActiveCardDuration(Metagame::Cards::ActiveCard& card, GUI::GUIActiveCard* button);
    void SetActiveCardCooldown(Metagame::Cards::ActiveCard& card, GUI::GUIActiveCard* button);

    // A card's accepted use (each card of a parent-child chain counts once).
    void RecordUse(const Metagame::Cards::ActiveCard& card);

    // The buttons, in collection order.
    std::vector<GUI::GUIActiveCard*> ActiveCards() const;
    // The cards with a button, in collection order (also without a screen).
    const std::vector<Metagame::Cards::ActiveCard*>& Cards() const { return m_Cards; }
    // Accepted uses by card name.
    const std::map<std::string, int32_t>& Uses() const { return m_Uses; }

protected:
    void OnDestroy() override;

private:
    Eng::Sequence DurationSequence(Metagame::Cards::ActiveCard* card, Eng::Ref<GUI::GUIActiveCard> button);
    Eng::Sequence CooldownSequence(Metagame::Cards::ActiveCard* card, Eng::Ref<GUI::GUIActiveCard> button);

    std::vector<Eng::Ref<GUI::GUIActiveCard>> m_ActiveCards;
    std::vector<Metagame::Cards::ActiveCard*> m_Cards;
    std::map<std::string, int32_t> m_Uses;
};

} // namespace Kav::Gameplay::Cards
