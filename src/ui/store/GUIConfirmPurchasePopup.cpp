/*
 * Holds one pending purchase and runs it once the player agrees. ShowConfirmPurchasePopup stores
 * the price and the action and fills the widgets; OnBuyButton checks the player's gems against
 * that stored price, then closes the popup and calls the action. InitializeConfirmPurchasePopup
 * connects the buttons, so it has to come before the first use.
 */
#include "ui/store/GUIConfirmPurchasePopup.h"

#include "core/systems/FormatNumber.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/state/PersistantData.h"
#include "ui/core/GUICore.h"
#include "ui/menu/GUIMenuManager.h"

namespace Kav::Metagame::GUI {

void GUIConfirmPurchasePopup::InitializeConfirmPurchasePopup()
{
    if (Eng::Button* buy = m_Widgets.BuyButton.Get())
        Core::GUI::GUICore::AddOnClick(*buy, Eng::Delegate<>(this, &GUIConfirmPurchasePopup::OnBuyButton));
    for (const Eng::Ref<Eng::Button>& close : m_Widgets.CloseButtons)
        if (Eng::Button* button = close.Get())
            Core::GUI::GUICore::AddOnClick(*button, Eng::Delegate<>(static_cast<GUIPopupWindow*>(this), &GUIPopupWindow::HidePopupWindow));
}

void GUIConfirmPurchasePopup::ShowConfirmPurchasePopup(const std::string& label, const std::string& icon,
                                                       int32_t gemPrice, std::function<void()> onBuy, float iconSize)
{
    m_Label = label;
    m_GemPrice = gemPrice;
    m_OnBuy = std::move(onBuy);
    if (Eng::Text* text = m_Widgets.Label.Get())
        text->SetText(label);
    if (Eng::Image* image = m_Widgets.Icon.Get()) {
        image->SetSprite(icon);
        // Both axes get the same length, so the icon's box stays square: with the default IconSize
        // of 200, an iconSize of 0.5 gives 100 by 100.
        if (auto* rect = image->GetGameObject().GetComponent<Eng::RectTransform>())
            rect->SetSizeDelta({m_Widgets.IconSize * iconSize, m_Widgets.IconSize * iconSize});
    }
    if (Eng::Text* price = m_Widgets.Price.Get())
        price->SetText("<sprite=3> " + Core::Systems::FormatNumber::NormalFormat(static_cast<float>(gemPrice)));
    ShowPopupWindow();
}

void GUIConfirmPurchasePopup::OnBuyButton()
{
    if (!m_OnBuy || !PersistantData::Instance)
        return;
    // This only compares; no gems are taken in this method. A refusal keeps m_OnBuy, so the player
    // can press again without the popup being reopened.
    if (!PersistantData::GetPlayerData().HasEnoughGem(static_cast<float>(m_GemPrice))) {
        ++m_Refusals;
        if (GUIMenuManager* menu = GUIMenuManager::Instance)
            menu->ShowFloatingTextNegative({0.0f, -300.0f}, NOT_ENOUGH_GEMS_TEXT);
        return;
    }
    HidePopupWindow();
    // Taken first: the purchase may open this popup again.
    std::function<void()> action = std::move(m_OnBuy);
    // A moved-from std::function has an unspecified value, so it is emptied by hand; another press
    // then stops at the first check.
    m_OnBuy = nullptr;
    if (action)
        action();
}

} // namespace Kav::Metagame::GUI
