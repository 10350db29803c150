#pragma once
// Builds the menu screen from its layout: the canvas "GUIMenu" carrying the GUIMenuManager, with
//  - "MenuViews": the tab views "StoreView" (title, message, "Keys", "SuperSpeed"), "CardsView",
//    "PlayView" (the chapter progress info's slot "ChapterInfo" and the container "PlayButtons"
//    with "PlayButton" and "PlaySuperSpeedButton", each with its "Label" and "Shine"),
//    "UpgradesView" (the upgrade panel, when its layout is given) and "EquipmentView";
//  - "ChapterSelection": the group shown while the chapter book is open;
//  - "StatusBar": its bar "Background" holding the counters "Gold", "Gems" and "SuperSpeed", each
//    an icon (the gold and super-speed ones are buttons) with its "Text";
//  - "MenuButtons/BottomBar": the tab buttons "StoreTab", "CardsTab", "PlayTab", "UpgradesTab",
//    "EquipmentTab", each with "Glow", "Icon", "Label" and the badge "Badge/Text";
//  - "FloatingTexts", the popup container "Popups" (the reward popup and the chapter views'
//    popups), the skip-tutorial button "SkipTutorialButton" (hidden), the group "LoadingBar" (the
//    backdrop "Background", the bar "Bar" with its "Fill", and "Text") and the cover
//    "ScreenTransition" on top.
//
// Called by the menu scene's builder while it builds; the screen waits for the start-up's calls.

namespace Eng {
class Engine;
}
namespace Kav::Gameplay::GUI {
struct UpgradePanelLayout;
}

namespace Kav::Metagame::GUI {

class GUIMenuManager;
struct MenuScreenLayout;

inline constexpr const char* MENU_SCREEN_OBJECT_NAME = "GUIMenu";

// The layouts are read only during the call; without the upgrade panel's the upgrades tab is empty.
GUIMenuManager* BuildMenuScreen(Eng::Engine& engine, const MenuScreenLayout& layout,
                                const Gameplay::GUI::UpgradePanelLayout* upgradePanel = nullptr);

} // namespace Kav::Metagame::GUI
