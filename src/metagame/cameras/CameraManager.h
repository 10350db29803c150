#pragma once
// The menu's cameras: the closed chapter book, the open book and the menu, one Eng::VirtualCamera
// each; the chosen one gets the top priority and the CameraBrain blends to it. Also keeps the
// vignette intensity of the menu's post-processing, which the front end draws.
//
// One per menu scene, made by BuildMenuCameras (MenuCameraBuilder.h) and initialised by the menu's
// start-up (InitializeCameraManager); published in Instance while it lives. The menu opens and
// closes the chapter book through SwitchCamera during its updates and sequences.

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "metagame/cameras/e_MenuCamera.h"

namespace Eng {
class VirtualCamera;
}

namespace Kav::Metagame {

class CameraManager final : public Eng::Behaviour {
public:
    static constexpr int CHOSEN_PRIORITY = 100;
    static constexpr int IDLE_PRIORITY = 0;
    static constexpr float DEFAULT_VIGNETTE_F = 0.5f;
    static constexpr float BOOK_OPEN_VIGNETTE_F = 0.3f;

    struct SceneReferences {
        Eng::Ref<Eng::VirtualCamera> BookClosedCamera;
        Eng::Ref<Eng::VirtualCamera> BookOpenCamera;
        Eng::Ref<Eng::VirtualCamera> MenuCamera;
    };

    explicit CameraManager(SceneReferences references);

    static inline CameraManager* Instance = nullptr;

    // Publishes Instance and shows the closed book.
    void InitializeCameraManager();
    // The previous camera drops to IDLE_PRIORITY, the new one rises to CHOSEN_PRIORITY; a value
    // outside the enumeration keeps the current camera.
    void SwitchCamera(e_MenuCamera newCamera);

    Eng::VirtualCamera* CurrentCamera() const { return m_CurrentCamera.Get(); }
    // The vignette of the menu's post-processing, which the front end draws.
    float VignetteIntensity() const { return m_VignetteIntensity; }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    SceneReferences m_References;
    Eng::Ref<Eng::VirtualCamera> m_CurrentCamera;
    float m_VignetteIntensity = DEFAULT_VIGNETTE_F;
};

} // namespace Kav::Metagame
