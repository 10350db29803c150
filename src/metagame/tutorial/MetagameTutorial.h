#pragma once
// The menu tutorial, started by the menu's start-up when the saved tutorial phase is 1. Until the
// guided steps exist it stands in for them by finishing at once the way the guided tutorial ends:
// the menu shows its post-tutorial controls, phase 2 is saved and the last menu step is reported.
// Without it a player in phase 1 would meet a menu that hides Play.
//
// One per menu scene, built by the menu scene's builder; called from the start-up's sequence after
// the menu screen has initialised.

#include "engine/Behaviour.h"

#include <cstdint>

namespace Kav::Metagame::Tutorial {

class MetagameTutorial : public Eng::Behaviour {
public:
    static constexpr int32_t TUTORIAL_PHASE_AFTER_MENU = 2;
    static constexpr int32_t MENU_FINISHED_STEP = 11;

    // On by default; tests of the phase-1 menu switch it off to see the menu as the guided steps
    // would start from.
    static inline bool StandInFinishesAtOnce = true;

    void InitializeMetagameTutorial();
    bool Started() const { return m_Started; }
    bool Finished() const { return m_Finished; }

private:
    void FinishMetagameTutorial();

    bool m_Started = false;
    bool m_Finished = false;
};

} // namespace Kav::Metagame::Tutorial
