/*
 * Builds the menu's camera objects under one root from the content settings, then points the
 * engine's CameraBrain at a separate main camera transform. The CameraManager is added to the root
 * last, once its three references are filled. It still has to be initialised before one camera
 * outranks the others.
 */
#include "metagame/cameras/MenuCameraBuilder.h"

#include "engine/Engine.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "metagame/cameras/CameraManager.h"
#include "metagame/cameras/MenuCameraSettings.h"

#include <string>

namespace Kav::Metagame {

namespace {

Eng::VirtualCamera* MakeCamera(Eng::Engine& engine, Eng::Transform& parent, std::string name, const MenuCameraRig& rig)
{
    Eng::GameObject* object = engine.CreateGameObject(std::move(name), &parent);
    object->GetTransform().SetPosition(rig.Position);
    object->GetTransform().SetEulerAngles(rig.Rotation);
    auto* camera = object->AddComponent<Eng::VirtualCamera>();
    // All three start level at 0; the manager's first SwitchCamera raises one to 100.
    camera->SetPriority(CameraManager::IDLE_PRIORITY);
    camera->SetFieldOfView(rig.FieldOfView);
    return camera;
}

} // namespace

CameraManager* BuildMenuCameras(Eng::Engine& engine, const MenuCameraSettings& settings)
{
    Eng::GameObject* root = engine.CreateGameObject("MenuCameraManager");
    Eng::Transform& parent = root->GetTransform();
    // Gets no VirtualCamera of its own: it is the transform handed to the brain as output below.
    Eng::Transform& mainCamera = engine.CreateGameObject("MainCamera", &parent)->GetTransform();

    CameraManager::SceneReferences references;
    references.BookClosedCamera = MakeCamera(engine, parent, "BookClosedCamera", settings.BookClosedCamera);
    references.BookOpenCamera = MakeCamera(engine, parent, "BookOpenCamera", settings.BookOpenCamera);
    references.MenuCamera = MakeCamera(engine, parent, "MenuCamera", settings.MenuCamera);

    auto& brain = engine.GetModule<Eng::CameraBrain>();
    brain.SetDefaultBlend({settings.BlendSeconds, Eng::e_CameraBlendStyle::EaseInOut});
    brain.SetOutputTransform(&mainCamera);
    return root->AddComponent<CameraManager>(references);
}

} // namespace Kav::Metagame
