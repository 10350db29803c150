#pragma once
// The play tab's summary of the current chapter and its next reward.

#include "engine/Behaviour.h"

namespace Kav::Metagame::GUI {

class GUIChapterProgressInfo : public Eng::Behaviour {
public:
    void InitializeChapterProgressInfo() {}
    // The current chapter reward's text, icon, highlight and pulse.
    void UpdateCurrentReward() {}
};

} // namespace Kav::Metagame::GUI
