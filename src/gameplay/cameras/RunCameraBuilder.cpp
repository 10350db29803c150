/*
 * Builds the camera objects under one root and wires them to the manager and the brain. The
 * targets are made first because the cameras need something to follow, then everything is gathered
 * in SceneReferences and handed to the manager's constructor. The manager comes back
 * uninitialised: InitializeCameraManager still has to be called to publish it and scale its
 * distances.
 */
#include "gameplay/cameras/RunCameraBuilder.h"

#include "engine/Engine.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "gameplay/cameras/CameraManager.h"
#include "gameplay/cameras/RunCameraSettings.h"

#include <string>

namespace Kav::Gameplay {

namespace {

Eng::VirtualCamera* MakeCamera(Eng::Engine& engine, Eng::Transform& parent, std::string name,
                               const RunCameraRig& rig, Eng::Transform* follow)
{
    Eng::GameObject* object = engine.CreateGameObject(std::move(name), &parent);
    object->GetTransform().SetEulerAngles(rig.Rotation);
    auto* camera = object->AddComponent<Eng::VirtualCamera>();
    camera->SetPriority(rig.Priority);
    camera->SetFollow(follow);
    camera->SetFollowOffset(rig.FollowOffset);
    camera->SetFieldOfView(rig.FieldOfView);
    return camera;
}

} // namespace

CameraManager* BuildRunCameras(Eng::Engine& engine, const RunCameraSettings& settings, Eng::Transform* followTarget)
{
    Eng::GameObject* root = engine.CreateGameObject("CameraManager");
    Eng::Transform& parent = root->GetTransform();
    // The fallback anchor is a child of the root, so it shares the root's lifetime.
    if (!followTarget)
        followTarget = &engine.CreateGameObject("CameraAnchor", &parent)->GetTransform();
    Eng::Transform& bossTarget = engine.CreateGameObject("BossCameraTarget", &parent)->GetTransform();
    Eng::Transform& mainCamera = engine.CreateGameObject("MainCamera", &parent)->GetTransform();

    CameraManager::SceneReferences references;
    references.TowerCamera = MakeCamera(engine, parent, "TowerCamera", settings.TowerCamera, followTarget);
    references.UpgradesCamera = MakeCamera(engine, parent, "UpgradesCamera", settings.UpgradesCamera, followTarget);
    // The boss view follows its own target object, which EnableBossCamera moves, so it needs no
    // reference to a boss here.
    references.BossCamera = MakeCamera(engine, parent, "BossCamera", settings.BossCamera, &bossTarget);
    references.SuperSpeedCamera =
        MakeCamera(engine, parent, "SuperSpeedCamera", settings.SuperSpeedCamera, followTarget);
    references.BossCameraTarget = &bossTarget;
    references.MainCamera = &mainCamera;
    // The cast keeps the bit pattern: a content value of -1 becomes a mask with all 32 bits set.
    references.GUIMask = Platform::LayerMask(static_cast<uint32_t>(settings.GUIMask));
    references.TowerRange = settings.TowerRange;
    references.CameraDistances = settings.CameraDistances;

    auto& brain = engine.GetModule<Eng::CameraBrain>();
    brain.SetDefaultBlend({settings.BlendSeconds, Eng::e_CameraBlendStyle::EaseInOut});
    // The brain writes to the same transform that the manager publishes as MainCamera, so readers
    // of that static see the blended view.
    brain.SetOutputTransform(&mainCamera);
    return root->AddComponent<CameraManager>(references);
}

} // namespace Kav::Gameplay
