#include "ui/menu/GUIMenuManager.h"

#include "core/systems/FormatNumber.h"
#include "engine/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/state/MetagameManager.h"
#include "metagame/state/PersistantData.h"
#include "metagame/state/StartUpTrace.h"
#include "ui/core/GUICore.h"
#include "ui/core/GUIGroup.h"
#include "ui/core/GUIScreenTransition.h"

#include <algorithm>

namespace Kav::Metagame::GUI {

using Core::GUI::GUICore;
using Core::GUI::GUIGroup;
using Core::Systems::FormatNumber;

GUIMenuManager::GUIMenuManager(Widgets widgets) : m_Widgets(std::move(widgets)) {}

GUIMenuManager::~GUIMenuManager() = default;

void GUIMenuManager::Awake()
{
    // The loading bar shows only when the start-up asks for it (the first menu of the process).
    if (GUIGroup* loading = m_Widgets.LoadingBarGroup.Get()) {
        loading->InitializeGroup(false);
        loading->HideGroupImmediately();
    }
}

void GUIMenuManager::HideMenuElementsWhenLoading()
{
    for (const Eng::Ref<GUIGroup>& group : {m_Widgets.StatusBarGroup, m_Widgets.PlayViewGroup})
        if (GUIGroup* shown = group.Get()) {
            shown->InitializeGroup(false);
            shown->HideGroupImmediately();
        }
}

void GUIMenuManager::AnimateLoadingBar(float fraction)
{
    m_LoadingBarTarget = std::clamp(fraction, 0.0f, 1.0f);
    m_LoadingBarAnimation.Kill();
    Eng::Slider* slider = m_Widgets.LoadingBarSlider.Get();
    if (!slider)
        return;
    const Eng::Ref<Eng::Slider> bar(slider);
    m_LoadingBarAnimation = Eng::TweenSystem::Of(GetEngine())
                                .To([bar] { return bar ? bar->NormalizedValue() : 0.0f; },
                                    [bar](float value) {
                                        if (Eng::Slider* live = bar.Get())
                                            live->SetNormalizedValue(value);
                                    },
                                    m_LoadingBarTarget, LOADING_BAR_ANIMATION_SECONDS)
                                .SetTarget(slider);
}

void GUIMenuManager::ShowInitialLoadingBar()
{
    m_LoadingBarShown = true;
    m_LoadingBarPercentage = 0;
    HideMenuElementsWhenLoading();
    if (GUIGroup* loading = m_Widgets.LoadingBarGroup.Get())
        loading->ShowGroupImmediately(true);
    AnimateLoadingBar(0.0f);
}

void GUIMenuManager::SetLoadingBarPercentage(int32_t loadingProgress)
{
    m_LoadingBarPercentage = loadingProgress;
    m_LoadingBarHistory.push_back(loadingProgress);
    AnimateLoadingBar(static_cast<float>(loadingProgress) / 100.0f);
}

void GUIMenuManager::InitializeGUIMenuManager()
{
    StartUpTrace::Record("GUIMenuManager.InitializeGUIMenuManager");
    HideMenuElementsWhenLoading();
    if (Core::GUI::GUIScreenTransition* transition = m_Widgets.ScreenTransition.Get())
        transition->FadeOut();
    if (!Instance)
        Instance = this;
    if (Eng::Button* play = m_Widgets.PlayButton.Get(); play && !m_PlayButtonBound) {
        GUICore::AddOnClick(*play, Eng::Delegate<>(this, &GUIMenuManager::OnPlayButton));
        m_PlayButtonBound = true;
    }
    if (Eng::GameObject* superSpeed = m_Widgets.StatusSuperSpeed.Get())
        superSpeed->SetActive(PersistantData::Instance &&
                              PersistantData::GetProgressionSettings().SuperSpeedSettings.IsUnlocked());
    // The counters' listeners refresh the figures from the registry's second half on; until then
    // the bar shows the balances as loaded.
    SetStatusGoldText();
    SetStatusGemText();
    SetStatusSuperSpeedText();
    UpdateStoreNewInfoGroup();
    m_Initialized = true;
}

void GUIMenuManager::ActivatePlayMenu()
{
    m_PlayMenuActive = true;
    m_LoadingBarShown = false;
    StartSequence(ActivatePlayMenuSequence(), "GUIMenuManager.ActivatePlayMenu");
}

Eng::Sequence GUIMenuManager::ActivatePlayMenuSequence()
{
    co_await Eng::Wait(ACTIVATION_DELAY_SECONDS);
    if (GUIGroup* loading = m_Widgets.LoadingBarGroup.Get())
        loading->ShowGroup(false);
    GUICore::PlayButtonSound = true;

    co_await Eng::Wait(MENU_FADE_IN_DELAY_SECONDS);
    if (GUIGroup* play = m_Widgets.PlayViewGroup.Get())
        play->ShowGroup(true);
    const GameData* game = PlayerCloudData::Game();
    GUIGroup* status = m_Widgets.StatusBarGroup.Get();
    if (status && game && game->TutorialPhase >= STATUS_BAR_TUTORIAL_PHASE)
        status->ShowGroup(true);
}

void GUIMenuManager::WriteText(const Eng::Ref<Eng::Text>& text, const std::string& value)
{
    if (Eng::Text* label = text.Get())
        label->SetText(value);
}

void GUIMenuManager::SetStatusGoldText()
{
    if (!PersistantData::Instance)
        return;
    m_StatusGoldText = FormatNumber::NormalFormat(PersistantData::GetPlayerData().Gold.Value);
    WriteText(m_Widgets.StatusGoldText, m_StatusGoldText);
}

void GUIMenuManager::SetStatusGemText()
{
    if (!PersistantData::Instance)
        return;
    m_StatusGemText = FormatNumber::NormalFormat(PersistantData::GetPlayerData().Gems.Value);
    WriteText(m_Widgets.StatusGemText, m_StatusGemText);
}

void GUIMenuManager::SetStatusSuperSpeedText()
{
    if (!PersistantData::Instance)
        return;
    m_StatusSuperSpeedText = FormatNumber::NormalFormat(PersistantData::GetPlayerData().SuperSpeed.Value);
    WriteText(m_Widgets.StatusSuperSpeedText, m_StatusSuperSpeedText);
}

void GUIMenuManager::UpdateStoreNewInfoGroup()
{
    if (!PersistantData::Instance)
        return;
    const PlayerData& player = PersistantData::GetPlayerData();
    m_StoreBadge = static_cast<int32_t>(player.SmallKeys.Value) + static_cast<int32_t>(player.BigKeys.Value);
}

float GUIMenuManager::AnimateTransition(bool end, float delay)
{
    m_TransitionStarted = true;
    if (Core::GUI::GUIScreenTransition* transition = m_Widgets.ScreenTransition.Get())
        return transition->AnimateTransition(end, delay);
    return TRANSITION_DURATION_SECONDS;
}

void GUIMenuManager::OnPlayButton()
{
    if (MetagameManager* manager = MetagameManager::Instance)
        manager->LoadGameplayScene();
}

void GUIMenuManager::CheckCardPanelButtonInfoNumber() {}
void GUIMenuManager::UpdatePlayNewInfoGroup() {}
void GUIMenuManager::UpdateUpgradesNewInfoGroup() {}
void GUIMenuManager::ShowChapterSelectionView() {}
void GUIMenuManager::CloseChapterSelectionView() {}
void GUIMenuManager::UpdateCurrentChapterReward() {}
void GUIMenuManager::UpdateLevelProgressInfo(bool /*updateAll*/) {}
void GUIMenuManager::ShowLevelUnlockedPopup(const std::string& /*levelName*/, const std::string& /*levelIcon*/) {}
void GUIMenuManager::TransferPopup(GUIPopupWindow& /*popup*/) {}
void GUIMenuManager::ShowFloatingTextNegative(Eng::Vector2 /*position*/, const std::string& /*text*/) {}
void GUIMenuManager::ShowStoreSection(e_StoreSection /*section*/) {}
void GUIMenuManager::OnSuperSuperPlayButton() {}

std::string GUIMenuManager::GetTextByRarity(int32_t rarity)
{
    switch (rarity) {
    case 1: return "UNCOMMON";
    case 2: return "RARE";
    case 3: return "EPIC";
    case 4: return "LEGENDARY";
    default: return "COMMON";
    }
}

void GUIMenuManager::OnDestroy()
{
    m_LoadingBarAnimation.Kill();
    if (Instance == this) {
        Instance = nullptr;
        RewardPopup = nullptr;
        ChapterSelectionView = nullptr;
        SuperSpeedPopup = nullptr;
    }
}

} // namespace Kav::Metagame::GUI
