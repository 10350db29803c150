/*
 * Switches a scenery object off and on through its active flag, which IsHidden reads back, so no
 * separate state is kept.
 */
#include "gameplay/environment/DynamicEnvironmentObject.h"

#include "engine/GameObject.h"

namespace Kav::Gameplay::Progression {

void DynamicEnvironmentObject::Hide() { GetGameObject().SetActive(false); }

void DynamicEnvironmentObject::Show() { GetGameObject().SetActive(true); }

bool DynamicEnvironmentObject::IsHidden() const { return !GetGameObject().ActiveSelf(); }

} // namespace Kav::Gameplay::Progression
