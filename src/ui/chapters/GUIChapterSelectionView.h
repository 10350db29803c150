#pragma once
// The chapter book screen: a ring of three chapter cards, the book page's chapter and its rewards.

#include "engine/Behaviour.h"

namespace Kav::Metagame::GUI {

class GUIChapterSelectionView : public Eng::Behaviour {
public:
    void InitializeChapterSelectionView() {}
    // Fills the cards from the book's current chapter.
    void SetupChaptersInfo() {}
    // The book's page turn; right brings in the previous chapter.
    void Swipe(bool /*right*/) {}
};

} // namespace Kav::Metagame::GUI
