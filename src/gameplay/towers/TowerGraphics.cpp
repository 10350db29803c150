/*
 * Tells where a body's launcher sits and switches the body's object on and off; the object's own
 * active flag is the only record of being shown.
 */
#include "gameplay/towers/TowerGraphics.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace Kav::Gameplay::Towers {

Eng::Vector3 TowerGraphics::GetLauncherPosition() const
{
    if (const Eng::Transform* launcher = m_LauncherTransform.Get())
        return launcher->Position();
    return GetTransform().Position();
}

void TowerGraphics::Show(bool shown) { GetGameObject().SetActive(shown); }

bool TowerGraphics::Shown() const { return GetGameObject().ActiveSelf(); }

} // namespace Kav::Gameplay::Towers
