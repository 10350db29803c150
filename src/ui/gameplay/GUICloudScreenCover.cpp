/*
 * Sweeps a set of clouds across the screen and holds a group visible while they pass.
 * InitializeCloudScreenCover must run first, while the clouds stand where they belong: it records
 * the x each one sweeps in to, and ShowCloudScreenCover moves no cloud without that record. Each
 * cloud gets its way in and its way out at once as two delayed moves, with random timing so that
 * they don't travel as one.
 */
#include "ui/gameplay/GUICloudScreenCover.h"

#include "engine/Engine.h"
#include "engine/Services.h"
#include "engine/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "ui/core/GUIGroup.h"

namespace Kav::Gameplay::GUI {

namespace {

constexpr float MOVE_MIN_SECONDS = 0.3f;
constexpr float MOVE_MAX_SECONDS = 0.4f;
constexpr float IN_DELAY_MIN_SECONDS = 0.1f;
constexpr float IN_DELAY_MAX_SECONDS = 0.3f;
constexpr float OUT_DELAY_BASE_SECONDS = 0.7f;

} // namespace

GUICloudScreenCover::GUICloudScreenCover(Core::GUI::GUIGroup* group, std::vector<Eng::Transform*> clouds,
                                         float startX, float endX)
    : m_Group(group), m_StartingX(startX), m_EndingX(endX)
{
    for (Eng::Transform* cloud : clouds)
        m_CloudImages.emplace_back(cloud);
}

void GUICloudScreenCover::InitializeCloudScreenCover()
{
    m_CloudStartingPositions.clear();
    // A missing cloud still records a 0, so that position i keeps belonging to cloud i.
    for (const auto& cloud : m_CloudImages)
        m_CloudStartingPositions.push_back(cloud ? cloud->LocalPosition().x : 0.0f);
    if (Core::GUI::GUIGroup* group = m_Group.Get())
        group->ShowGroupImmediately(false);
}

void GUICloudScreenCover::ShowCloudScreenCover()
{
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    Platform::IRandom& random = Eng::Services::Random();
    for (std::size_t i = 0; i < m_CloudImages.size() && i < m_CloudStartingPositions.size(); ++i) {
        Eng::Transform* cloud = m_CloudImages[i].Get();
        if (!cloud)
            continue;
        // A wipe started during another one would otherwise have the old moves pull at the same x.
        tweens.KillByTarget(cloud, false);
        Eng::Vector3 position = cloud->LocalPosition();
        position.x = m_StartingX;
        cloud->SetLocalPosition(position);
        const float inDelay = random.Range(IN_DELAY_MIN_SECONDS, IN_DELAY_MAX_SECONDS);
        tweens.LocalMoveAxis(*cloud, Eng::e_Axis::X, m_CloudStartingPositions[i],
                             random.Range(MOVE_MIN_SECONDS, MOVE_MAX_SECONDS))
            .SetDelay(inDelay)
            .SetRealTime(true);
        // The longest way in ends at 0.3 + 0.4 = 0.7 s and the earliest way out starts at 0.7 +
        // 0.1 = 0.8 s, so a cloud's two moves never overlap.
        const float outDelay = OUT_DELAY_BASE_SECONDS + random.Range(IN_DELAY_MIN_SECONDS, IN_DELAY_MAX_SECONDS);
        tweens.LocalMoveAxis(*cloud, Eng::e_Axis::X, m_EndingX, random.Range(MOVE_MIN_SECONDS, MOVE_MAX_SECONDS))
            .SetDelay(outDelay)
            .SetRealTime(true);
    }
    if (Core::GUI::GUIGroup* group = m_Group.Get()) {
        group->ShowGroup(true);
        Eng::Ref<Core::GUI::GUIGroup> cover(group);
        tweens.DelayedCall(COVER_SECONDS, [cover] {
                  if (Core::GUI::GUIGroup* live = cover.Get())
                      live->ShowGroup(false);
              })
            .SetRealTime(true)
            .SetTarget(group);
    }
}

} // namespace Kav::Gameplay::GUI
