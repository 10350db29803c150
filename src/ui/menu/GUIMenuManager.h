#pragma once
// The menu's screen controller. It owns the five tabs (store, cards, play, upgrades and the locked
// equipment tab) with their bottom-bar buttons, slides between the tab views when a tab button is
// pressed or the player swipes, keeps the badges of the tab buttons up to date, shows the status
// bar with the gold, gems and super-speed counters, drives the loading bar while the menu starts,
// hosts the upgrade panel in its upgrades tab and the popups in its popup container, starts a run
// from the Play button and gives the rest of the menu a few shared services: short negative
// messages as floating texts, rarity names and colours, and class-wide shortcuts to the popups.
// Without widgets (a bare component) it keeps its read-outs only.
//
// One per menu scene, published in Instance while it lives; the menu's start-up (MetagameManager)
// drives it from its sequence, the currency counters' listeners refresh its status bar and badges
// from any phase, button presses and swipes arrive in the input phase. Slides, fades and the
// activation run on game time (fades on real time).

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/tween/Tween.h"

#include "engine/Color.h"
#include "engine/Delegate.h"
#include "ui/store/StoreFreeOffers.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Eng {
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
} // namespace Eng

namespace Kav::Core::GUI {
class GUIFloatingText;
class GUIGroup;
class GUIScreenTransition;
} // namespace Kav::Core::GUI
namespace Kav::Core::Systems {
template <class T>
class ObjectPool;
}
namespace Kav::Gameplay::GUI {
class GUIUpgradesView;
}

namespace Kav::Metagame {
class GUISuperSpeedPopup;
class GUISuperSpeedUnlockedPopup;
} // namespace Kav::Metagame

namespace Kav::Metagame::GUI::Cards {
class GUICardView;
}

namespace Kav::Metagame::GUI {

class GUIChapterProgressInfo;
class GUIEquipmentView;
class GUIChapterSelectionView;
class GUILevelUnlockedPopup;
class GUIMenuPanelButton;
class GUIPopupWindow;
class GUIQuestCompletedPopup;
class GUIQuestsPopup;
class GUIRewardPopup;
class GUIStoreView;
class GUISettingsPopup;
class GUISaveConflictPopup;

// The tabs in their left-to-right order, which decides the slide direction.
enum class e_MenuViews : int32_t {
    Store = 0,
    Cards = 1,
    Play = 2,
    Upgrades = 3,
    Locked = 4, // the equipment tab
};
inline constexpr int32_t MENU_VIEW_COUNT = 5;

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

    static constexpr int32_t FLOATING_TEXT_POOL_SIZE = 2;
    // Negative messages: at most one per this many game seconds.
    static constexpr float INFO_TEXT_INTERVAL_SECONDS = 1.0f;
    static constexpr float INFO_TEXT_FONT_SIZE = 40.0f;
    static constexpr float INFO_TEXT_DURATION_SECONDS = 1.0f;
    static constexpr float INFO_TEXT_RANDOM_RANGE = 0.2f;
    static constexpr float INFO_TEXT_RISE = 250.0f / 5.0f;
    // The skip-tutorial button shows this long after the menu tutorial's start.
    static constexpr float SKIP_TUTORIAL_DELAY_SECONDS = 4.0f;
    static constexpr float SUPER_SPEED_SHINE_DELAY_SECONDS = 0.1f;
    static constexpr float PLAY_SHINE_DELAY_SECONDS = 0.08f;
    // The store's section comes this far below the scroll area's top.
    static constexpr float SCROLL_TARGET_RAISE = 600.0f;

