#pragma once
// The chapter book screen: a ring of three chapter cards, the book page's chapter and its rewards.

#include "engine/Behaviour.h"

namespace Kav::Metagame::GUI {

class GUIChapterSelectionView : public Eng::Behaviour {
};

} // namespace Kav::Metagame::GUI
