#pragma once
// The recurring shine on the menu's play button: from its Start on, the shine sweeps the button's
// material once every SHINE_DELAY_SECONDS + SHINE_DURATION_SECONDS of game time, as the tween with
// id PLAY_BUTTON_TWEEN_ID. The sweep stops when this behaviour or the material is destroyed.

#include "engine/Behaviour.h"
#include "engine/Object.h"

#include <string_view>

namespace Eng {
class MaterialProperties;
}

namespace Kav::Gameplay::Effects {

class MaterialEffects final : public Eng::Behaviour {
public:
    static constexpr std::string_view OVERLAY_BLEND_PROPERTY = "_OverlayBlend";
    static constexpr std::string_view OVERLAY_TEX_PROPERTY = "_OverlayTex";
    static constexpr std::string_view SHINE_LOCATION_PROPERTY = "_ShineLocation";
    static constexpr std::string_view PLAY_BUTTON_TWEEN_ID = "GUIPlayButton";
    static constexpr float SHINE_START_VALUE = -0.5f;
    static constexpr float SHINE_END_VALUE = 1.0f;
    static constexpr float SHINE_DURATION_SECONDS = 1.0f;
    static constexpr float SHINE_DELAY_SECONDS = 3.0f;

    // material: the play button's; not owned.
    explicit MaterialEffects(Eng::MaterialProperties* material) : m_GUIPlayButton(material) {}

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void StartShine();

    Eng::Ref<Eng::MaterialProperties> m_GUIPlayButton;
};

} // namespace Kav::Gameplay::Effects
