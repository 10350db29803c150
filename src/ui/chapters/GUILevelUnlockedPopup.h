#pragma once
// Announces a newly unlocked chapter.

#include "ui/core/GUIPopupWindow.h"

#include <string>

namespace Kav::Metagame::GUI {

class GUILevelUnlockedPopup : public GUIPopupWindow {
public:
    void InitializeLevelUnlockedPopup() {}
    void ShowLevelUnlockedPopup(const std::string& /*levelName*/, const std::string& /*levelIcon*/) {}
};

} // namespace Kav::Metagame::GUI
