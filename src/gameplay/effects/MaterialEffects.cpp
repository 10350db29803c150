/*
 * Keeps a shine sweeping over the button's material by chaining tweens: each completed sweep calls
 * StartShine again, and OnDestroy breaks the chain by killing the tween by its id.
 */
#include "gameplay/effects/MaterialEffects.h"

#include "engine/Engine.h"
#include "engine/effects/MaterialProperties.h"
#include "engine/tween/TweenSystem.h"

namespace Kav::Gameplay::Effects {

void MaterialEffects::Start() { StartShine(); }

void MaterialEffects::OnDestroy() { Eng::TweenSystem::Of(GetEngine()).KillById(PLAY_BUTTON_TWEEN_ID); }

void MaterialEffects::StartShine()
{
    Eng::MaterialProperties* material = m_GUIPlayButton.Get();
    if (!material)
        return;
    // The completion callback holds a Ref instead of this, so it can tell whether the behaviour
    // still exists before starting the next sweep.
    Eng::Ref<MaterialEffects> self(this);
    Eng::TweenSystem::Of(GetEngine())
        .To([] { return SHINE_START_VALUE; },
            [material](float value) { material->SetFloat(SHINE_LOCATION_PROPERTY, value); }, SHINE_END_VALUE,
            SHINE_DURATION_SECONDS)
        .SetDelay(SHINE_DELAY_SECONDS)
        .SetId(PLAY_BUTTON_TWEEN_ID)
        .SetTarget(material)
        .OnComplete([self] {
            // A restart includes the delay, so the sweep repeats every delay + duration.
            if (auto* effects = self.Get(); effects && !effects->IsDestroying())
                effects->StartShine();
        });
}

} // namespace Kav::Gameplay::Effects
