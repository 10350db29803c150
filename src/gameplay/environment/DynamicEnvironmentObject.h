#pragma once
// A tree or prop of a scenery that the environment may take away (a static chapter clears the
// trees inside the tower's range) or bring back. Hiding deactivates its game object, so the front
// end stops drawing it. Made by the environment's builder; called during the environment's
// sequences.

#include "engine/Behaviour.h"

namespace Kav::Gameplay::Progression {

class DynamicEnvironmentObject final : public Eng::Behaviour {
public:
    void Hide();
    void Show();
    bool IsHidden() const;
};

} // namespace Kav::Gameplay::Progression
