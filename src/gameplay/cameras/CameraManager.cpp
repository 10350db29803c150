/*
 * Steers a run's virtual cameras by priority and follow distance. Construction copies the scene
 * references; InitializeCameraManager must run before zooms, because it publishes the statics and
 * scales the distance interval that DistanceForRange reads. A range change then goes from
 * ZoomOutCamera through DistanceForRange into the Zoom sequence, which moves the tower, upgrade
 * and boss views together over several frames. View switches change only priorities, so they can
 * happen in the middle of a zoom.
 */
#include "gameplay/cameras/CameraManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/camera/VirtualCamera.h"
#include "gameplay/audio/AudioClips.h"
#include "gameplay/audio/AudioManager.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/state/PersistantData.h"

#include <algorithm>
#include <utility>

namespace Kav::Gameplay {

namespace {

constexpr float PORTRAIT_OFFSET_F = 0.7f;
// Summed frame steps fall short of a round duration by float rounding.
constexpr double TIME_TOLERANCE = 1e-6;

} // namespace

// The distances are copied from m_References, not from the moved-from parameter, so m_References
// has to stay declared before m_CameraDistances.
CameraManager::CameraManager(SceneReferences references)
    : m_References(std::move(references)), m_CameraDistances(m_References.CameraDistances)
{
}

float CameraManager::DistanceFactor(float screenWidth, float screenHeight)
{
    // The negated comparisons turn away NaN as well as zero and negative sizes. For 1000 x 2000
    // the result is 2.0 - 0.7 = 1.3; for a square screen 0.3 is raised to 1.0.
    if (!(screenWidth > 0.0f) || !(screenHeight > 0.0f))
        return 1.0f;
    // A window not much taller than wide (a desktop's square or landscape window) keeps a full
    // view of the tower's surroundings instead of zooming in on it.
    return std::max(screenHeight / screenWidth - PORTRAIT_OFFSET_F, WIDE_WINDOW_FACTOR_F);
}

void CameraManager::InitializeCameraManager()
{
    // The statics are set ahead of the guard, so a repeated call publishes this manager again
    // without resetting distances that a zoom has already changed.
    Instance = this;
    MainCamera = m_References.MainCamera.Get();
    if (m_Initialized)
        return;
    m_Initialized = true;

    const auto& input = GetEngine().Input();
    if (!(input.ScreenWidth() > 0.0f) || !(input.ScreenHeight() > 0.0f))
        Eng::Log::Warning("The screen has no size; the run cameras keep their distances");
    const float factor = DistanceFactor(input.ScreenWidth(), input.ScreenHeight());
    m_CameraDistances = m_References.CameraDistances * factor;

    // The views start at the near end; the first zoom (at the range's first reading) goes from here.
    for (const auto* camera : {&m_References.TowerCamera, &m_References.UpgradesCamera})
        if (Eng::VirtualCamera* live = camera->Get())
            live->SetFollowDistance(m_CameraDistances.x);
    if (Eng::VirtualCamera* boss = m_References.BossCamera.Get())
        boss->SetFollowDistance(m_CameraDistances.x * BOSS_DISTANCE_SHARE_F);
}

void CameraManager::OnDestroy()
{
    // If another manager has published itself since, its pointers must survive the destruction of
    // this one.
    if (Instance == this) {
        Instance = nullptr;
        MainCamera = nullptr;
    }
}

void CameraManager::MoveCameraVertically(bool up)
{
    if (Eng::VirtualCamera* tower = m_References.TowerCamera.Get())
        tower->SetPriority(up ? LOW_PRIORITY : RAISED_PRIORITY);
    if (Eng::VirtualCamera* upgrades = m_References.UpgradesCamera.Get())
        upgrades->SetPriority(up ? RAISED_PRIORITY : LOW_PRIORITY);
}

float CameraManager::DistanceForRange(float range) const
{
    const Eng::Vector2 ranges = m_References.TowerRange;
    const float span = ranges.y - ranges.x;
    // With ranges 8 to 20 and unscaled distances 12 to 20, range 14 gives t = 0.5 and distance 16.
    // An empty or reversed interval skips the division and takes the far end.
    const float t = span > 0.0f ? Eng::Clamp01((range - ranges.x) / span) : 1.0f;
    return m_CameraDistances.x + (m_CameraDistances.y - m_CameraDistances.x) * t;
}

void CameraManager::ZoomOutCamera()
{
    if (!Metagame::PersistantData::Instance) {
        Eng::Log::Warning("Camera zoom without the registry: the tower's range is unknown");
        return;
    }
    ZoomOutCameraTo(Metagame::PersistantData::GetTowerStats().Range.Value());
}

void CameraManager::ZoomOutCameraTo(float range)
{
    // Two zooms running at once would both write the follow distances every frame, so the old one
    // stops first.
    StopSequence(m_Zoom);
    m_Zoom = StartSequence(Zoom(DistanceForRange(range)), "CameraManager.Zoom");
}

Eng::Sequence CameraManager::Zoom(float target)
{
    const auto distanceOf = [](const Eng::Ref<Eng::VirtualCamera>& camera, float fallback) {
        const Eng::VirtualCamera* live = camera.Get();
        return live ? live->FollowDistance() : fallback;
    };
    const float bossTarget = target * BOSS_DISTANCE_SHARE_F;
    // Starting from the present distances lets a zoom that replaces an unfinished one continue
    // without a jump. A camera that is gone falls back to its target value.
    const float towerStart = distanceOf(m_References.TowerCamera, target);
    const float upgradesStart = distanceOf(m_References.UpgradesCamera, target);
    const float bossStart = distanceOf(m_References.BossCamera, bossTarget);

    double elapsed = 0.0;
    bool whooshed = false;
    while (true) {
        co_await Eng::NextFrame();
        elapsed += GetEngine().DeltaTime();
        if (!whooshed && elapsed + TIME_TOLERANCE >= ZOOM_WHOOSH_DELAY_F) {
            whooshed = true;
            Audio::AudioManager::PlaySound(Audio::AudioClips::CameraWhoosh);
        }
        // The last step uses exactly 1, so a long frame that overshoots the duration still ends on
        // the target distance.
        const bool done = elapsed + TIME_TOLERANCE >= ZOOM_SECONDS_F;
        const float t = done ? 1.0f : static_cast<float>(elapsed / ZOOM_SECONDS_F);
        // The references are resolved again after every wait, since a camera can be destroyed
        // while the sequence is suspended.
        if (Eng::VirtualCamera* tower = m_References.TowerCamera.Get())
            tower->SetFollowDistance(Eng::Lerp(towerStart, target, t));
        if (Eng::VirtualCamera* upgrades = m_References.UpgradesCamera.Get())
            upgrades->SetFollowDistance(Eng::Lerp(upgradesStart, target, t));
        if (Eng::VirtualCamera* boss = m_References.BossCamera.Get())
            boss->SetFollowDistance(Eng::Lerp(bossStart, bossTarget, t));
        if (done)
            co_return;
    }
}

void CameraManager::EnableBossCamera(const Eng::Transform* bossTransform)
{
    // The position is copied once per call; the target doesn't follow the transform afterwards.
    if (Eng::Transform* target = m_References.BossCameraTarget.Get(); target && bossTransform)
        target->SetPosition(bossTransform->Position());
    // 50 outranks the 10 that MoveCameraVertically gives, so the tower and upgrade priorities stay
    // untouched and decide again once the boss view drops to 0.
    if (Eng::VirtualCamera* boss = m_References.BossCamera.Get())
        boss->SetPriority(BOSS_PRIORITY);
}

void CameraManager::DisableBossCamera()
{
    if (Eng::VirtualCamera* boss = m_References.BossCamera.Get())
        boss->SetPriority(LOW_PRIORITY);
}

void CameraManager::RenderOnlyGUI() { m_CullingMask = m_References.GUIMask; }

} // namespace Kav::Gameplay
