#include "ui/menu/GUIMenuManager.h"

#include "core/systems/FormatNumber.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/state/MetagameManager.h"
#include "metagame/state/PersistantData.h"
#include "metagame/state/StartUpTrace.h"

namespace Kav::Metagame::GUI {

using Core::Systems::FormatNumber;

void GUIMenuManager::ShowInitialLoadingBar()
{
    m_LoadingBarShown = true;
    m_LoadingBarPercentage = 0;
}

void GUIMenuManager::SetLoadingBarPercentage(int32_t loadingProgress)
{
    m_LoadingBarPercentage = loadingProgress;
    m_LoadingBarHistory.push_back(loadingProgress);
}

void GUIMenuManager::InitializeGUIMenuManager()
{
    StartUpTrace::Record("GUIMenuManager.InitializeGUIMenuManager");
    if (!Instance)
        Instance = this;
    m_Initialized = true;
}

void GUIMenuManager::ActivatePlayMenu()
{
    m_PlayMenuActive = true;
    m_LoadingBarShown = false;
}

void GUIMenuManager::SetStatusGoldText()
{
    if (PersistantData::Instance)
        m_StatusGoldText = FormatNumber::NormalFormat(PersistantData::GetPlayerData().Gold.Value);
}

void GUIMenuManager::SetStatusGemText()
{
    if (PersistantData::Instance)
        m_StatusGemText = FormatNumber::NormalFormat(PersistantData::GetPlayerData().Gems.Value);
}

void GUIMenuManager::SetStatusSuperSpeedText()
{
    if (PersistantData::Instance)
        m_StatusSuperSpeedText = FormatNumber::NormalFormat(PersistantData::GetPlayerData().SuperSpeed.Value);
}

void GUIMenuManager::UpdateStoreNewInfoGroup()
{
    if (!PersistantData::Instance)
        return;
    const PlayerData& player = PersistantData::GetPlayerData();
    m_StoreBadge = static_cast<int32_t>(player.SmallKeys.Value) + static_cast<int32_t>(player.BigKeys.Value);
}

float GUIMenuManager::AnimateTransition(bool /*end*/, float /*delay*/)
{
    m_TransitionStarted = true;
    return TRANSITION_DURATION_SECONDS;
}

void GUIMenuManager::OnPlayButton()
{
    if (MetagameManager* manager = MetagameManager::Instance)
        manager->LoadGameplayScene();
}

void GUIMenuManager::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
}

} // namespace Kav::Metagame::GUI