    // What the screen drives; any of them may be missing.
    struct Widgets {
        Eng::Ref<Core::GUI::GUIGroup> MenuViewsGroup;
        Eng::Ref<Core::GUI::GUIGroup> MenuButtonsGroup;
        Eng::Ref<Core::GUI::GUIGroup> StatusBarGroup;
        Eng::Ref<Core::GUI::GUIGroup> LoadingBarGroup;
        // The tab views by e_MenuViews.
        std::array<Eng::Ref<Core::GUI::GUIGroup>, MENU_VIEW_COUNT> ViewGroups;
        Eng::Ref<Core::GUI::GUIGroup> PlayViewGroup;
        Eng::Ref<Core::GUI::GUIGroup> ChapterSelectionGroup;
        // The play view's slot of the chapter progress info.
        Eng::Ref<Core::GUI::GUIGroup> ChapterSelectionInfoGroup;
        // The Play buttons' container, hidden during the menu tutorial.
        Eng::Ref<Core::GUI::GUIGroup> PlayButtonsGroup;
        Eng::Ref<Core::GUI::GUIGroup> QuestsNewInfoGroup;
        Eng::Ref<Core::GUI::GUIGroup> LevelProgressNewInfoGroup;
        // The bottom bar's tab buttons by e_MenuViews.
        std::array<Eng::Ref<GUIMenuPanelButton>, MENU_VIEW_COUNT> PanelButtons;
        Eng::Ref<Eng::Text> StatusGoldText;
        Eng::Ref<Eng::Text> StatusGemText;
        Eng::Ref<Eng::Text> StatusSuperSpeedText;
        Eng::Ref<Eng::Text> QuestsNewInfoText;
        Eng::Ref<Eng::Text> LevelProgressNewInfoText;
        // The store view's read-outs of the keys and the super-speed charges.
        Eng::Ref<Eng::Text> StoreKeysText;
        Eng::Ref<Eng::Text> StoreSuperSpeedText;
        // The super-speed counter, shown only once super speed is unlocked.
        Eng::Ref<Eng::GameObject> StatusSuperSpeed;
        Eng::Ref<Eng::Button> PlayButton;
        Eng::Ref<Eng::Button> PlaySuperSpeedButton;
        Eng::Ref<Eng::Button> FreeRewardsButton;
        Eng::Ref<Eng::Button> QuestsButton;
        Eng::Ref<Eng::Button> SettingsButton;
        Eng::Ref<Eng::Button> BlessingsButton;
        Eng::Ref<Eng::Button> GoldStatusBarButton;
        Eng::Ref<Eng::Button> SuperSpeedStatusBarButton;
        Eng::Ref<Eng::Button> SkipMetagameTutorialButton;
        Eng::Ref<Eng::Slider> LoadingBarSlider;
        Eng::Ref<Core::GUI::GUIScreenTransition> ScreenTransition;
        Eng::Ref<Eng::RectTransform> PopupsTransform;
        Eng::Ref<Eng::RectTransform> FloatingTextsTransform;
        Eng::Ref<Core::GUI::GUIFloatingText> FloatingTextTemplate;
        // The store's scroll area and its sections' anchors (by e_StoreSection).
        Eng::Ref<Eng::ScrollRect> StoreScrollRect;
        std::array<Eng::Ref<Eng::RectTransform>, 2> StoreSections;
        // The shine drawn over the Play and super-speed Play buttons.
        Eng::Ref<Eng::Image> ShinePlayButton;
        Eng::Ref<Eng::Image> ShineSuperSpeedButton;
        Eng::Ref<Gameplay::GUI::GUIUpgradesView> UpgradesView;
        Eng::Ref<GUIRewardPopup> RewardPopup;
        Eng::Ref<GUIQuestsPopup> QuestsPopup;
        Eng::Ref<GUIQuestCompletedPopup> QuestCompletedPopup;
        // The store tab's screen (chests, packs, free rewards, blessings); may be missing.
        Eng::Ref<GUIStoreView> StoreView;
        Eng::Ref<GUIChapterProgressInfo> ChapterProgressInfo;
        Eng::Ref<GUIChapterSelectionView> ChapterSelectionView;
        Eng::Ref<GUILevelUnlockedPopup> LevelUnlockedPopup;
        Eng::Ref<GUISuperSpeedPopup> SuperSpeedPopup;
        Eng::Ref<GUISuperSpeedUnlockedPopup> SuperSpeedUnlockedPopup;
        // Only with the equipment switch on.
        Eng::Ref<GUIEquipmentView> EquipmentView;
        Eng::Ref<Cards::GUICardView> CardView;
        Eng::Ref<GUISettingsPopup> SettingsPopup;
        Eng::Ref<GUISaveConflictPopup> SaveConflictPopup;
        // By rarity: common, uncommon, rare, epic, legendary.
        std::array<Eng::Color, 5> RarityTextColors{};
        std::array<Eng::Color, 5> RarityBackgroundColors{};
    };

    GUIMenuManager();
    explicit GUIMenuManager(Widgets widgets);
    ~GUIMenuManager() override;

