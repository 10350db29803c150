#pragma once
// The menu's rating prompt. At a menu start that is not the first after the launch, once the menu
// tutorial is behind the player and at least 12 hours after the installation, it waits until no
// popup is open and then shows the kit's rating popup, once per installation ("RateShown"). The
// review button opens the game's store page (the kit's configuration, storePageUrl) besides the
// platform's review dialog. The popup itself is the kit's (KestrovaUi::RatePopup); this decides
// when.
//
// One per menu scene, built by the menu scene's builder; the menu's start-up calls
// InitializeRatePopup at every menu start. Its sequence runs on game time.

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

#include <cstdint>
#include <string_view>

namespace KestrovaUi {
class RatePopup;
}

namespace Kav::Metagame::GUI {

class GUIRatePopup : public Eng::Behaviour {
public:
    static constexpr std::string_view RATE_POPUP_KEY = "RateShown";
    static constexpr int32_t MIN_SECONDS_AFTER_INSTALL = 43199;
    static constexpr int32_t MIN_TUTORIAL_PHASE = 3;
    static constexpr double SHOW_DELAY_SECONDS = 1.0;
    static constexpr double AFTER_POPUPS_DELAY_SECONDS = 0.3;

    // Without a popup of its own it shows the kit's (Ravelkit's rate popup).
    explicit GUIRatePopup(KestrovaUi::RatePopup* popup = nullptr);
    ~GUIRatePopup() override;

    // The popup to show instead of the kit's.
    void SetPopup(KestrovaUi::RatePopup* popup);

    void InitializeRatePopup();
    // Regardless of the conditions.
    void ForceShowRatePopup();

    bool Waiting() const { return m_Show.IsRunning(); }
    bool Shown() const { return m_Shown; }

private:
    Eng::Sequence ShowSequence();
    void ShowPopupWindow();
    void OnPopupClosed(bool reviewedBefore);

    Eng::Ref<KestrovaUi::RatePopup> m_Popup;
    Eng::SequenceHandle m_Show;
    bool m_Shown = false;
};

} // namespace Kav::Metagame::GUI
