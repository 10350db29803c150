/*
 * Combines the groups on an object and its ancestors into one effect. The walk is made anew at
 * each call, so a changed setting counts from the next call on.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/GameObject.h"

#include <cmath>

namespace Eng {

// NaN is tested first because comparisons with it are false, so a clamp cannot be relied on to
// catch it.
void CanvasGroup::SetAlpha(float alpha) { m_Alpha = std::isnan(alpha) ? 0.0f : Clamp01(alpha); }

CanvasGroup::Effect CanvasGroup::EffectAt(const GameObject& object)
{
    Effect effect;
    for (const Transform* at = &object.GetTransform(); at; at = at->Parent()) {
        for (const auto& behaviour : at->GetGameObject().Behaviours()) {
            const auto* group = dynamic_cast<const CanvasGroup*>(behaviour.get());
            if (!group || !group->Enabled() || group->IsDestroying())
                continue;
            effect.Alpha *= group->m_Alpha;
            effect.Interactable = effect.Interactable && group->m_Interactable;
            effect.BlocksRaycasts = effect.BlocksRaycasts && group->m_BlocksRaycasts;
        }
    }
    return effect;
}

} // namespace Eng
