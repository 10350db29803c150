#pragma once
// The menu's screen controller. It keeps what the screen shows (the loading bar, the status-bar
// texts, the store badge, the super-speed unlock popup) as read-outs for tests and the simulator,
// and drives the widgets BuildMenuScreen gives it: the status bar with the gold, gems and
// super-speed counters, the Play button (which asks the start-up controller for the run), the
// loading bar and the cover faded between scenes. Without widgets (a bare component) it keeps the
// read-outs only. The menu's other tabs, badges and popups come with their own screens.
//
// One per menu scene, published in Instance while it lives; the menu's start-up (MetagameManager)
// drives it from its sequence, the currency counters' listeners refresh its status bar from any
// phase. The activation's fades run as a sequence on game time.

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Eng {
class Button;
class GameObject;
class Slider;
class Text;
} // namespace Eng

namespace Kav::Core::GUI {
class GUIGroup;
class GUIScreenTransition;
} // namespace Kav::Core::GUI

namespace Kav::Metagame {
class GUISuperSpeedPopup;
}

namespace Kav::Metagame::GUI {

class GUIChapterSelectionView;
class GUIPopupWindow;
class GUIRewardPopup;

// The tabs in their left-to-right order, which decides the slide direction.
enum class e_MenuViews : int32_t {
    Store = 0,
    Cards = 1,
    Play = 2,
    Upgrades = 3,
    Locked = 4, // the equipment tab
};

// The store's sections that the status bar's buttons scroll to.
enum class e_StoreSection : int32_t {
    Gold = 0,
    SuperSpeed = 1,
};

class GUIMenuManager : public Eng::Behaviour {
public:
    static constexpr float TRANSITION_DURATION_SECONDS = 0.3f;
    static constexpr float LOADING_BAR_ANIMATION_SECONDS = 0.3f;
    static constexpr float ACTIVATION_DELAY_SECONDS = 0.4f;
    static constexpr float MENU_FADE_IN_DELAY_SECONDS = 0.8f;
    // The status bar shows once the menu tutorial is behind the player.
    static constexpr int32_t STATUS_BAR_TUTORIAL_PHASE = 2;

    // What the screen drives; any of them may be missing.
    struct Widgets {
        Eng::Ref<Core::GUI::GUIGroup> StatusBarGroup;
        Eng::Ref<Core::GUI::GUIGroup> PlayViewGroup;
        Eng::Ref<Core::GUI::GUIGroup> LoadingBarGroup;
        Eng::Ref<Eng::Text> StatusGoldText;
        Eng::Ref<Eng::Text> StatusGemText;
        Eng::Ref<Eng::Text> StatusSuperSpeedText;
        // The super-speed counter, shown only once super speed is unlocked.
        Eng::Ref<Eng::GameObject> StatusSuperSpeed;
        Eng::Ref<Eng::Button> PlayButton;
        Eng::Ref<Eng::Slider> LoadingBarSlider;
        Eng::Ref<Core::GUI::GUIScreenTransition> ScreenTransition;
    };

    GUIMenuManager() = default;
    explicit GUIMenuManager(Widgets widgets);
    ~GUIMenuManager() override;

    static inline GUIMenuManager* Instance = nullptr;
    // Class-wide shortcuts, refreshed at every initialisation; nullptr while the menu has none.
    static inline GUIRewardPopup* RewardPopup = nullptr;
    static inline GUIChapterSelectionView* ChapterSelectionView = nullptr;
    static inline GUISuperSpeedPopup* SuperSpeedPopup = nullptr;

    // The start-up's calls, in their order.
    void ShowInitialLoadingBar();
    // 0 to 100.
    void SetLoadingBarPercentage(int32_t loadingProgress);
    void InitializeGUIMenuManager();
    void UpdateSettingsCloudButton() {}
    void ActivatePlayMenu();

    // Status bar and badges, refreshed by the currency listeners.
    void SetStatusGoldText();
    void SetStatusGemText();
    void SetStatusSuperSpeedText();
    // Small plus big keys owned.
    void UpdateStoreNewInfoGroup();
    void ShowSuperSpeedUnlockPopup() { ++m_SuperSpeedUnlockPopupsShown; }

    // Badges.
    void CheckCardPanelButtonInfoNumber();
    // The play tab's and the quests button's badges (claimable quests, the current chapter reward).
    void UpdatePlayNewInfoGroup();
    void UpdateUpgradesNewInfoGroup();

    // Chapters: the book screen, the play tab's current-reward display, the level-unlocked popup.
    void ShowChapterSelectionView();
    void CloseChapterSelectionView();
    void UpdateCurrentChapterReward();
    void UpdateLevelProgressInfo(bool updateAll);
    void ShowLevelUnlockedPopup(const std::string& levelName, const std::string& levelIcon);

    // Popups draw above everything once moved into the popup container.
    void TransferPopup(GUIPopupWindow& popup);
    // A short red message at a screen point (reference units of the menu canvas); at most one a
    // second of game time.
    void ShowFloatingTextNegative(Eng::Vector2 position, const std::string& text);
    // Selects the store tab (unless shown) and scrolls it to the section.
    void ShowStoreSection(e_StoreSection section);
    // The play-with-super-speed button.
    void OnSuperSuperPlayButton();

    // Rarity 1 "UNCOMMON", 2 "RARE", 3 "EPIC", 4 "LEGENDARY", anything else "COMMON".
    static std::string GetTextByRarity(int32_t rarity);

    // Starts the full-screen fade; returns its duration.
    float AnimateTransition(bool end, float delay);
    void OnPlayButton();

    bool LoadingBarShown() const { return m_LoadingBarShown; }
    int32_t LoadingBarPercentage() const { return m_LoadingBarPercentage; }
    const std::vector<int32_t>& LoadingBarHistory() const { return m_LoadingBarHistory; }
    bool Initialized() const { return m_Initialized; }
    bool PlayMenuActive() const { return m_PlayMenuActive; }
    const std::string& StatusGoldText() const { return m_StatusGoldText; }
    const std::string& StatusGemText() const { return m_StatusGemText; }
    const std::string& StatusSuperSpeedText() const { return m_StatusSuperSpeedText; }
    int32_t StoreBadge() const { return m_StoreBadge; }
    int32_t SuperSpeedUnlockPopupsShown() const { return m_SuperSpeedUnlockPopupsShown; }
    bool TransitionStarted() const { return m_TransitionStarted; }
    // The loading bar's target fraction (0 to 1) that its animation runs to.
    float LoadingBarTarget() const { return m_LoadingBarTarget; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Eng::Sequence ActivatePlayMenuSequence();
    void HideMenuElementsWhenLoading();
    void AnimateLoadingBar(float fraction);
    static void WriteText(const Eng::Ref<Eng::Text>& text, const std::string& value);

    Widgets m_Widgets;
    Eng::Tween m_LoadingBarAnimation;
    float m_LoadingBarTarget = 0.0f;
    bool m_PlayButtonBound = false;
    bool m_LoadingBarShown = false;
    int32_t m_LoadingBarPercentage = 0;
    std::vector<int32_t> m_LoadingBarHistory;
    bool m_Initialized = false;
    bool m_PlayMenuActive = false;
    std::string m_StatusGoldText;
    std::string m_StatusGemText;
    std::string m_StatusSuperSpeedText;
    int32_t m_StoreBadge = 0;
    int32_t m_SuperSpeedUnlockPopupsShown = 0;
    bool m_TransitionStarted = false;
};

} // namespace Kav::Metagame::GUI
