#pragma once
// Builds the menu's Play screen from its layout: the canvas "GUIMenu" carrying the GUIMenuManager,
// with the group "StatusBar" (its bar "Background" holding the counters "Gold", "Gems" and
// "SuperSpeed", each an icon with its "Text"), the group "PlayView" with the button "PlayButton" (and its
// "Label"), the group "LoadingBar" (the backdrop "Background", the bar "Bar" with its "Fill", and
// "Text"), and the cover "ScreenTransition" on top.
//
// Called by the menu scene's builder while it builds; the screen waits for the start-up's calls.

namespace Eng {
class Engine;
}

namespace Kav::Metagame::GUI {

class GUIMenuManager;
struct MenuScreenLayout;

inline constexpr const char* MENU_SCREEN_OBJECT_NAME = "GUIMenu";

// The layout is read only during the call.
GUIMenuManager* BuildMenuScreen(Eng::Engine& engine, const MenuScreenLayout& layout);

} // namespace Kav::Metagame::GUI
