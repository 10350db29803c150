#pragma once
// The chest information popup: a chest's picture, name and what it may hold (its gold range, card
// count and its description). The store's chest items open it with their information button;
// every close button hides it. Built by the store view's builder into the menu's popup container.
// Main thread only.

#include "engine/Object.h"
#include "ui/core/GUIPopupWindow.h"

#include <string>
#include <vector>

namespace Eng {
class Button;
class Image;
class Text;
} // namespace Eng
namespace Kav::Metagame::Chests {
class ChestSettings;
}

namespace Kav::Metagame::GUI {

class GUIChestInfoPopup : public GUIPopupWindow {
public:
    struct Widgets {
        Eng::Ref<Eng::Text> Title;
        Eng::Ref<Eng::Image> Icon;
        Eng::Ref<Eng::Text> Contents;
        std::vector<Eng::Ref<Eng::Button>> CloseButtons;
    };

    GUIChestInfoPopup() = default;
    explicit GUIChestInfoPopup(Widgets widgets) : m_Widgets(std::move(widgets)) {}

    void InitializeChestInfoPopup();
    void ShowChestInfo(const Chests::ChestSettings& chest);

    // The contents' text for a chest.
    static std::string ContentsText(const Chests::ChestSettings& chest);
    const std::string& ShownContents() const { return m_Contents; }

private:
    Widgets m_Widgets;
    std::string m_Contents;
};

} // namespace Kav::Metagame::GUI
