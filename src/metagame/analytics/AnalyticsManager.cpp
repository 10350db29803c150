#include "metagame/analytics/AnalyticsManager.h"

#include "metagame/state/StartUpTrace.h"

#include <array>
#include <string_view>

namespace Kav::Analytics {

namespace {

constexpr std::array<std::string_view, 13> TUTORIAL_STEP_NAMES = {
    "0.Started",           "1.Upgrade_AttackSpeed", "2.Let_Player_Play",     "3.Time_Forward",
    "4.Game_Over",         "5.Menu_Loaded",         "6.Damage_Upgraded",     "7.Quest_Collected",
    "8.Shop_Chest_Collected", "9.Card_Info_Selected", "10.Card_Equipped",    "11.Menu_Finished",
    "12.Gameplay_Completed",
};

struct Records {
    bool Initialized = false;
    std::vector<AnalyticsManager::GameOverRecord> GameOver;
    std::vector<AnalyticsManager::ChapterOverRecord> ChapterOver;
    std::vector<AnalyticsManager::TutorialRecord> Tutorial;
    std::vector<AnalyticsManager::ResourceRecord> Resource;
};

Records& State()
{
    static Records records;
    return records;
}

} // namespace

void AnalyticsManager::InitializeAnalyticsManager()
{
    Kav::Metagame::StartUpTrace::Record("AnalyticsManager.InitializeAnalyticsManager");
    State().Initialized = true;
}

bool AnalyticsManager::IsInitialized() { return State().Initialized; }

void AnalyticsManager::TutorialEvent(int32_t placementId)
{
    const bool known = placementId >= 0 && placementId < static_cast<int32_t>(TUTORIAL_STEP_NAMES.size());
    State().Tutorial.push_back(
        {placementId, known ? std::string(TUTORIAL_STEP_NAMES[static_cast<std::size_t>(placementId)]) : std::string()});
}

void AnalyticsManager::GameOverEvent(int32_t gameplayTime, int32_t currentLevelReached, int32_t killedBosses,
                                     int32_t goldPerGame, bool superSpeed, bool revive)
{
    State().GameOver.push_back({gameplayTime, currentLevelReached, killedBosses, goldPerGame, superSpeed, revive});
}

void AnalyticsManager::ChapterOverEvent(const std::string& chapterId, e_ProgressionStatus status)
{
    State().ChapterOver.push_back({chapterId, status});
}

void AnalyticsManager::ResourceEvent(const std::string& currency, float amount, const std::string& itemType,
                                     const std::string& itemId)
{
    State().Resource.push_back(
        {amount > 0.0f ? e_ResourceFlow::Source : e_ResourceFlow::Sink, currency, amount, itemType, itemId});
}

const std::vector<AnalyticsManager::GameOverRecord>& AnalyticsManager::GameOverEvents() { return State().GameOver; }
const std::vector<AnalyticsManager::ChapterOverRecord>& AnalyticsManager::ChapterOverEvents()
{
    return State().ChapterOver;
}
const std::vector<AnalyticsManager::TutorialRecord>& AnalyticsManager::TutorialEvents() { return State().Tutorial; }
const std::vector<AnalyticsManager::ResourceRecord>& AnalyticsManager::ResourceEvents() { return State().Resource; }

void AnalyticsManager::ClearRecorded() { State() = Records{}; }

} // namespace Kav::Analytics
