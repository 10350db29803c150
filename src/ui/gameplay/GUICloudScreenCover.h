#pragma once
// The cloud wipe between chapters: clouds sweep in from the start x to their places, then away to
// the end x, while the cover fades in and out. All on real time, so the wipe keeps its pace at any
// game speed. Built hidden; the HUD shows it.

#include "engine/Behaviour.h"
#include "engine/Object.h"

#include <vector>

namespace Eng {
class Transform;
}

namespace Kav::Core::GUI {
class GUIGroup;
}

namespace Kav::Gameplay::GUI {

class GUICloudScreenCover : public Eng::Behaviour {
public:
    static constexpr float COVER_SECONDS = 1.2f;

    GUICloudScreenCover(Core::GUI::GUIGroup* group, std::vector<Eng::Transform*> clouds, float startX, float endX);

    // Records the clouds' places and hides the cover at once.
    void InitializeCloudScreenCover();
    void ShowCloudScreenCover();

    const std::vector<float>& CloudStartingPositions() const { return m_CloudStartingPositions; }
    Core::GUI::GUIGroup* Group() const { return m_Group.Get(); }

private:
    Eng::Ref<Core::GUI::GUIGroup> m_Group;
    std::vector<Eng::Ref<Eng::Transform>> m_CloudImages;
    float m_StartingX = 0.0f;
    float m_EndingX = 0.0f;
    std::vector<float> m_CloudStartingPositions;
};

} // namespace Kav::Gameplay::GUI
