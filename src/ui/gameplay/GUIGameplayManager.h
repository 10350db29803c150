#pragma once
// The run's screen controller. It keeps what the screen shows (status texts, banners, popups and
// their values) as read-outs for tests and the simulator, and drives the widgets BuildGameplayHud
// gives it: bars, status texts, the enemy-strength bar, the level strip, pooled floating texts and
// enemy health bars, banners, the cloud wipe, the white flash, the pause menu and the buttons, which
// call back into the run controller. Without widgets (a bare component) it keeps the read-outs only.
// One per run scene, published in Instance while it lives; initialised by the run controller at
// start-up. The run controller, the tower, the enemies and the waves call it from any phase.

#include "engine/Behaviour.h"
#include "engine/Delegate.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Eng {
class Button;
class GameObject;
class RectTransform;
class Slider;
class Text;
class Transform;
} // namespace Eng

namespace Kav::Core::GUI {
class GUIFloatingText;
class GUIGroup;
class GUIHealthBar;
class GUIScreenTransition;
} // namespace Kav::Core::GUI

namespace Kav::Core::Systems {
template <class T>
class ObjectPool;
}
namespace Kav::Metagame::Cards {
class ActiveCard;
}
namespace Kav::Metagame::GUI {
class GUIQuestCompletedPopup;
}

namespace Kav::Gameplay::GUI {

class GUIActiveCard;
class GUIBossDefeatedPopup;
class GUIChapterProgressBar;
class GUICloudScreenCover;
class GUIPerkActivated;
class GUIGameOverPopup;
class GUIPauseMenuPopup;
class GUIRevivePopup;
class GUIScreenBlink;
class GUIUpgradesView;

class GUIGameplayManager : public Eng::Behaviour {
public:
    static constexpr int32_t FLOATING_TEXT_POOL_SIZE = 10;
    static constexpr int32_t BANNER_TEXT_POOL_SIZE = 2;
    static constexpr int32_t ENEMY_HEALTH_BAR_POOL_SIZE = 5;
    static constexpr float SKIP_TUTORIAL_DELAY_SECONDS = 4.0f;
    static constexpr float GOLD_TEXT_DELAY_SECONDS = 0.5f;
    static constexpr float PUNCH_FACTOR = 1.6f;

    static inline GUIGameplayManager* Instance = nullptr;
    // Class-wide while the HUD lives (set at initialisation); null without widgets.
    static inline GUIScreenBlink* ScreenBlink = nullptr;
    static inline GUIChapterProgressBar* LevelProgress = nullptr;
    static inline Core::GUI::GUIScreenTransition* ScreenTransition = nullptr;
    static inline GUIPauseMenuPopup* PauseMenuPopup = nullptr;
    // The popups behind the RevivePopup() and GameOverPopup() read-outs.
    static inline GUIRevivePopup* RevivePopupWindow = nullptr;
    static inline GUIGameOverPopup* GameOverPopupWindow = nullptr;
    static inline GUIBossDefeatedPopup* BossDefeatedPopup = nullptr;
    static inline GUIPerkActivated* PerkActivatedPopup = nullptr;

    // Makes one skill button (not yet initialised) for the card as the index-th of the skill bar.
    using SkillButtonFactory =
        std::function<GUIActiveCard*(Metagame::Cards::ActiveCard& card, Eng::Transform& bar, int32_t index)>;

