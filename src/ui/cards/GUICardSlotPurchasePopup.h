#pragma once
// The confirmation before a card equip slot is bought: the question, the slot's picture, the gem
// price and a Buy button; "Not Enough Gems" when the gems do not suffice. Buy runs the confirmation
// callback and closes; the close button and the backdrop only close. Built hidden into the menu's
// popup container by the card view's builder. Main thread only.

#include "engine/Object.h"
#include "ui/core/GUIPopupWindow.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Eng {
class Button;
class Image;
class Text;
} // namespace Eng

namespace Kav::Metagame::GUI::Cards {

class GUICardSlotPurchasePopup : public GUIPopupWindow {
public:
    static constexpr const char* NOT_ENOUGH_GEMS_TEXT = "Not Enough Gems";

    struct Widgets {
        Eng::Ref<Eng::Text> Label;
        Eng::Ref<Eng::Image> Icon;
        Eng::Ref<Eng::Text> Price;
        Eng::Ref<Eng::Button> BuyButton;
        Eng::Ref<Eng::Button> CloseButton;
        Eng::Ref<Eng::Button> Backdrop;
    };

    explicit GUICardSlotPurchasePopup(Widgets widgets) : m_Widgets(std::move(widgets)) {}

    void InitializeGUICardSlotPurchasePopup();
    void SetupPurchasePopup(const std::string& label, const std::string& icon, int32_t price,
                            std::function<void()> onConfirm);
    void OnBuyButton();
    void OnCloseButton();

    int32_t GetPrice() const { return m_Price; }

private:
    Widgets m_Widgets;
    int32_t m_Price = 0;
    std::function<void()> m_OnConfirm;
    bool m_Bound = false;
};

} // namespace Kav::Metagame::GUI::Cards
