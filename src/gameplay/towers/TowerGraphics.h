#pragma once
// One interchangeable tower body (a tower, a cart or a ship): shown for the chapters of its kind,
// it tells the tower where the launcher sits on it. Model state for the front end to draw.

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Kav::Gameplay::Towers {

class TowerGraphics final : public Eng::Behaviour {
public:
    explicit TowerGraphics(Eng::Ref<Eng::Transform> launcherTransform) : m_LauncherTransform(launcherTransform) {}

    // The world position of the launcher's seat; the body's own position without one.
    Eng::Vector3 GetLauncherPosition() const;
    void Show(bool shown);
    bool Shown() const;

private:
    Eng::Ref<Eng::Transform> m_LauncherTransform;
};

} // namespace Kav::Gameplay::Towers
