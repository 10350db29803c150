#pragma once
// Makes the run's sceneries from content: BuildEnvironment makes the scene's ground collider and its
// EnvironmentManager (the run scene's builder calls it before creating the run controller); the
// manager calls BuildChapterEnvironment for each chapter's layout.

namespace Eng {
class Engine;
class Transform;
} // namespace Eng

namespace Kav::Gameplay::Progression {

class ChapterEnvironment;
class EnvironmentManager;
struct EnvironmentContent;
struct EnvironmentLayout;

// content must outlive the engine. The manager builds nothing until it is initialised.
EnvironmentManager* BuildEnvironment(Eng::Engine& engine, const EnvironmentContent& content);

// The layout's scenery under parent, not yet initialised: its spawn points, camera target, trees,
// ground pieces and waypoints as child objects, and the environment of the layout's kind.
ChapterEnvironment* BuildChapterEnvironment(Eng::Engine& engine, const EnvironmentLayout& layout,
                                            Eng::Transform& parent);

} // namespace Kav::Gameplay::Progression
