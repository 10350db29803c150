#pragma once
// Builds the cards tab from its layout (content/layouts/cards_view.json): the view's widgets under
// the tab's object, its three popups hidden under the menu's popup container, and the makers of a
// card and a slot that the view calls as it fills the grid and the slot row. Called by the menu
// screen builder while the menu scene is built.

#include "ui/cards/CardViewLayout.h"

namespace Eng {
class Engine;
class GameObject;
} // namespace Eng

namespace Kav::Metagame::GUI::Cards {

class GUICardView;

GUICardView& BuildCardView(Eng::Engine& engine, Eng::GameObject& tab, Eng::GameObject& popups,
                           const CardViewLayout& layout);

} // namespace Kav::Metagame::GUI::Cards
