#pragma once
// The run's cameras: the tower view, the upgrade view (raised while the upgrade panel is open), the
// boss view and the super-speed view, each an Eng::VirtualCamera whose priority decides which one
// the CameraBrain shows. The tower and upgrade views back away as the tower's range grows.
//
// One per run scene, made by BuildRunCameras (RunCameraBuilder.h) and initialised by the run
// controller at start-up (InitializeCameraManager); published in Instance while it lives. The
// tower asks for a zoom whenever its range changes, the upgrade panel moves the view, the wave
// spawner switches the boss view, the results popup leaves only the interface drawn. Its zoom is a
// sequence on game time; the brain applies priorities in the post-LateUpdate phase of the frame.

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "platform/Physics.h"

namespace Eng {
class Transform;
class VirtualCamera;
} // namespace Eng

namespace Kav::Gameplay {

class CameraManager final : public Eng::Behaviour {
public:
    static constexpr int LOW_PRIORITY = 0;
    static constexpr int RAISED_PRIORITY = 10;
    static constexpr int BOSS_PRIORITY = 50;
    static constexpr float ZOOM_SECONDS_F = 1.0f;
    static constexpr float ZOOM_WHOOSH_DELAY_F = 0.2f;
    static constexpr float BOSS_DISTANCE_SHARE_F = 0.6f;
    // Below a square screen the portrait formula would turn negative (a landscape window): such
    // screens keep the square screen's factor.
    static constexpr float WIDE_WINDOW_FACTOR_F = 1.0f;

    // The cameras and targets are objects of the scene (children of the manager's object or the
    // main camera's); towerRange and cameraDistances are the (low, high) intervals of the content.
    struct SceneReferences {
        Eng::Ref<Eng::VirtualCamera> TowerCamera;
        Eng::Ref<Eng::VirtualCamera> UpgradesCamera;
        Eng::Ref<Eng::VirtualCamera> BossCamera;
        Eng::Ref<Eng::VirtualCamera> SuperSpeedCamera;
        Eng::Ref<Eng::Transform> BossCameraTarget;
        // Where the brain puts the view; the object the front end draws from.
        Eng::Ref<Eng::Transform> MainCamera;
        Platform::LayerMask GUIMask;
        Eng::Vector2 TowerRange{8.0f, 20.0f};
        Eng::Vector2 CameraDistances{12.0f, 20.0f};
    };

    explicit CameraManager(SceneReferences references);

    static inline CameraManager* Instance = nullptr;
    // The main camera's transform while a run camera manager lives.
    static inline Eng::Transform* MainCamera = nullptr;

    // Publishes the statics and scales both follow distances for the screen's shape (taller
    // screens look from further away). The scaling happens once per manager.
    void InitializeCameraManager();
    // up: the upgrade view; down: the tower view.
    void MoveCameraVertically(bool up);
    // Backs the views off to fit the tower's current range over ZOOM_SECONDS_F (game time),
    // replacing a zoom in progress. Called whenever the range changes.
    void ZoomOutCamera();
    // As ZoomOutCamera, for a given range.
    void ZoomOutCameraTo(float range);
    // Looks at the boss's position until DisableBossCamera.
    void EnableBossCamera(const Eng::Transform* bossTransform);
    void DisableBossCamera();
    // From now on the main camera draws only the interface layers.
    void RenderOnlyGUI();

    // The follow distance the zoom aims at for a range, on the scaled distances.
    float DistanceForRange(float range) const;
    // H / W - 0.7, at least WIDE_WINDOW_FACTOR_F (a square or landscape window sees as much as a
    // 10 x 17 portrait).
    static float DistanceFactor(float screenWidth, float screenHeight);

    Eng::Vector2 CameraDistances() const { return m_CameraDistances; }
    Platform::LayerMask CullingMask() const { return m_CullingMask; }
    Eng::VirtualCamera* TowerCamera() const { return m_References.TowerCamera.Get(); }
    Eng::VirtualCamera* UpgradesCamera() const { return m_References.UpgradesCamera.Get(); }
    Eng::VirtualCamera* BossCamera() const { return m_References.BossCamera.Get(); }
    Eng::VirtualCamera* SuperSpeedCamera() const { return m_References.SuperSpeedCamera.Get(); }

protected:
    void OnDestroy() override;

private:
    Eng::Sequence Zoom(float target);

    SceneReferences m_References;
    Eng::Vector2 m_CameraDistances;
    Platform::LayerMask m_CullingMask = Platform::LayerMask::Everything();
    Eng::SequenceHandle m_Zoom;
    bool m_Initialized = false;
};

} // namespace Kav::Gameplay