    // What the HUD drives; any of them may be missing.
    struct Widgets {
        Eng::Ref<Eng::Transform> Root;
        Eng::Ref<Core::GUI::GUIGroup> GameplayGroup;
        Eng::Ref<Core::GUI::GUIGroup> LevelProgressGroup;
        Eng::Ref<Core::GUI::GUIGroup> UpgradesGroup;
        Eng::Ref<Core::GUI::GUIGroup> ChapterClearedGroup;
        Eng::Ref<Eng::Button> GameSpeedForwardButton;
        Eng::Ref<Eng::Button> GameSpeedBackwardButton;
        Eng::Ref<Eng::Button> PauseButton;
        Eng::Ref<Eng::Button> StartGameplayButton;
        Eng::Ref<Eng::Button> SkipTutorialButton;
        Eng::Ref<Eng::Slider> Healthbar;
        Eng::Ref<Eng::Slider> Manabar;
        Eng::Ref<GUIChapterProgressBar> LevelProgress;
        Eng::Ref<Eng::Text> HealthbarText;
        Eng::Ref<Eng::Text> DamageStatusText;
        Eng::Ref<Eng::Text> ExpStatusText;
        Eng::Ref<Eng::Text> GoldStatusText;
        Eng::Ref<Eng::Text> EnemyDamageText;
        Eng::Ref<Eng::Text> EnemyHealthText;
        Eng::Ref<Eng::Text> GameSpeedText;
        Eng::Ref<Eng::Text> ChapterClearedText;
        Eng::Ref<Eng::Text> ChapterNameText;
        Eng::Ref<Eng::Transform> ChapterBanner;
        Eng::Ref<Eng::RectTransform> LevelStatusBarTransform;
        Eng::Ref<Eng::RectTransform> FloatingTextsTransform;
        // Level banners stand here, above the tower's bars; the other floating texts pass under them.
        Eng::Ref<Eng::RectTransform> BannersTransform;
        Eng::Ref<Eng::RectTransform> EnemyHealthBarsTransform;
        Eng::Ref<Eng::GameObject> GameSpeed;
        Eng::Ref<Core::GUI::GUIFloatingText> FloatingTextTemplate;
        Eng::Ref<Core::GUI::GUIHealthBar> EnemyHealthBarTemplate;
        Eng::Ref<GUIScreenBlink> ScreenBlink;
        Eng::Ref<Core::GUI::GUIScreenTransition> ScreenTransition;
        Eng::Ref<GUICloudScreenCover> CloudScreenCover;
        Eng::Ref<GUIPauseMenuPopup> PauseMenuPopup;
        Eng::Ref<GUIRevivePopup> RevivePopup;
        Eng::Ref<GUIGameOverPopup> GameOverPopup;
        Eng::Ref<GUIBossDefeatedPopup> BossDefeatedPopup;
        Eng::Ref<GUIPerkActivated> PerkActivatedPopup;
        // The skill bar: its group (faded in by the start button) and the buttons' parent.
        Eng::Ref<Core::GUI::GUIGroup> ActiveCardsGroup;
        Eng::Ref<Eng::Transform> ActiveCardsTransform;
        SkillButtonFactory MakeSkillButton;
        // The quest-completed banner of the run.
        Eng::Ref<Metagame::GUI::GUIQuestCompletedPopup> QuestCompletedPopup;
        // The upgrade panel on this HUD's canvas keeps the field uncovered this many world units
        // below the tower's centre (negative: it keeps its height), and this many canvas units more,
        // never shorter than UpgradePanelMinHeight.
        float UpgradePanelClearance = -1.0f;
        float UpgradePanelMargin = 0.0f;
        float UpgradePanelMinHeight = 0.0f;
    };

    GUIGameplayManager();
    explicit GUIGameplayManager(Widgets widgets);
    ~GUIGameplayManager() override;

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
    void ShowFloatingTextGold(Eng::Vector3 position, const std::string& text, bool worldPos);
    void ShowFloatingTextCritical(Eng::Vector3 position, const std::string& text, bool worldPos);
    // The enemy-strength bar grows in and shows the wave's averages.
    void UpdateEnemyStatusBar(int32_t level, float damage, float health);
    // A pooled bar shown at the enemy's place; null without widgets.
    Core::GUI::GUIHealthBar* RequestEnemyHealthBar(Eng::Vector3 enemyPosition);
    // The tower's bars.
    void UpdateHealthbar(float currentHealth, float maxHealth);
    void UpdateManabar(float currentMana, float maxMana);
    void AnimateHealtbar();
    void InitializeLevelProgress(float timeToFirstLevel);
    // The level strip (GUIChapterProgressBar), driven by the wave spawner: the step for a new level
    // over the time until the next one (a level already shown is ignored, so a replayed level may
    // be reported again), and the boss level's pulse until its boss falls.
    void LevelReached(int32_t level, float timeToNextLevel);
    void BossLevelReached();
    void StopBossLevelAnimation();
    void ShowLevelProgress();

    // Fades the whole HUD; banners fade it too without changing this state.
    void SetGameplayGroup(bool state);
    void SetUpgradeGroupState(bool state);
    // Floating texts above the popups (true) or under the HUD group (false).
    void SetGlobalFloatingTexts(bool state);
    // Returns the seconds the caller waits for the banner.
    float ShowChapterCleared();
    void HideChapterCleared();
    void ShowCloudScreenCover();
    void ShowChapterIntro();
    // Starts the full-screen fade; returns its duration.
    float AnimateTransition(bool end, float delay);

