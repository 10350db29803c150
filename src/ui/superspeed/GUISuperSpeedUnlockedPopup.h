#pragma once
// Announces once that super speed is unlocked.

#include "ui/core/GUIPopupWindow.h"

namespace Kav::Metagame {

class GUISuperSpeedUnlockedPopup : public GUI::GUIPopupWindow {
public:
    void InitializeSuperSpeedUnlockedPopup() {}
};

} // namespace Kav::Metagame
