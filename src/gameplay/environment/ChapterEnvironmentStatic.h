#pragma once
// A battlefield that stands still around the tower (tower chapters). It may come in one of four
// orientations, and clears the trees that would stand inside the tower's range at the run's start.
// Initialised by the EnvironmentManager; the clearing waits, as a sequence, for the tower to exist.

#include "gameplay/environment/ChapterEnvironment.h"

#include <vector>

namespace Kav::Gameplay::Progression {

class DynamicEnvironmentObject;

class ChapterEnvironmentStatic final : public ChapterEnvironment {
public:
    // Trees closer to the tower than its range plus this are hidden.
    static constexpr float REMOVE_TREE_AREA = 1.8f;

    ChapterEnvironmentStatic(SceneReferences references, bool rotate,
                             std::vector<Eng::Ref<DynamicEnvironmentObject>> trees);

    // Turns the scenery by a random quarter turn count (0 to 3, either way) when it rotates, then
    // clears the trees as soon as the tower exists.
    void InitializeChapterEnvironment(Metagame::Progression::e_GameplayType gameplayType) override;

    const std::vector<Eng::Ref<DynamicEnvironmentObject>>& Trees() const { return m_Trees; }

private:
    Eng::Sequence RemoveTreesWhenTowerExists();

    bool m_Rotate;
    std::vector<Eng::Ref<DynamicEnvironmentObject>> m_Trees;
};

} // namespace Kav::Gameplay::Progression
