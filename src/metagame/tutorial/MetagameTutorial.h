#pragma once
// Minimal collaborator, completed by the tutorials issue: the menu tutorial, started by the menu's
// start-up when the saved tutorial phase is 1. It only remembers that it was started.

#include "engine/Behaviour.h"

namespace Kav::Metagame::Tutorial {

class MetagameTutorial : public Eng::Behaviour {
public:
    void InitializeMetagameTutorial();
    bool Started() const { return m_Started; }

private:
    bool m_Started = false;
};

} // namespace Kav::Metagame::Tutorial