    // The revive offer and the results, on their popups; the read-outs follow them. The results end
    // a revive offer still open (the simulator answers the run controller directly).
    void InitializeRevivePopup(int32_t adExperience, int32_t gemExperience);
    void ShowGameOverPopup(int32_t levelReached, int32_t collectedCoins, int32_t additionalGold, float adMultiplier,
                           bool reachedMaxLevel);
    void UpdateGameOverScreenAfterAd();
    // The run controller revived the tower: the offer ends, whoever answered it.
    void OnRunRevived();
    // The boss-defeated popup, its sequence's end (true without a popup) and the boss's rewards.
    void ShowBossDefeatedPopup();
    void HideBossDefeatedPopup();
    bool BossDefeatedSequenceDone() const;
    void SetBossExpValueText(const std::string& text);
    void SetBossGoldValueText(const std::string& text);
    // A skill button for the card under the skill bar, initialised; nullptr without widgets.
    GUIActiveCard* SetupGUIActiveCard(Metagame::Cards::ActiveCard& card);
    bool ActiveCardsShown() const { return m_ActiveCardsShown; }

    // Buttons.
    void OnPauseButton();
    void OnPauseMenuResume();
    void OnChangeTimeButton(bool forward);
    void OnStartGameplayButton();
    void OnGameOverAdButton();
    void OnSkipTutorialButton();
    // Swipes page the upgrade panel once the first run is behind the player and no popup is open.
    void OnSwipeLeft();
    void OnSwipeRight();

    const std::string& GameSpeedText() const { return m_GameSpeedText; }
    const std::string& ExpStatusText() const { return m_ExpStatusText; }
    const std::string& DamageStatusText() const { return m_DamageStatusText; }
    const std::string& GoldStatusText() const { return m_GoldStatusText; }
    // The latest level banners and floating texts shown (the last 100 of each kind), in order.
    const std::vector<std::string>& LevelTexts() const { return m_LevelTexts; }
    const std::vector<std::string>& FloatingExpTexts() const { return m_FloatingExpTexts; }
    const std::vector<std::string>& FloatingTexts() const { return m_FloatingTexts; }
    const std::vector<std::string>& FloatingDamageTakenTexts() const { return m_FloatingDamageTakenTexts; }
    const std::vector<std::string>& FloatingHealTexts() const { return m_FloatingHealTexts; }
    const std::vector<std::string>& FloatingGoldTexts() const { return m_FloatingGoldTexts; }
    const std::vector<std::string>& FloatingCriticalTexts() const { return m_FloatingCriticalTexts; }
    const std::string& EnemyDamageText() const { return m_EnemyDamageText; }
    const std::string& EnemyHealthText() const { return m_EnemyHealthText; }
    bool SkipTutorialButtonShown() const { return m_SkipTutorialButtonShown; }
    const Widgets& GetWidgets() const { return m_Widgets; }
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
    void OnDisable() override;
    void OnDestroy() override;

private:
    enum class e_FloatingKind : int32_t { Normal, Exp, Gold, Critical, DamageTaken, Level, Heal };

    void SpawnFloatingText(e_FloatingKind kind, Eng::Vector3 position, bool worldPos, const std::string& text,
                           float duration);
    // Font size to size x factor and back; the size is the one the text had when first punched.
    void UpdateText(Eng::Text* text, float factor);
    void SetText(Eng::Text* text, const std::string& value);
    void ShowButton(Eng::Button* button, bool state);
    void BringToFront(Eng::Transform& popup);
    // The upgrade panel goes just above the HUD's own widgets, under its banners and popups, and
    // keeps clear of the tower.
    void PlaceUpgradePanel(GUIUpgradesView& upgrades);
    Eng::Sequence UpdateGoldTextAfterDelay(float value, bool moved, float addedValue, bool showFloatingText);
    Eng::Sequence ShowSkipTutorialAfterDelay();
    void RegisterSwipes(bool state);

    Widgets m_Widgets;
    Eng::Delegate<> m_SwipeLeftListener;
    Eng::Delegate<> m_SwipeRightListener;
    bool m_SwipesRegistered = false;
    std::unique_ptr<Core::Systems::ObjectPool<Core::GUI::GUIFloatingText>> m_FloatingTextPool;
    std::unique_ptr<Core::Systems::ObjectPool<Core::GUI::GUIFloatingText>> m_BannerTextPool;
    std::unique_ptr<Core::Systems::ObjectPool<Core::GUI::GUIHealthBar>> m_EnemyHealthBars;
    std::map<const Eng::Text*, float> m_TextFontSizes;
    std::vector<std::string> m_FloatingGoldTexts;
    std::vector<std::string> m_FloatingCriticalTexts;
    std::string m_EnemyDamageText;
    std::string m_EnemyHealthText;
    bool m_SkipTutorialButtonShown = false;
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
    bool m_ActiveCardsShown = true;
    int32_t m_SkillButtons = 0;
    RevivePopupState m_RevivePopup;
    GameOverPopupState m_GameOverPopup;
};

} // namespace Kav::Gameplay::GUI
