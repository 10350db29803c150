/*
 * Swaps the scenery when a chapter starts: the old one is cleared and destroyed, the current
 * chapter is looked up in the progression settings, its layout is chosen, and the new environment
 * is built, stored and initialised in that order. A missing registry or layout is logged and
 * leaves the run without scenery instead of stopping it.
 */
#include "gameplay/environment/EnvironmentManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "gameplay/environment/ChapterEnvironment.h"
#include "gameplay/environment/EnvironmentBuilder.h"
#include "gameplay/environment/EnvironmentContent.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/state/PersistantData.h"

namespace Kav::Gameplay::Progression {

EnvironmentManager::EnvironmentManager(const EnvironmentContent& content) : m_Content(content) {}

// A second manager never takes over a live Instance, so its destruction must not unregister the
// first one.
void EnvironmentManager::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
}

const EnvironmentLayout* EnvironmentManager::LayoutFor(const Metagame::Progression::ChapterSettings& chapter) const
{
    const std::string& name = chapter.Environment.Name;
    if (const EnvironmentLayout* named = m_Content.Find(name))
        return named;
    // The fallback has to match the chapter's kind, because a moving environment carries grounds
    // and waypoints that a static layout does not have.
    const e_EnvironmentKind kind = chapter.IsMoving() ? e_EnvironmentKind::Moving : e_EnvironmentKind::Static;
    const EnvironmentLayout* fallback = m_Content.FirstOfKind(kind);
    Eng::Log::Warning("Chapter " + chapter.LevelID + ": no environment named \"" + name + "\"; " +
                      (fallback ? "\"" + fallback->Name + "\" is used" : std::string("none of its kind exists")));
    return fallback;
}

void EnvironmentManager::InitializeEnvironmentManager()
{
    if (!Instance)
        Instance = this;

    if (ChapterEnvironment* previous = m_CurrentChapterEnvironment.Get()) {
        // Clearing comes before Destroy, while the environment and its children still exist.
        previous->ClearEnvironment();
        GetEngine().Destroy(&previous->GetGameObject());
    }
    // Emptied before the early returns below, so that after a failure CurrentChapterEnvironment()
    // gives nullptr and not the old scenery.
    m_CurrentChapterEnvironment.Reset();

    if (!Metagame::PersistantData::Instance) {
        Eng::Log::Error("Environment without the registry: the chapter is unknown, no scenery is built");
        return;
    }
    const auto& chapter = Metagame::PersistantData::GetProgressionSettings().CurrentChapter();
    const EnvironmentLayout* layout = LayoutFor(chapter);
    if (!layout) {
        Eng::Log::Error("Chapter " + chapter.LevelID + " plays without scenery");
        return;
    }
    ChapterEnvironment* environment = BuildChapterEnvironment(GetEngine(), *layout, GetTransform());
    // Stored before it is initialised, so code reached from the initialisation already finds it
    // through CurrentChapterEnvironment().
    m_CurrentChapterEnvironment = environment;
    environment->InitializeChapterEnvironment(chapter.GameplayType);
}

} // namespace Kav::Gameplay::Progression
