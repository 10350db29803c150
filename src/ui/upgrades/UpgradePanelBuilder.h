#pragma once
// Builds the upgrade panel's widget tree from its layout under a canvas: the panel "UpgradesPanel"
// with its background, the tab bar "Tabs/<Category>", the pages "Pages/<Category>" (a group and a
// vertical scroll area over the list "List") whose lines "Row<k>" hold one cell per stat, named
// after the stat, with "Name", "Value" and "Button/Cost"; the menu's lock widget "Lock" with
// "Label" and "Button/Price"; the run's hint "Hint". The panel takes the layout's run or menu
// rectangle by the scene being built (scene 0 is the menu).
//
// Called by a scene's builder while it builds (or later); the panel waits for its owner's
// InitializeGUIUpgradesView once the registry has initialised the scene.

namespace Eng {
class Engine;
class Transform;
} // namespace Eng

namespace Kav::Gameplay::GUI {

class GUIUpgradesView;
struct UpgradePanelLayout;

// canvas is the transform of a canvas (or any widget) to build under; the layout is read only
// during the call.
GUIUpgradesView* BuildUpgradePanel(Eng::Engine& engine, Eng::Transform& canvas, const UpgradePanelLayout& layout);

} // namespace Kav::Gameplay::GUI
