#pragma once
// The super-speed offer: start the next run at the current chapter with the skipped levels' exp and
// gold. It shows the player's charges ("2x", red without any), where the run would start and what
// it grants; "Use" spends a charge and loads the run, "Get Now" (without charges) opens the store
// at its super-speed offers instead. Opened from the Play button (which lets closing it start a
// normal run) or from the play-with-super-speed button.
//
// One per menu scene, built hidden by BuildChapterViews into the menu's popup container and
// initialised by the menu manager at every menu start; the menu manager's shortcut SuperSpeedPopup
// points at it. Its buttons act in the input phase.

#include "engine/Color.h"
#include "engine/Object.h"
#include "ui/core/GUIPopupWindow.h"

#include <string>

namespace Eng {
class Button;
class Text;
} // namespace Eng

namespace Kav::Metagame {

class GUISuperSpeedPopup : public GUI::GUIPopupWindow {
public:
    static constexpr const char* USE_TEXT = "Use";
    static constexpr const char* GET_NOW_TEXT = "Get Now";
    static constexpr const char* USE_ITEM_ID = "UseSuperSpeed";

    struct Widgets {
        Eng::Ref<Eng::Text> ChargeCount;
        Eng::Ref<Eng::Text> Info;
        Eng::Ref<Eng::Text> Gold;
        Eng::Ref<Eng::Text> Exp;
        Eng::Ref<Eng::Button> UseButton;
        Eng::Ref<Eng::Text> UseLabel;
        Eng::Ref<Eng::Button> CloseButton;
        Eng::Ref<Eng::Button> Backdrop;
        Eng::Color ChargeColor = Eng::Color::White();
        Eng::Color NoChargeColor{1.0f, 0.0f, 0.0f, 1.0f};
    };

    GUISuperSpeedPopup() = default;
    explicit GUISuperSpeedPopup(Widgets widgets) : m_Widgets(std::move(widgets)) {}

    void InitializeSuperSpeedPopup();
    // The play button's offer closes into a normal run.
    void EnablePlayButtonOnClose() { m_PlayButtonOnClose = true; }
    bool PlayButtonOnClose() const { return m_PlayButtonOnClose; }
    void ShowPopupWindow() override;
    void HidePopupWindow() override;

    void OnUseSuperSpeedButton();
    void OnCloseButton();

    // The texts as shown, formed from the offer.
    static std::string ChargeCountText(float charges);
    static std::string InfoText(int32_t startingChapterIndex);
    static std::string GoldText(float gold);
    static std::string ExpText(float exp);

private:
    Widgets m_Widgets;
    bool m_PlayButtonOnClose = false;
    bool m_ButtonsBound = false;
    // Between a show and the next hide: a second press during the fade-out must not act again.
    bool m_Open = false;
};

} // namespace Kav::Metagame
