#pragma once
// The play tab's summary of the current chapter and its next reward.

#include "engine/Behaviour.h"

namespace Kav::Metagame::GUI {

class GUIChapterProgressInfo : public Eng::Behaviour {
};

} // namespace Kav::Metagame::GUI
