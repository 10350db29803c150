#pragma once
// The super-speed offer: start at the current chapter with the skipped levels' exp and gold.

#include "ui/core/GUIPopupWindow.h"

namespace Kav::Metagame {

class GUISuperSpeedPopup : public GUI::GUIPopupWindow {
};

} // namespace Kav::Metagame
