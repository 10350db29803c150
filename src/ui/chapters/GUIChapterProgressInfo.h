#pragma once
// The play tab's summary of the current chapter and its next reward: the current chapter's card
// (a button that opens the chapter book), the best level reached, and the current chapter
// reward's button (it opens the book at that reward's chapter), which pulses while the reward is
// claimable and hides once every reward is claimed.
//
// It also announces a newly unlocked chapter: at a menu start whose current chapter (the furthest
// unlocked one) lies beyond the one of the previous menu start of this process, it opens the
// level-unlocked popup once the menu has started. Nothing is saved for it, so the first menu of a
// process only takes note, and the menu tutorial's menus only take note too.
//
// One per menu scene, built by BuildChapterViews; the menu manager initialises it at every menu
// start and forwards the progression's current-reward refreshes to UpdateCurrentReward.

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <string>

namespace Eng {
class Button;
class GameObject;
class Image;
class Text;
} // namespace Eng
namespace Kav::Core::GUI {
class GUIGroup;
}

namespace Kav::Metagame::GUI {

class GUIChapterBasicInfo;
class GUILevelUnlockedPopup;

class GUIChapterProgressInfo : public Eng::Behaviour {
public:
    static constexpr const char* CLAIMABLE_PREFIX = "<color=yellow>Claim Reward Now!<br></color><size=80%>Level ";
    static constexpr const char* LOCKED_PREFIX = "Beat Level ";
    static constexpr float PULSE_SCALE = 1.05f;
    static constexpr float PULSE_SECONDS = 1.5f;
    // The reward index whose chest is the chapter's end chest.
    static constexpr int32_t END_CHEST_REWARD_INDEX = 2;
    // The menu tutorial runs below this phase; it is not interrupted by the announcement.
    static constexpr int32_t ANNOUNCE_FROM_TUTORIAL_PHASE = 2;

    struct Widgets {
        Eng::Ref<GUIChapterBasicInfo> Card;
        Eng::Ref<Eng::Text> BestLevel;
        Eng::Ref<Eng::Button> ChapterSelectionButton;
        // The group that pulses and hides; the button, icon, text and highlight are inside it.
        Eng::Ref<Core::GUI::GUIGroup> RewardGroup;
        Eng::Ref<Eng::Button> RewardButton;
        Eng::Ref<Eng::Image> RewardIcon;
        Eng::Ref<Eng::Text> RewardText;
        Eng::Ref<Eng::GameObject> RewardHighlight;
        Eng::Ref<GUILevelUnlockedPopup> LevelUnlockedPopup;
        std::string ChestSprite;
        std::string EndChestSprite;
    };

    GUIChapterProgressInfo() = default;
    explicit GUIChapterProgressInfo(Widgets widgets);
    ~GUIChapterProgressInfo() override;

    // Every menu start, after the progression is set up.
    void InitializeChapterProgressInfo();
    // The current chapter reward's text, icon, highlight and pulse; the group hides without one.
    void UpdateCurrentReward();

    void OnChapterSelectionButton();
    void OnRewardButton();

    // Read-outs of what the screen shows (also without widgets).
    const std::string& RewardText() const { return m_RewardText; }
    bool RewardShown() const { return m_RewardShown; }
    bool Pulsing() const { return m_Pulse.IsActive(); }

    // The process's record of the furthest chapter a menu started with; -1 at process start.
    static int32_t LastAnnouncedChapter() { return m_LastMenuChapter; }
    static void ResetLastAnnouncedChapter() { m_LastMenuChapter = -1; }

private:
    void BindButtons();
    void CheckChapterUnlocked();
    Eng::Sequence AnnounceWhenMenuStands(int32_t chapterIndex);
    void StartPulse();
    void StopPulse();

    Widgets m_Widgets;
    bool m_ButtonsBound = false;
    Eng::Tween m_Pulse;
    std::string m_RewardText;
    bool m_RewardShown = false;

    static inline int32_t m_LastMenuChapter = -1;
};

} // namespace Kav::Metagame::GUI
