#pragma once
// Keeps the current chapter's scenery: builds it from the chapter's layout under its own object
// and replaces it at each chapter switch. One per run scene, made by BuildEnvironment
// (EnvironmentBuilder.h); the run controller initialises it at start-up and after each chapter
// switch, during its own Awake and sequences. Published in Instance while it lives.

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace Kav::Metagame::Progression {
class ChapterSettings;
}

namespace Kav::Gameplay::Progression {

class ChapterEnvironment;
struct EnvironmentContent;
struct EnvironmentLayout;

class EnvironmentManager final : public Eng::Behaviour {
public:
    // content must outlive the manager.
    explicit EnvironmentManager(const EnvironmentContent& content);

    static inline EnvironmentManager* Instance = nullptr;

    // Registers Instance if none is live, clears and destroys the scenery there is, builds the
    // current chapter's and initialises it with the chapter's gameplay type.
    void InitializeEnvironmentManager();
    // nullptr before the first initialisation, or when the chapter's scenery could not be built.
    ChapterEnvironment* CurrentChapterEnvironment() const { return m_CurrentChapterEnvironment.Get(); }

    // The chapter's named layout; unknown or unnamed: the first layout of the chapter's kind (with
    // a warning); nullptr when there is none.
    const EnvironmentLayout* LayoutFor(const Metagame::Progression::ChapterSettings& chapter) const;

protected:
    void OnDestroy() override;

private:
    const EnvironmentContent& m_Content;
    Eng::Ref<ChapterEnvironment> m_CurrentChapterEnvironment;
};

} // namespace Kav::Gameplay::Progression
