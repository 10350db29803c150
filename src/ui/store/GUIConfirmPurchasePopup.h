#pragma once
// The confirm-purchase popup: what is bought (label and picture) and its gem price, with a buy
// button that refuses with "Not Enough Gems" (and stays open) when the gems do not suffice, and
// otherwise closes and runs the purchase. The store's items and the blessings open it. Built by
// the store view's builder into the menu's popup container; initialised by the store view at the
// menu's start. Main thread only.

#include "engine/Object.h"
#include "ui/core/GUIPopupWindow.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Eng {
class Button;
class Image;
class Text;
} // namespace Eng

namespace Kav::Metagame::GUI {

class GUIConfirmPurchasePopup : public GUIPopupWindow {
public:
    static constexpr const char* NOT_ENOUGH_GEMS_TEXT = "Not Enough Gems";

    struct Widgets {
        Eng::Ref<Eng::Text> Label;
        Eng::Ref<Eng::Image> Icon;
        Eng::Ref<Eng::Text> Price;
        Eng::Ref<Eng::Button> BuyButton;
        std::vector<Eng::Ref<Eng::Button>> CloseButtons;
        // The icon's size at scale 1 (the caller's iconSize multiplies it).
        float IconSize = 200.0f;
    };

    GUIConfirmPurchasePopup() = default;
    explicit GUIConfirmPurchasePopup(Widgets widgets) : m_Widgets(std::move(widgets)) {}

    void InitializeConfirmPurchasePopup();
    void ShowConfirmPurchasePopup(const std::string& label, const std::string& icon, int32_t gemPrice,
                                  std::function<void()> onBuy, float iconSize = 1.0f);
    void OnBuyButton();

    // Read-outs.
    const std::string& LabelText() const { return m_Label; }
    int32_t GemPrice() const { return m_GemPrice; }
    int32_t Refusals() const { return m_Refusals; }

private:
    Widgets m_Widgets;
    std::string m_Label;
    int32_t m_GemPrice = 0;
    std::function<void()> m_OnBuy;
    int32_t m_Refusals = 0;
};

} // namespace Kav::Metagame::GUI
