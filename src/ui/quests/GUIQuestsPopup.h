#pragma once
// The quests popup: a daily tab (today's daily quests, the quest for completing all of them and the
// days quest shown as a chest over a progress bar) and an achievements tab (claimable rows first,
// then available by progress share, completed last). Each row shows a quest's description, progress
// bar and figures, reward and claim button. The menu builds it into its popup container, opens it
// from the quests button and switches its tabs on swipes; rows claim from the input phase. Without
// widgets it keeps its read-outs only. Main thread only.

#include "engine/Color.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "ui/core/GUIPopupWindow.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace Eng {
class Button;
class GameObject;
class Image;
class RectTransform;
class Slider;
class Text;
} // namespace Eng

namespace Kav::Metagame::Quests {
class Quest;
class QuestSettings;
} // namespace Kav::Metagame::Quests

namespace Kav::Metagame::GUI {

enum class e_QuestsTab : int32_t { Daily = 0, Achievements = 1 };

// "progress/goal" as a row shows it: a quest counts on past its goal (a run's last kills still
// count), but the row never reads more than the goal, nor less than nothing.
std::string QuestProgressText(int64_t progress, int64_t goal);

// One quest row (GUIQuest).
class GUIQuest {
public:
    struct Widgets {
        Eng::Ref<Eng::GameObject> Root;
        Eng::Ref<Eng::Image> Background;
        Eng::Ref<Eng::Image> Icon;
        Eng::Ref<Eng::Text> Description;
        Eng::Ref<Eng::Slider> Bar;
        Eng::Ref<Eng::Text> Progress;
        Eng::Ref<Eng::GameObject> Reward;
        Eng::Ref<Eng::Image> RewardIcon;
        Eng::Ref<Eng::Text> RewardText;
        Eng::Ref<Eng::Button> ClaimButton;
        Eng::Ref<Eng::GameObject> CompletedMark;
    };
    // The pictures of the reward currencies and the claimable look.
    struct Look {
        std::string GoldIcon = "GoldIcon";
        std::string GemsIcon = "GemIcon";
        std::string SmallKeyIcon = "SmallKeyIcon";
        std::string BigKeyIcon = "BigKeyIcon";
        std::string SuperSpeedIcon = "SuperSpeedIcon";
        Eng::Color ClaimColor = Eng::Color::White();
        // How much narrower the description gets while the claim button shows.
        float ClaimWidth = 0.0f;
    };

    GUIQuest(Widgets widgets, const Look& look) : m_Widgets(std::move(widgets)), m_Look(&look) {}

    // Binds the row to the quest; onClaimed runs after a claim through the button.
    void InitializeGUIQuest(Quests::Quest& quest, bool achievement, std::function<void()> onClaimed);
    void UpdateQuestData();
    void Claim();

    Quests::Quest* BoundQuest() const { return m_Quest; }
    const Widgets& GetWidgets() const { return m_Widgets; }
    bool ClaimShown() const { return m_ClaimShown; }
    const std::string& ProgressText() const { return m_ProgressText; }

private:
    Widgets m_Widgets;
    const Look* m_Look;
    Quests::Quest* m_Quest = nullptr;
    bool m_Achievement = false;
    bool m_ClaimShown = false;
    bool m_Bound = false;
    float m_DescriptionWidth = 0.0f;
    Eng::Color m_BackgroundColor = Eng::Color::White();
    std::string m_ProgressText;
    std::function<void()> m_OnClaimed;
};

class GUIQuestsPopup : public GUIPopupWindow {
public:
    static constexpr float CHEST_PULSE_SCALE = 1.2f;
    static constexpr float CHEST_PULSE_SECONDS = 1.2f;
    static constexpr float INFO_UNFOLD_SECONDS = 0.15f;
    static constexpr double INFO_SHOWN_SECONDS = 3.0;
    static constexpr float BAR_STEP = 0.25f;

