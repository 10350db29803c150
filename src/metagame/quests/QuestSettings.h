#pragma once
// Minimal collaborator, completed by the quests issue: the one call through which game code
// reports events to quests. It advances the quests listening on the trigger (for now only the
// reach-level achievement) and records every report in order, which tests read. Owned by the
// registry (PersistantData); main thread only.

#include "metagame/quests/Quest.h"
#include "metagame/quests/e_QuestTrigger.h"

#include <cstdint>
#include <vector>

namespace Kav::Metagame::Quests {

class QuestSettings {
public:
    struct Report {
        e_QuestTrigger Trigger;
        int32_t Progress;
    };

    // The achievement whose progress tells the run whether a new level counts as reached.
    Quest ReachLevelAchievement{"ReachLevel", e_QuestTrigger::ReachLevel, 0};
    // The quest that the menu tutorial completes.
    Quest TutorialQuest{"Tutorial", e_QuestTrigger::Tutorial, 0};

    void QuestTrigger(e_QuestTrigger trigger, int32_t progress);
    void InitializeQuestManager();
    void ClearCallbacks();

    const std::vector<Report>& Reports() const { return m_Reports; }
    // The summed progress reported for a trigger.
    int32_t ReportedProgress(e_QuestTrigger trigger) const;

private:
    std::vector<Report> m_Reports;
};

} // namespace Kav::Metagame::Quests