    static inline GUIMenuManager* Instance = nullptr;
    // Class-wide shortcuts, refreshed at every initialisation; nullptr while the menu has none.
    static inline GUIRewardPopup* RewardPopup = nullptr;
    static inline GUIQuestsPopup* QuestsPopup = nullptr;
    static inline GUIQuestCompletedPopup* QuestCompletedPopup = nullptr;
    // The store tab's screen while the menu lives (the menu player presses through it).
    static inline GUIStoreView* StoreView = nullptr;
    static inline GUIChapterSelectionView* ChapterSelectionView = nullptr;
    static inline GUISuperSpeedPopup* SuperSpeedPopup = nullptr;
    static inline GUIEquipmentView* EquipmentView = nullptr;

    // The start-up's calls, in their order.
    void ShowInitialLoadingBar();
    // 0 to 100.
    void SetLoadingBarPercentage(int32_t loadingProgress);
    void InitializeGUIMenuManager();
    // The settings popup shows its cloud button only while cloud saving is on.
    void UpdateSettingsCloudButton();
    void ActivatePlayMenu();

    // Status bar and badges, refreshed by the currency listeners.
    void SetStatusGoldText();
    void SetStatusGemText();
    void SetStatusSuperSpeedText();
    // Everything the store offers for free now (StoreFreeOffers); also the store's key and charge lines.
    void UpdateStoreNewInfoGroup();
    // One frame later opens the super-speed-unlocked popup.
    void ShowSuperSpeedUnlockPopup();

    // The listeners the currency counters hold (stable identities: adding one twice keeps one).
    const Eng::Delegate<>& StatusGoldListener() const { return m_GoldListener; }
    const Eng::Delegate<>& StatusGemListener() const { return m_GemListener; }
    const Eng::Delegate<>& StatusSuperSpeedListener() const { return m_SuperSpeedListener; }
    const Eng::Delegate<>& StoreBadgeListener() const { return m_StoreBadgeListener; }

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
    // A short red message at a point of the screen (reference units from the screen's centre); at
    // most one a second of game time, later ones within that second are dropped.
    void ShowFloatingTextNegative(Eng::Vector2 position, const std::string& text);
    // Selects the store tab (unless shown) and scrolls it to the section.
    void ShowStoreSection(e_StoreSection section);
    // The play-with-super-speed button.
    void OnSuperSuperPlayButton();
    void OnGoldStatusBarButton() { ShowStoreSection(e_StoreSection::Gold); }
    void OnSuperSpeedStatusBarButton() { ShowStoreSection(e_StoreSection::SuperSpeed); }
    // Brings the target section of a scroll area into view.
    static void ScrollReposition(Eng::ScrollRect& scrollRect, Eng::RectTransform& target);

    // Rarity 1 "UNCOMMON", 2 "RARE", 3 "EPIC", 4 "LEGENDARY", anything else "COMMON".
    static std::string GetTextByRarity(int32_t rarity);
    // The configured colour for 1 to 4, the common colour otherwise.
    Eng::Color GetTextColorByRarity(int32_t rarity) const;
    Eng::Color GetBackgroundColorByRarity(int32_t rarity) const;

    // Starts the full-screen fade; returns its duration.
    float AnimateTransition(bool end, float delay);
    // Offers super speed once per process when unlocked (the offer plays on close); else the run.
    void OnPlayButton();

    // Tabs.
    void MenuPanelButtonSelected(GUIMenuPanelButton& button);
    void ShowMenuView(e_MenuViews view, bool state, bool fromLeft);
    void OnSwipeLeft();
    void OnSwipeRight();
    // The selected tab, or none before the activation.
    bool HasCurrentView() const;
    e_MenuViews CurrentView() const;
    GUIMenuPanelButton* PanelButton(e_MenuViews view) const;

    // The menu tutorial's controls.
    void ShowQuestButton();
    // The quests button: refreshes and opens the quests popup.
    void OnQuestsButton();
    void ShowBlessingsButton();
    void ActivateButtonsAfterTutorial();

    GUIRewardPopup* GetRewardPopup() const;
    const Widgets& GetWidgets() const { return m_Widgets; }
    Gameplay::GUI::GUIUpgradesView* UpgradesView() const;
    Cards::GUICardView* CardView() const;

    // The super-speed popup was offered in this process.
    static bool SuperSpeedShown() { return m_SuperSpeedShown; }
    static void ResetSuperSpeedShown() { m_SuperSpeedShown = false; }

