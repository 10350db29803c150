/*
 * Shows one of three menu cameras by priority alone: SwitchCamera lowers the held camera, picks
 * the next, raises it and sets the matching vignette. InitializeCameraManager takes the same path,
 * so no camera is held before it or SwitchCamera runs.
 */
#include "metagame/cameras/CameraManager.h"

#include "engine/camera/VirtualCamera.h"

#include <utility>

namespace Kav::Metagame {

CameraManager::CameraManager(SceneReferences references) : m_References(std::move(references)) {}

void CameraManager::InitializeCameraManager()
{
    Instance = this;
    SwitchCamera(e_MenuCamera::BookClosed);
}

void CameraManager::SwitchCamera(e_MenuCamera newCamera)
{
    // Lowering comes first so that choosing the camera already held still ends at 100: it drops to
    // 0, then rises again.
    if (Eng::VirtualCamera* previous = m_CurrentCamera.Get())
        previous->SetPriority(IDLE_PRIORITY);
    m_VignetteIntensity = DEFAULT_VIGNETTE_F;
    switch (newCamera) {
    case e_MenuCamera::Menu:
        m_CurrentCamera = m_References.MenuCamera;
        break;
    case e_MenuCamera::BookOpen:
        m_CurrentCamera = m_References.BookOpenCamera;
        m_VignetteIntensity = BOOK_OPEN_VIGNETTE_F;
        break;
    case e_MenuCamera::BookClosed:
        m_CurrentCamera = m_References.BookClosedCamera;
        break;
    }
    if (Eng::VirtualCamera* current = m_CurrentCamera.Get())
        current->SetPriority(CHOSEN_PRIORITY);
}

void CameraManager::OnDisable() { m_VignetteIntensity = DEFAULT_VIGNETTE_F; }

void CameraManager::OnDestroy()
{
    // A manager that has since taken over Instance stays published.
    if (Instance == this)
        Instance = nullptr;
}

} // namespace Kav::Metagame
