#pragma once
// Announces a newly unlocked chapter.

#include "ui/core/GUIPopupWindow.h"

namespace Kav::Metagame::GUI {

class GUILevelUnlockedPopup : public GUIPopupWindow {
};

} // namespace Kav::Metagame::GUI
