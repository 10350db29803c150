#include "gameplay/skills/ActiveCardsManager.h"

#include "engine/Engine.h"
#include "gameplay/skills/ActiveCard.h"
#include "ui/gameplay/GUIGameplayManager.h"
#include "ui/gameplay/skills/GUIActiveCard.h"

namespace Kav::Gameplay::Cards {

using Metagame::Cards::ActiveCard;
using GUI::GUIActiveCard;

void ActiveCardsManager::InitializeActiveCardsManager()
{
    Instance = this;
    SetupActiveCards();
}

void ActiveCardsManager::SetupActiveCards()
{
    m_ActiveCards.clear();
    m_Cards.clear();
    for (ActiveCard* card : Metagame::Cards::EquippedActiveCards()) {
        GUIActiveCard* button = nullptr;
        if (GUI::GUIGameplayManager* hud = GUI::GUIGameplayManager::Instance)
            button = hud->SetupGUIActiveCard(*card);
        if (!button)
            card->AssignGUIActiveCard(nullptr);
        m_Cards.push_back(card);
        m_ActiveCards.emplace_back(button);
    }
}

void ActiveCardsManager::CheckCardUsability()
{
    for (const Eng::Ref<GUIActiveCard>& reference : m_ActiveCards)
        if (GUIActiveCard* button = reference.Get())
            button->CheckUsability();
}

Eng::Button* ActiveCardsManager::GetActiveCardButton() const
{
    for (const Eng::Ref<GUIActiveCard>& reference : m_ActiveCards)
        if (const GUIActiveCard* button = reference.Get())
            return button->GetButton();
    return nullptr;
}

std::vector<GUIActiveCard*> ActiveCardsManager::ActiveCards() const
{
    std::vector<GUIActiveCard*> buttons;
    for (const Eng::Ref<GUIActiveCard>& reference : m_ActiveCards)
        if (GUIActiveCard* button = reference.Get())
            buttons.push_back(button);
    return buttons;
}

void ActiveCardsManager::RecordUse(const ActiveCard& card) { ++m_Uses[card.Name]; }

void ActiveCardsManager::SetActiveCardDuration(ActiveCard& card, GUIActiveCard* button)
{
    StartSequence(DurationSequence(&card, Eng::Ref<GUIActiveCard>(button)), "ActiveCardsManager.Duration");
}

void ActiveCardsManager::SetActiveCardCooldown(ActiveCard& card, GUIActiveCard* button)
{
    StartSequence(CooldownSequence(&card, Eng::Ref<GUIActiveCard>(button)), "ActiveCardsManager.Cooldown");
}

Eng::Sequence ActiveCardsManager::DurationSequence(ActiveCard* card, Eng::Ref<GUIActiveCard> button)
{
    if (GUIActiveCard* live = button.Get()) {
        live->SetCooldownState(true);
        live->ShowActiveFrame(true);
    }
    const float duration = card->Duration.Value();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        co_await Eng::NextFrame();
        elapsed += GetEngine().DeltaTime();
        if (GUIActiveCard* live = button.Get())
            live->SetCooldownProgress(1.0f, 0.0f, elapsed / duration);
    }
    if (GUIActiveCard* live = button.Get()) {
        live->ShowActiveFrame(false);
        live->SetCooldownProgress(1.0f, 1.0f, 1.0f);
        live->SetCooldownState(false);
        live->CheckUsability();
    }
    card->DurationOver();
}

Eng::Sequence ActiveCardsManager::CooldownSequence(ActiveCard* card, Eng::Ref<GUIActiveCard> button)
{
    if (GUIActiveCard* live = button.Get()) {
        live->HasNoMana();
        live->SetCooldownState(true);
    }
    const float cooldown = card->Cooldown;
    float elapsed = 0.0f;
    while (elapsed < cooldown) {
        co_await Eng::NextFrame();
        elapsed += GetEngine().DeltaTime();
        if (GUIActiveCard* live = button.Get())
            live->SetCooldownProgress(0.0f, 1.0f, elapsed / cooldown);
    }
    if (GUIActiveCard* live = button.Get()) {
        live->SetCooldownProgress(1.0f, 1.0f, 1.0f);
        live->SetCooldownState(false);
        live->CheckUsability();
    }
    card->CooldownOver();
}

void ActiveCardsManager::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
}

} // namespace Kav::Gameplay::Cards
