/*
 * Asks the player to confirm a purchase priced in gems and runs the caller's callback on Buy.
 * InitializeGUICardSlotPurchasePopup binds the buttons, SetupPurchasePopup stores the price and
 * callback and opens the window, and a press then ends in OnBuyButton or OnCloseButton. The
 * balance is only checked here; spending the gems is left to the callback.
 */
#include "ui/cards/GUICardSlotPurchasePopup.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/state/PersistantData.h"
#include "ui/menu/GUIMenuManager.h"

namespace Kav::Metagame::GUI::Cards {

void GUICardSlotPurchasePopup::InitializeGUICardSlotPurchasePopup()
{
    // A callback left from an earlier opening is dropped on every call, but the listeners are
    // added once, since a second set would run each handler twice per press.
    m_OnConfirm = {};
    if (m_Bound)
        return;
    m_Bound = true;
    if (Eng::Button* buy = m_Widgets.BuyButton.Get())
        buy->OnClick().Add(Eng::Delegate<>(this, &GUICardSlotPurchasePopup::OnBuyButton));
    for (const Eng::Ref<Eng::Button>* button : {&m_Widgets.CloseButton, &m_Widgets.Backdrop})
        if (Eng::Button* live = button->Get())
            live->OnClick().Add(Eng::Delegate<>(this, &GUICardSlotPurchasePopup::OnCloseButton));
}

void GUICardSlotPurchasePopup::SetupPurchasePopup(const std::string& label, const std::string& icon, int32_t price,
                                                  std::function<void()> onConfirm)
{
    m_Price = price;
    m_OnConfirm = std::move(onConfirm);
    if (Eng::Text* text = m_Widgets.Label.Get())
        text->SetText(label);
    if (Eng::Image* image = m_Widgets.Icon.Get())
        image->SetSprite(icon);
    if (Eng::Text* text = m_Widgets.Price.Get())
        text->SetText(std::to_string(price));
    ShowPopupWindow();
}

void GUICardSlotPurchasePopup::OnBuyButton()
{
    if (!PopupVisible())
        return;
    // Without the registry no balance can be read, which counts as too few gems. The popup stays
    // open and keeps its callback, so Buy can be pressed again.
    if (!PersistantData::Instance || !PersistantData::GetPlayerData().HasEnoughGem(static_cast<float>(m_Price))) {
        GUIMenuManager* menu = GUIMenuManager::Instance;
        Eng::Button* buy = m_Widgets.BuyButton.Get();
        const auto* rect = buy ? buy->GetComponent<Eng::RectTransform>() : nullptr;
        if (menu && rect) {
            const Eng::Transform* root = &buy->GetTransform();
            while (root->Parent())
                root = root->Parent();
            const auto* canvas = root->GetGameObject().GetComponent<Eng::RectTransform>();
            menu->ShowFloatingTextNegative(
                canvas ? canvas->ScreenToLocal(rect->WorldCenter()).value_or(Eng::Vector2{}) : Eng::Vector2{},
                NOT_ENOUGH_GEMS_TEXT);
        }
        return;
    }
    // Moved out and cleared before the window hides and the call runs, so a callback that sets
    // this popup up again keeps its new state.
    std::function<void()> confirm = std::move(m_OnConfirm);
    m_OnConfirm = {};
    HidePopupWindow();
    if (confirm)
        confirm();
}

void GUICardSlotPurchasePopup::OnCloseButton()
{
    m_OnConfirm = {};
    HidePopupWindow();
}

} // namespace Kav::Metagame::GUI::Cards
