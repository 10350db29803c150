#pragma once
// Minimal collaborator, completed by the HUD issue: the run's screen controller without widgets. It
// keeps what the screen would show (status texts, banners, popups and their values) so that tests
// and the simulator can read it, and its buttons call back into the run controller. One per run
// scene, published in Instance while it lives; initialised by the run controller at start-up.

#include "engine/Behaviour.h"
#include "engine/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Kav::Gameplay::GUI {

class GUIGameplayManager : public Eng::Behaviour {
public:
    static inline GUIGameplayManager* Instance = nullptr;

    // What the results popup shows.
    struct GameOverPopupState {
        bool Shown = false;
        int32_t LevelReached = 0;
        int32_t CollectedCoins = 0;
        int32_t AdditionalGold = 0;
        float AdMultiplier = 0.0f;
        bool ReachedMaxLevel = false;
        int32_t RefreshesAfterAd = 0;
    };
    struct RevivePopupState {
        bool Shown = false;
        int32_t AdExperience = 0;
        int32_t GemExperience = 0;
    };

    void InitializeGUIGameplayManager();

    // Status texts.
    void UpdateGameSpeedText(float totalValue);
    void UpdateExpStatusText(float value);
    void UpdateDamageStatusText(float value);
    void UpdateGoldStatusText(float value, bool moved, float addedValue, bool showFloatingText);
    // Floating texts; the level banner appears above the field.
    void ShowFloatingTextLevel(const std::string& text);
    void ShowFloatingTextExp(Eng::Vector3 position, const std::string& text, bool worldPos);
    void ShowFloatingText(Eng::Vector3 position, const std::string& text, bool worldPos, float duration);
    void ShowFloatingTextDamageTaken(Eng::Vector3 position, const std::string& text, bool worldPos);
    void ShowFloatingTextHeal(Eng::Vector3 position, const std::string& text, bool worldPos);
    // The tower's bars.
    void UpdateHealthbar(float currentHealth, float maxHealth);
    void UpdateManabar(float currentMana, float maxMana);
    void AnimateHealtbar() { ++m_HealthbarPunches; }
    void InitializeLevelProgress(float timeToFirstLevel);

    void SetGameplayGroup(bool state) { m_GameplayGroupShown = state; }
    void SetGlobalFloatingTexts(bool state) { m_GlobalFloatingTexts = state; }
    // Returns the seconds the caller waits for the banner.
    float ShowChapterCleared();
    void HideChapterCleared() { m_ChapterClearedShown = false; }
    void ShowCloudScreenCover() { ++m_CloudCoversShown; }
    void ShowChapterIntro() { ++m_ChapterIntrosShown; }
    // Starts the full-screen fade; returns its duration.
    float AnimateTransition(bool end, float delay);

    void InitializeRevivePopup(int32_t adExperience, int32_t gemExperience);
    void ShowGameOverPopup(int32_t levelReached, int32_t collectedCoins, int32_t additionalGold, float adMultiplier,
                           bool reachedMaxLevel);
    void UpdateGameOverScreenAfterAd() { ++m_GameOverPopup.RefreshesAfterAd; }
    void ShowBossDefeatedPopup() { m_BossDefeatedPopupShown = true; }
    void HideBossDefeatedPopup() { m_BossDefeatedPopupShown = false; }

    // Buttons.
    void OnPauseButton();
    void OnPauseMenuResume();
    void OnChangeTimeButton(bool forward);
    void OnStartGameplayButton();
    void OnGameOverAdButton();

    const std::string& GameSpeedText() const { return m_GameSpeedText; }
    const std::string& ExpStatusText() const { return m_ExpStatusText; }
    const std::string& DamageStatusText() const { return m_DamageStatusText; }
    const std::string& GoldStatusText() const { return m_GoldStatusText; }
    // Every level banner and floating exp text shown, in order.
    const std::vector<std::string>& LevelTexts() const { return m_LevelTexts; }
    const std::vector<std::string>& FloatingExpTexts() const { return m_FloatingExpTexts; }
    const std::vector<std::string>& FloatingTexts() const { return m_FloatingTexts; }
    const std::vector<std::string>& FloatingDamageTakenTexts() const { return m_FloatingDamageTakenTexts; }
    const std::vector<std::string>& FloatingHealTexts() const { return m_FloatingHealTexts; }
    const std::string& HealthbarText() const { return m_HealthbarText; }
    float HealthbarValue() const { return m_HealthbarValue; }
    float ManabarValue() const { return m_ManabarValue; }
    int32_t HealthbarPunches() const { return m_HealthbarPunches; }
    float TimeToFirstLevel() const { return m_TimeToFirstLevel; }
    bool GameplayGroupShown() const { return m_GameplayGroupShown; }
    bool GlobalFloatingTexts() const { return m_GlobalFloatingTexts; }
    bool ChapterClearedShown() const { return m_ChapterClearedShown; }
    int32_t CloudCoversShown() const { return m_CloudCoversShown; }
    int32_t ChapterIntrosShown() const { return m_ChapterIntrosShown; }
    bool TransitionStarted() const { return m_TransitionStarted; }
    bool PausePopupShown() const { return m_PausePopupShown; }
    bool StartButtonShown() const { return m_StartButtonShown; }
    bool BossDefeatedPopupShown() const { return m_BossDefeatedPopupShown; }
    const RevivePopupState& RevivePopup() const { return m_RevivePopup; }
    const GameOverPopupState& GameOverPopup() const { return m_GameOverPopup; }

protected:
    void OnDestroy() override;

private:
    std::string m_GameSpeedText;
    std::string m_ExpStatusText;
    std::string m_DamageStatusText;
    std::string m_GoldStatusText;
    std::vector<std::string> m_LevelTexts;
    std::vector<std::string> m_FloatingExpTexts;
    std::vector<std::string> m_FloatingTexts;
    std::vector<std::string> m_FloatingDamageTakenTexts;
    std::vector<std::string> m_FloatingHealTexts;
    std::string m_HealthbarText;
    float m_HealthbarValue = 0.0f;
    float m_ManabarValue = 0.0f;
    int32_t m_HealthbarPunches = 0;
    float m_TimeToFirstLevel = 0.0f;
    bool m_GameplayGroupShown = true;
    bool m_GlobalFloatingTexts = false;
    bool m_ChapterClearedShown = false;
    int32_t m_CloudCoversShown = 0;
    int32_t m_ChapterIntrosShown = 0;
    bool m_TransitionStarted = false;
    bool m_PausePopupShown = false;
    bool m_StartButtonShown = false;
    bool m_BossDefeatedPopupShown = false;
    RevivePopupState m_RevivePopup;
    GameOverPopupState m_GameOverPopup;
};

} // namespace Kav::Gameplay::GUI
