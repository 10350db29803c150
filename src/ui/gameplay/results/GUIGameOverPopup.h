#pragma once
// The results of a run: the level reached (counted up, with a new-best mark), the share of players
// it beat, the banked gold and, for a rewarded advert, a gold bonus; Continue ends the run in the
// menu. The HUD initialises it at the run's start and shows it when the run controller's
// ShowGameOverScreen has banked the gold; its buttons call back into the run controller
// (ShowGameplayOverCollectAd through the HUD, LoadToMenu). Its result sequence runs on game time.

#include "ui/core/GUIPopupWindow.h"

#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

#include <cstdint>
#include <string>

namespace Eng {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace Eng

namespace Kav::Core::GUI {
class GUIGroup;
}

namespace Kav::Gameplay::GUI {

class GUIGameOverPopup : public Metagame::GUI::GUIPopupWindow {
public:
    static constexpr const char* TITLE_TEXT = "Run Completed";
    static constexpr float CONTINUE_DELAY_SECONDS = 0.3f;
    static constexpr float AFTER_AD_CONTINUE_DELAY_SECONDS = 1.0f;
    static constexpr float MUSIC_VOLUME = 0.5f;
    static constexpr float LEVEL_COUNT_SECONDS = 0.5f;
    static constexpr int32_t MAX_COUNTER_TICKS = 20;
    static constexpr float FAST_TICK_SECONDS = 0.025f;
    static constexpr float TICK_RANDOM_PITCH = 0.2f;
    static constexpr float DROP_HEIGHT = 500.0f;
    static constexpr float DROP_SECONDS = 0.3f;
    static constexpr float DROP_START_SCALE = 1.7f;
    static constexpr float DROP_FADE_SECONDS = 0.15f;

    struct References {
        Eng::Text* Title = nullptr;
        Eng::Image* ChapterLabel = nullptr;
        Eng::Text* ChapterName = nullptr;
        Eng::Transform* LevelFrame = nullptr;
        Eng::Text* LevelText = nullptr;
        Eng::Transform* NewBest = nullptr;
        Eng::Text* PercentageText = nullptr;
        Eng::CanvasGroup* GoldItem = nullptr;
        Eng::Text* GoldText = nullptr;
        Eng::CanvasGroup* BonusGoldItem = nullptr;
        Eng::Text* BonusGoldText = nullptr;
        Core::GUI::GUIGroup* ClaimButtons = nullptr;
        Eng::Button* ContinueButton = nullptr;
        Eng::Button* ClaimAdButton = nullptr;
        Eng::Text* ClaimAdText = nullptr;
    };

    explicit GUIGameOverPopup(References references);

    // Percent of players a run that reached the level beat: log base 200 of the level, kept within
    // 0.05 and 0.99, to two decimals (halves to even), as a percentage.
    static int32_t BeatenPercentage(int32_t levelReached);
    static std::string BeatenPercentageText(int32_t levelReached);

    // Once, at the run's start: binds the buttons and writes the chapter label.
    void InitializeGUIGameOverPopup();
    void ShowGameOverPopup(int32_t levelReached, int32_t collectedCoins, int32_t additionalGold, float adMultiplier,
                           bool reachedMaxLevel);
    // The advert's bonus was paid: it drops in and the run ends shortly after.
    void UpdateGameOverScreenAfterAd();
    // Hides the claim buttons and goes to the menu after the delay; once.
    void OnContinueButton(float delay);
    void OnClaimAdButton();

    bool ClaimAdButtonShown() const;
    bool NewBestShown() const;
    // The result sequence is over and the claim buttons are shown.
    bool SequenceFinished() const { return m_SequenceFinished; }

private:
    Eng::Sequence ResultSequence(int32_t levelReached, bool reachedMaxLevel);
    Eng::Sequence LoadToMenuAfterDelay(float delay);
    void SetChapterLabel();
    void DropIn(Eng::CanvasGroup* item, Eng::Vector2 restingPosition);
    void Pop(Eng::Transform* transform, float fromScale, float seconds);
    static void HideItem(Eng::CanvasGroup* item);

    Eng::Ref<Eng::Text> m_Title;
    Eng::Ref<Eng::Image> m_ChapterLabel;
    Eng::Ref<Eng::Text> m_ChapterName;
    Eng::Ref<Eng::Transform> m_LevelFrame;
    Eng::Ref<Eng::Text> m_LevelText;
    Eng::Ref<Eng::Transform> m_NewBest;
    Eng::Ref<Eng::Text> m_PercentageText;
    Eng::Ref<Eng::CanvasGroup> m_GoldItem;
    Eng::Ref<Eng::Text> m_GoldText;
    Eng::Ref<Eng::CanvasGroup> m_BonusGoldItem;
    Eng::Ref<Eng::Text> m_BonusGoldText;
    Eng::Ref<Core::GUI::GUIGroup> m_ClaimButtons;
    Eng::Ref<Eng::Button> m_ContinueButton;
    Eng::Ref<Eng::Button> m_ClaimAdButton;
    Eng::Ref<Eng::Text> m_ClaimAdText;
    // The layout's colours, before the chapter's tint.
    Eng::Color m_ChapterLabelColor;
    Eng::Color m_ChapterNameColor;
    Eng::Vector2 m_GoldItemPosition;
    Eng::Vector2 m_BonusGoldItemPosition;
    Eng::SequenceHandle m_Sequence;
    bool m_Initialized = false;
    bool m_Continued = false;
    bool m_SequenceFinished = false;
};

} // namespace Kav::Gameplay::GUI
