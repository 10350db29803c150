#pragma once
// The revive offer after the tower fell: a rewarded advert or gems bring the tower back with an exp
// bonus, and a time bar runs out towards the results. The run controller opens it through the HUD
// (InitializeRevivePopup) from its game-over sequence; its buttons call back into the run
// controller (Revive, ShowGameOverScreen). Its countdown and delays run on game time, which the
// tower's death has set to 1; its fades run on real time.

#include "ui/core/GUIPopupWindow.h"

#include "engine/Object.h"
#include "engine/Sequence.h"

#include <cstdint>
#include <string>

namespace Eng {
class Button;
class Slider;
class Text;
class Transform;
} // namespace Eng

namespace Kav::Gameplay::GUI {

class GUIRevivePopup : public Metagame::GUI::GUIPopupWindow {
public:
    static constexpr float COUNTDOWN_DELAY_SECONDS = 0.5f;
    static constexpr float PULSE_SCALE = 1.1f;
    static constexpr float PULSE_SECONDS = 0.5f;
    static constexpr float GAME_OVER_DELAY_SECONDS = 0.5f;
    // The warning that gems are missing: at most one a second, this far above the gem button.
    static constexpr float NOT_ENOUGH_GEMS_INTERVAL_SECONDS = 1.0f;
    static constexpr float NOT_ENOUGH_GEMS_OFFSET_Y = 50.0f;
    static constexpr float NOT_ENOUGH_GEMS_SECONDS = 1.2f;
    static constexpr const char* NOT_ENOUGH_GEMS_TEXT =
        "<size=130%><color=#FF6060>Not enough </color><size=180%><voffset=-0.15em><sprite=3>";
    static constexpr const char* PRICE_PREFIX = "<sprite=3><size=70%><voffset=0.2em>";
    static constexpr const char* REVIVE_FOR_GEMS_ITEM_ID = "ReviveForGems";

    struct References {
        Eng::Button* CloseButton = nullptr;
        Eng::Button* AdButton = nullptr;
        Eng::Button* GemButton = nullptr;
        Eng::Text* AdExpText = nullptr;
        Eng::Text* GemExpText = nullptr;
        Eng::Text* PriceText = nullptr;
        Eng::Slider* TimeBar = nullptr;
    };

    explicit GUIRevivePopup(References references);

    // Opens the offer with the exp each revive grants and starts the countdown.
    void InitializeRevivePopup(int32_t adExp, int32_t gemExp);

    void OnReviveAdButton();
    void OnReviveGemButton();
    // The button or the countdown's end: the results follow unless the offer was answered.
    void OnCloseButton();
    void OnReviveRewardedAdFailed(const std::string& reason);
    // The run was revived or its results shown by other means (the simulator answers the run
    // controller directly): the offer ends without any further call.
    void EndOffer();

    bool PopupClosed() const { return m_PopupClosed; }
    bool HasGems() const { return m_HasGems; }
    const std::string& AdExpText() const { return m_AdExpText; }
    const std::string& GemExpText() const { return m_GemExpText; }
    const std::string& PriceText() const { return m_PriceText; }

private:
    Eng::Sequence Countdown(float duration);
    Eng::Sequence ShowGameOverAfterDelay();
    void StartTimeBar(float duration);
    void StopTimeBar();

    Eng::Ref<Eng::Button> m_CloseButton;
    Eng::Ref<Eng::Button> m_AdButton;
    Eng::Ref<Eng::Button> m_GemButton;
    Eng::Ref<Eng::Text> m_AdExpTextWidget;
    Eng::Ref<Eng::Text> m_GemExpTextWidget;
    Eng::Ref<Eng::Text> m_PriceTextWidget;
    Eng::Ref<Eng::Slider> m_TimeBar;
    Eng::SequenceHandle m_Countdown;
    bool m_ButtonsWired = false;
    bool m_PopupClosed = false;
    bool m_HasGems = false;
    float m_FloatingTextTime = 0.0f;
    std::string m_AdExpText;
    std::string m_GemExpText;
    std::string m_PriceText;
};

} // namespace Kav::Gameplay::GUI
