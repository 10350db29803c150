#include "metagame/quests/QuestSettings.h"

#include "metagame/state/StartUpTrace.h"

namespace Kav::Metagame::Quests {

void QuestSettings::QuestTrigger(e_QuestTrigger trigger, int32_t progress)
{
    m_Reports.push_back({trigger, progress});
    if (ReachLevelAchievement.Trigger == trigger)
        ReachLevelAchievement.ProgressQuest(progress);
}

void QuestSettings::InitializeQuestManager() { StartUpTrace::Record("QuestSettings.InitializeQuestManager"); }

void QuestSettings::ClearCallbacks() {}

int32_t QuestSettings::ReportedProgress(e_QuestTrigger trigger) const
{
    int32_t total = 0;
    for (const Report& report : m_Reports)
        if (report.Trigger == trigger)
            total += report.Progress;
    return total;
}

} // namespace Kav::Metagame::Quests
