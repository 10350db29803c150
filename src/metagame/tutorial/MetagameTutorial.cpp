#include "metagame/tutorial/MetagameTutorial.h"

#include "metagame/analytics/AnalyticsManager.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/state/StartUpTrace.h"
#include "ui/menu/GUIMenuManager.h"

namespace Kav::Metagame::Tutorial {

void MetagameTutorial::InitializeMetagameTutorial()
{
    StartUpTrace::Record("MetagameTutorial.InitializeMetagameTutorial");
    m_Started = true;
    if (StandInFinishesAtOnce)
        FinishMetagameTutorial();
}

void MetagameTutorial::FinishMetagameTutorial()
{
    m_Finished = true;
    if (GUI::GUIMenuManager* menu = GUI::GUIMenuManager::Instance) {
        menu->ShowQuestButton();
        menu->ShowBlessingsButton();
        menu->ActivateButtonsAfterTutorial();
    }
    if (GameData* game = PlayerCloudData::Game())
        game->SaveTutorialPhase(TUTORIAL_PHASE_AFTER_MENU);
    Kav::Analytics::AnalyticsManager::TutorialEvent(MENU_FINISHED_STEP);
}

} // namespace Kav::Metagame::Tutorial
