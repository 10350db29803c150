#include "ui/gameplay/GUIGameplayManager.h"

#include "core/systems/FormatNumber.h"
#include "core/systems/Rounding.h"
#include "gameplay/run/GameplayManager.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/state/PersistantData.h"

namespace Kav::Gameplay::GUI {

using Core::Systems::FormatNumber;

namespace {

// The banner's wait and the screen fade's length, as the widgets will animate them.
constexpr float CHAPTER_CLEARED_DURATION_SECONDS = 1.5f;
constexpr float TRANSITION_DURATION_SECONDS = 0.3f;

} // namespace

void GUIGameplayManager::InitializeGUIGameplayManager()
{
    Instance = this;
    m_StartButtonShown = Metagame::PersistantData::GetProgressionSettings().SuperSpeedSettings.UseSuperSpeed();
    UpdateGoldStatusText(0.0f, false, 0.0f, false);
    ShowChapterIntro();
}

void GUIGameplayManager::UpdateGameSpeedText(float totalValue)
{
    m_GameSpeedText = (totalValue > 2.0f ? "<color=yellow><size=120%>" : "") + FormatNumber::Format("0.##", totalValue) + "x";
}

void GUIGameplayManager::UpdateExpStatusText(float value) { m_ExpStatusText = FormatNumber::LetterFormat(value); }

void GUIGameplayManager::UpdateDamageStatusText(float value) { m_DamageStatusText = FormatNumber::LetterFormat(value); }

void GUIGameplayManager::UpdateGoldStatusText(float value, bool /*moved*/, float /*addedValue*/,
                                              bool /*showFloatingText*/)
{
    m_GoldStatusText = FormatNumber::LetterFormat(value);
}

void GUIGameplayManager::ShowFloatingTextLevel(const std::string& text) { m_LevelTexts.push_back(text); }

void GUIGameplayManager::ShowFloatingTextExp(Eng::Vector3 /*position*/, const std::string& text, bool /*worldPos*/)
{
    m_FloatingExpTexts.push_back(text + " <sprite=0>");
}

void GUIGameplayManager::ShowFloatingText(Eng::Vector3 /*position*/, const std::string& text, bool /*worldPos*/,
                                          float /*duration*/)
{
    m_FloatingTexts.push_back(text);
}

void GUIGameplayManager::ShowFloatingTextDamageTaken(Eng::Vector3 /*position*/, const std::string& text,
                                                     bool /*worldPos*/)
{
    m_FloatingDamageTakenTexts.push_back(text);
}

void GUIGameplayManager::ShowFloatingTextHeal(Eng::Vector3 /*position*/, const std::string& text, bool /*worldPos*/)
{
    m_FloatingHealTexts.push_back("+" + text);
}

void GUIGameplayManager::UpdateHealthbar(float currentHealth, float maxHealth)
{
    m_HealthbarText = FormatNumber::NormalFormat(static_cast<float>(Core::Systems::RoundHalfEven(currentHealth))) +
                      "/" + FormatNumber::NormalFormat(maxHealth);
    m_HealthbarValue = maxHealth > 0.0f ? currentHealth / maxHealth : 0.0f;
}

void GUIGameplayManager::UpdateManabar(float currentMana, float maxMana)
{
    m_ManabarValue = maxMana > 0.0f ? currentMana / maxMana : 0.0f;
}

void GUIGameplayManager::InitializeLevelProgress(float timeToFirstLevel) { m_TimeToFirstLevel = timeToFirstLevel; }

float GUIGameplayManager::ShowChapterCleared()
{
    m_ChapterClearedShown = true;
    return CHAPTER_CLEARED_DURATION_SECONDS;
}

float GUIGameplayManager::AnimateTransition(bool /*end*/, float /*delay*/)
{
    m_TransitionStarted = true;
    return TRANSITION_DURATION_SECONDS;
}

void GUIGameplayManager::InitializeRevivePopup(int32_t adExperience, int32_t gemExperience)
{
    m_RevivePopup = {true, adExperience, gemExperience};
}

void GUIGameplayManager::ShowGameOverPopup(int32_t levelReached, int32_t collectedCoins, int32_t additionalGold,
                                           float adMultiplier, bool reachedMaxLevel)
{
    m_RevivePopup.Shown = false;
    m_GameOverPopup = {true, levelReached, collectedCoins, additionalGold, adMultiplier, reachedMaxLevel, 0};
}

void GUIGameplayManager::OnPauseButton()
{
    if (GameplayManager* run = GameplayManager::Instance)
        run->OnPauseMenu(true);
    m_PausePopupShown = true;
}

void GUIGameplayManager::OnPauseMenuResume()
{
    m_PausePopupShown = false;
    if (GameplayManager* run = GameplayManager::Instance)
        run->OnPauseMenu(false);
}

void GUIGameplayManager::OnChangeTimeButton(bool forward)
{
    if (GameplayManager* run = GameplayManager::Instance)
        run->ChangeGameSpeed(forward);
}

void GUIGameplayManager::OnStartGameplayButton()
{
    m_StartButtonShown = false;
    if (GameplayManager* run = GameplayManager::Instance)
        run->ProceedToGameplay();
}

void GUIGameplayManager::OnGameOverAdButton()
{
    if (GameplayManager* run = GameplayManager::Instance)
        run->ShowGameplayOverCollectAd();
}

void GUIGameplayManager::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
}

} // namespace Kav::Gameplay::GUI