    bool LoadingBarShown() const { return m_LoadingBarShown; }
    int32_t LoadingBarPercentage() const { return m_LoadingBarPercentage; }
    const std::vector<int32_t>& LoadingBarHistory() const { return m_LoadingBarHistory; }
    bool Initialized() const { return m_Initialized; }
    bool PlayMenuActive() const { return m_PlayMenuActive; }
    const std::string& StatusGoldText() const { return m_StatusGoldText; }
    const std::string& StatusGemText() const { return m_StatusGemText; }
    const std::string& StatusSuperSpeedText() const { return m_StatusSuperSpeedText; }
    int32_t StoreBadge() const { return m_StoreOffers.Total(); }
    const StoreFreeOffers& StoreOffers() const { return m_StoreOffers; }
    int32_t CardsBadge() const { return m_CardsBadge; }
    int32_t PlayBadge() const { return m_PlayBadge; }
    int32_t QuestsBadge() const { return m_QuestsBadge; }
    int32_t UpgradesBadge() const { return m_UpgradesBadge; }
    int32_t FloatingTextsShown() const { return m_FloatingTextsShown; }
    const std::string& LastFloatingText() const { return m_LastFloatingText; }
    bool ChapterSelectionActive() const { return m_ChapterSelectionActive; }
    int32_t ShinesPlayed() const { return m_ShinesPlayed; }
    int32_t StoreSectionRequests() const { return m_StoreSectionRequests; }
    int32_t SuperSpeedUnlockPopupsShown() const { return m_SuperSpeedUnlockPopupsShown; }
    bool TransitionStarted() const { return m_TransitionStarted; }
    // The loading bar's target fraction (0 to 1) that its animation runs to.
    float LoadingBarTarget() const { return m_LoadingBarTarget; }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Eng::Sequence ActivatePlayMenuSequence();
    Eng::Sequence ShowSkipTutorialButtonLater();
    Eng::Sequence ShineSequence();
    Eng::Sequence ShowSuperSpeedUnlockPopupNextFrame();
    void HideMenuElementsWhenLoading();
    void AnimateLoadingBar(float fraction);
    void BindButtons();
    void ApplyTutorialGating();
    void RegisterSwipes(bool state);
    bool SuperSpeedUnlocked() const;
    bool PopupBlocksSwipe() const;
    void SelectView(e_MenuViews view);
    void Shine(Eng::Image* shine);
    Core::GUI::GUIFloatingText* SpawnNewFloatingText(Eng::Vector2 position);
    static void WriteText(const Eng::Ref<Eng::Text>& text, const std::string& value);
    static void SetButtonShown(const Eng::Ref<Eng::Button>& button, bool shown);

    Widgets m_Widgets;
    Eng::Tween m_LoadingBarAnimation;
    float m_LoadingBarTarget = 0.0f;
    bool m_LoadingBarShown = false;
    int32_t m_LoadingBarPercentage = 0;
    std::vector<int32_t> m_LoadingBarHistory;
    bool m_Initialized = false;
    bool m_PlayMenuActive = false;
    std::string m_StatusGoldText;
    std::string m_StatusGemText;
    std::string m_StatusSuperSpeedText;
    StoreFreeOffers m_StoreOffers;
    int32_t m_CardsBadge = 0;
    int32_t m_PlayBadge = 0;
    int32_t m_QuestsBadge = 0;
    int32_t m_UpgradesBadge = 0;
    Eng::Ref<GUIMenuPanelButton> m_CurrentMenuPanelButton;
    std::unique_ptr<Core::Systems::ObjectPool<Core::GUI::GUIFloatingText>> m_FloatingTextPool;
    // Game time of the last negative message; 0 = never.
    double m_InfoTextTime = 0.0;
    int32_t m_FloatingTextsShown = 0;
    std::string m_LastFloatingText;
    bool m_ChapterSelectionActive = false;
    bool m_ButtonsBound = false;
    bool m_SwipesRegistered = false;
    int32_t m_ShinesPlayed = 0;
    int32_t m_StoreSectionRequests = 0;
    Eng::Delegate<> m_GoldListener;
    Eng::Delegate<> m_GemListener;
    Eng::Delegate<> m_SuperSpeedListener;
    Eng::Delegate<> m_StoreBadgeListener;
    Eng::Delegate<> m_SwipeLeftListener;
    Eng::Delegate<> m_SwipeRightListener;
    static inline bool m_SuperSpeedShown = false;
    int32_t m_SuperSpeedUnlockPopupsShown = 0;
    bool m_TransitionStarted = false;
};

} // namespace Kav::Metagame::GUI