    struct Widgets {
        Eng::Ref<Eng::Button> CloseButton;
        Eng::Ref<Eng::Button> BackgroundButton;
        Eng::Ref<Eng::Button> DailyTabButton;
        Eng::Ref<Eng::Button> AchievementsTabButton;
        Eng::Ref<Eng::GameObject> DailyWarning;
        Eng::Ref<Eng::Text> DailyWarningText;
        Eng::Ref<Eng::GameObject> AchievementsWarning;
        Eng::Ref<Eng::Text> AchievementsWarningText;
        Eng::Ref<Eng::GameObject> DailyGroup;
        Eng::Ref<Eng::GameObject> AchievementsGroup;
        Eng::Ref<Eng::Image> DailyTabImage;
        Eng::Ref<Eng::Image> AchievementsTabImage;
        Eng::Ref<Eng::Button> ChestButton;
        Eng::Ref<Eng::Slider> ChestBar;
        Eng::Ref<Eng::GameObject> ChestGlow;
        Eng::Ref<Eng::Text> ChestBarText;
        Eng::Ref<Eng::RectTransform> ChestInfo;
        // Rows made on demand: daily rows under the daily group, achievement rows under theirs, at
        // the given slot (0 at the top).
        std::function<GUIQuest::Widgets(bool achievement, int32_t slot)> CreateRow;
        // Moves an achievement row's root to a slot.
        std::function<void(Eng::GameObject& row, int32_t slot)> PlaceAchievementRow;
        Eng::Color SelectedTabColor = Eng::Color::White();
        Eng::Color TabColor = Eng::Color::White();
    };

    GUIQuestsPopup() = default;
    GUIQuestsPopup(Widgets widgets, GUIQuest::Look look) : m_Widgets(std::move(widgets)), m_Look(std::move(look)) {}

    // Wires the buttons and makes one row per current daily quest, the complete-all row and one row
    // per achievement; again at every menu start (the daily set may be new).
    void InitializeQuestsPopup(Quests::QuestSettings& quests);
    // Counts claimable quests per tab, shows the tabs' warning marks; returns the total.
    int32_t UpdateWarningSigns();
    void ShowPopupWindow() override;
    void ShowTab(e_QuestsTab tab);
    void OnChestButton();
    // Rows refresh, the achievements re-sort.
    void Refresh();

    e_QuestsTab CurrentTab() const { return m_Tab; }
    const std::deque<GUIQuest>& DailyRows() const { return m_DailyRows; }
    const std::deque<GUIQuest>& AchievementRows() const { return m_AchievementRows; }
    // Achievement row order as laid out (indices into AchievementRows).
    const std::vector<std::size_t>& AchievementOrder() const { return m_AchievementOrder; }
    // -1: no segment.
    float ChestBarValue() const { return m_ChestBarValue; }
    bool ChestGlowing() const { return m_ChestGlowing; }
    const std::string& ChestBarText() const { return m_ChestBarText; }
    bool InfoUnfolded() const { return m_InfoUnfolded; }
    int32_t DailyWarningCount() const { return m_DailyWarnings; }
    int32_t AchievementWarningCount() const { return m_AchievementWarnings; }

    // The days quest's bar: progress 0 or less -1, 1 at 0, then 0.25 a day.
    static float DaysBarValue(int32_t progress);

private:
    void SortAchievements();
    void UpdateChest();
    Eng::Sequence FoldInfoLater();
    Eng::Sequence PulseChest();

    Widgets m_Widgets;
    GUIQuest::Look m_Look;
    Quests::QuestSettings* m_Quests = nullptr;
    // Deques: the rows' claim buttons point at them.
    std::deque<GUIQuest> m_DailyRows;
    std::deque<GUIQuest> m_AchievementRows;
    std::vector<std::size_t> m_AchievementOrder;
    e_QuestsTab m_Tab = e_QuestsTab::Daily;
    float m_ChestBarValue = -1.0f;
    std::string m_ChestBarText;
    bool m_ChestGlowing = false;
    bool m_InfoUnfolded = false;
    bool m_ButtonsBound = false;
    int32_t m_DailyWarnings = 0;
    int32_t m_AchievementWarnings = 0;
    Eng::SequenceHandle m_Fold;
    Eng::SequenceHandle m_Pulse;
};

} // namespace Kav::Metagame::GUI
