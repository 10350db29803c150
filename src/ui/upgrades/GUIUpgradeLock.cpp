/*
 * Sells the next locked line of a category. The panel hands over a lock, the widget shows its
 * label and price, and each availability check sets the button and colours from the player's gold.
 * A click buys the lock and then has the panel run its setup again, which brings this widget its
 * next lock or hides it.
 */
#include "ui/upgrades/GUIUpgradeLock.h"

#include "core/systems/FormatNumber.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/state/PersistantData.h"
#include "ui/core/GUICore.h"
#include "ui/upgrades/GUIUpgradesView.h"
#include "ui/upgrades/SpriteTag.h"

#include <utility>

namespace Kav::Gameplay::GUI {

GUIUpgradeLock::GUIUpgradeLock(SceneReferences references) : m_References(std::move(references)) {}

void GUIUpgradeLock::InitializeUpgradeLock(const UpgradeLock& lock, GUIUpgradesView& view,
                                           UpgradeLock::e_LockType lockType)
{
    m_CurrentLock = lock;
    m_CurrentView = &view;
    m_LockType = lockType;
    if (Eng::Text* label = m_References.Label.Get())
        label->SetText(lock.Label);
    if (Eng::Text* price = m_References.Price.Get())
        price->SetText(SpriteTag(GOLD_SPRITE_INDEX) +
                       Core::Systems::FormatNumber::LetterFormat(static_cast<float>(lock.Price)));
    if (Eng::Button* button = m_References.UnlockButton.Get()) {
        // The widget is initialised again for later locks, so the click is bound once. The default
        // colour is also read once: by the second time the image may already carry the halved
        // colour, and 0.8 would sink to 0.4 and then 0.2.
        if (!m_ButtonBound) {
            if (auto* image = button->GetComponent<Eng::Image>())
                m_ButtonDefaultColor = image->GetColor();
            m_ButtonDisabledColor = {m_ButtonDefaultColor.r * 0.5f, m_ButtonDefaultColor.g * 0.5f,
                                     m_ButtonDefaultColor.b * 0.5f, 1.0f};
            Core::GUI::GUICore::AddOnClick(*button, Eng::Delegate<>(this, &GUIUpgradeLock::OnUnlockButton));
            m_ButtonBound = true;
        }
    }
    CheckBuyAvailability();
}

void GUIUpgradeLock::CheckBuyAvailability()
{
    if (!m_CurrentLock || !GetGameObject().ActiveSelf() || !Metagame::PersistantData::Instance)
        return;
    const bool affordable =
        Metagame::PersistantData::GetPlayerData().HasEnoughGold(static_cast<float>(m_CurrentLock->Price));
    if (Eng::Button* button = m_References.UnlockButton.Get()) {
        button->SetInteractable(affordable);
        if (auto* image = button->GetComponent<Eng::Image>())
            image->SetColor(affordable ? m_ButtonDefaultColor : m_ButtonDisabledColor);
    }
    if (Eng::Text* price = m_References.Price.Get())
        price->SetColor(affordable ? m_DefaultTextColor : m_References.UnaffordableColor);
    // This only adds. The panel's CheckUpgradeAvailability sets the counter to zero first, so a
    // check made outside it counts the lock again until the next full recount.
    if (affordable)
        ++GUIUpgradesView::AvailableUpgrades;
}

void GUIUpgradeLock::OnUnlockButton()
{
    if (!m_CurrentLock || !Metagame::PersistantData::Instance)
        return;
    m_CurrentLock->UnlockUpgrade(m_LockType);
    // The panel's setup may replace m_CurrentLock during this call, so nothing here reads the lock
    // afterwards.
    if (GUIUpgradesView* view = m_CurrentView.Get())
        view->SetupUpgradeLocks(true);
}

} // namespace Kav::Gameplay::GUI
