#pragma once
// The super-speed offer: start at the current chapter with the skipped levels' exp and gold.

#include "ui/core/GUIPopupWindow.h"

namespace Kav::Metagame {

class GUISuperSpeedPopup : public GUI::GUIPopupWindow {
public:
    void InitializeSuperSpeedPopup() {}
    // The play button's offer closes into a normal run.
    void EnablePlayButtonOnClose() {}
    void ShowPopupWindow() override { GUIPopupWindow::ShowPopupWindow(); }
};

} // namespace Kav::Metagame
