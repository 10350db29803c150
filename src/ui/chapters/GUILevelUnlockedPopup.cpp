/*
 * Fills a popup with a chapter's name and icon and opens it; initialisation wires the closing
 * buttons and leaves the window hidden.
 */
#include "ui/chapters/GUILevelUnlockedPopup.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/core/GUICore.h"
#include "ui/core/GUIGroup.h"

namespace Kav::Metagame::GUI {

void GUILevelUnlockedPopup::InitializeLevelUnlockedPopup()
{
    if (!m_ButtonsBound) {
        m_ButtonsBound = true;
        const Eng::Delegate<> close(this, &GUILevelUnlockedPopup::OnCloseButton);
        for (const Eng::Ref<Eng::Button>& button : {m_Widgets.CloseButton, m_Widgets.Backdrop})
            if (Eng::Button* live = button.Get())
                Core::GUI::GUICore::AddOnClick(*live, close);
        // Remembered only on the first run, before an announcement can replace the picture; a
        // later run could take a chapter's icon for the default.
        if (const Eng::Image* icon = m_Widgets.Icon.Get())
            m_DefaultIcon = icon->Sprite();
    }
    if (Core::GUI::GUIGroup* group = Group()) {
        group->InitializeGroup(false);
        group->HideGroupImmediately();
    }
}

void GUILevelUnlockedPopup::ShowLevelUnlockedPopup(const std::string& levelName, const std::string& levelIcon)
{
    m_LevelName = levelName;
    if (Eng::Text* name = m_Widgets.Name.Get())
        name->SetText(levelName);
    // An empty icon restores the default, clearing whatever an earlier announcement left.
    if (Eng::Image* icon = m_Widgets.Icon.Get())
        icon->SetSprite(levelIcon.empty() ? m_DefaultIcon : levelIcon);
    ShowPopupWindow();
}

} // namespace Kav::Metagame::GUI
