#pragma once
// Announces a newly unlocked chapter: "Chapter Unlocked" over the chapter's icon and name, closed
// by its button or a tap on the backdrop. Built hidden by BuildChapterViews into the menu's popup
// container; the menu manager initialises it at every menu start and opens it through
// ShowLevelUnlockedPopup (the chapter progress info decides when, see GUIChapterProgressInfo).

#include "engine/Object.h"
#include "ui/core/GUIPopupWindow.h"

#include <string>

namespace Eng {
class Button;
class Image;
class Text;
} // namespace Eng

namespace Kav::Metagame::GUI {

class GUILevelUnlockedPopup : public GUIPopupWindow {
public:
    struct Widgets {
        Eng::Ref<Eng::Text> Name;
        Eng::Ref<Eng::Image> Icon;
        Eng::Ref<Eng::Button> CloseButton;
        Eng::Ref<Eng::Button> Backdrop;
    };

    GUILevelUnlockedPopup() = default;
    explicit GUILevelUnlockedPopup(Widgets widgets) : m_Widgets(std::move(widgets)) {}

    void InitializeLevelUnlockedPopup();
    // levelIcon: the chapter's sprite; empty keeps the popup's own picture.
    void ShowLevelUnlockedPopup(const std::string& levelName, const std::string& levelIcon);
    void OnCloseButton() { HidePopupWindow(); }

    // The chapter last announced (also without widgets).
    const std::string& LevelName() const { return m_LevelName; }

private:
    Widgets m_Widgets;
    std::string m_DefaultIcon;
    std::string m_LevelName;
    bool m_ButtonsBound = false;
};

} // namespace Kav::Metagame::GUI
