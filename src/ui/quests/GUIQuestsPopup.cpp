/*
 * Fills and drives the quests popup from QuestSettings. InitializeQuestsPopup binds the buttons
 * once, creates missing rows and binds each row in use to its quest; from then on Refresh is the
 * common path that rereads quest state into rows, achievement order, chest and warning marks. A
 * claim in a row changes the quest and then calls back into Refresh, and the chest button claims
 * the days quest and does the same. Values are kept in members as well as written to widgets, so
 * the popup also works where widgets are absent. The chest's pulse and the folding of its info box
 * run as sequences steered by members.
 */
#include "ui/quests/GUIQuestsPopup.h"

#include "core/systems/FormatNumber.h"
#include "engine/GameObject.h"
#include "engine/Services.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "metagame/quests/QuestSettings.h"
#include "ui/core/GUICore.h"

#include <algorithm>
#include <cmath>

namespace Kav::Metagame::GUI {

using Quests::e_QuestState;
using Core::GUI::GUICore;

namespace {

void SetText(const Eng::Ref<Eng::Text>& text, const std::string& value)
{
    if (Eng::Text* live = text.Get())
        live->SetText(value);
}

void SetActive(const Eng::Ref<Eng::GameObject>& object, bool active)
{
    if (Eng::GameObject* live = object.Get())
        live->SetActive(active);
}

// Slow at both ends, with the halves meeting at 0.5: t = 0.25 gives 0.125, t = 0.5 gives 0.5 and t
// = 0.75 gives 0.875.
float EaseInOutQuad(float t) { return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f; }

} // namespace

std::string QuestProgressText(int64_t progress, int64_t goal)
{
    // The inner max keeps the upper bound from falling below 0, because std::clamp is undefined
    // when its low bound exceeds its high one. With progress 130 and goal 100 the shown progress
    // is 100; with progress -3 it is 0.
    const int64_t shown = std::clamp<int64_t>(progress, 0, std::max<int64_t>(goal, 0));
    return Core::Systems::FormatNumber::NormalFormat(static_cast<float>(shown)) + "/" +
           Core::Systems::FormatNumber::NormalFormat(static_cast<float>(goal));
}

// ---- GUIQuest ------------------------------------------------------------------------------

void GUIQuest::InitializeGUIQuest(Quests::Quest& quest, bool achievement, std::function<void()> onClaimed)
{
    // The row keeps a plain pointer, so the quest must stay alive for as long as the row may be
    // updated or claimed, or until the row is bound to another quest.
    m_Quest = &quest;
    m_Achievement = achievement;
    m_OnClaimed = std::move(onClaimed);
    // The full width and the normal background colour are captured on the first binding only,
    // before UpdateQuestData alters them. On a later binding the row may be in its claimable look,
    // and capturing then would make the narrowed width and the claim colour the new normal.
    if (Eng::Text* description = m_Widgets.Description.Get())
        if (auto* rect = description->GetGameObject().GetComponent<Eng::RectTransform>(); rect && !m_Bound)
            m_DescriptionWidth = rect->SizeDelta().x;
    if (Eng::Image* background = m_Widgets.Background.Get(); background && !m_Bound)
        m_BackgroundColor = background->GetColor();
    if (Eng::Image* icon = m_Widgets.Icon.Get()) {
        icon->SetSprite(quest.Icon);
        const float scale = achievement ? 1.2f : 1.0f;
        icon->GetTransform().SetLocalScale(Eng::Vector3(scale, scale, 1.0f));
    }
    if (Eng::Image* reward = m_Widgets.RewardIcon.Get()) {
        using Rewards::e_RewardBasicType;
        switch (quest.RewardType) {
        case e_RewardBasicType::Gold: reward->SetSprite(m_Look->GoldIcon); break;
        case e_RewardBasicType::Gems: reward->SetSprite(m_Look->GemsIcon); break;
        case e_RewardBasicType::SmallKey: reward->SetSprite(m_Look->SmallKeyIcon); break;
        case e_RewardBasicType::BigKey: reward->SetSprite(m_Look->BigKeyIcon); break;
        case e_RewardBasicType::SuperSpeed: reward->SetSprite(m_Look->SuperSpeedIcon); break;
        }
    }
    // Added once, because another binding would add a second listener and one click would claim
    // twice. The listener captures this and reads m_Quest when clicked, so it follows a rebinding,
    // but the row must not move in memory.
    if (Eng::Button* claim = m_Widgets.ClaimButton.Get(); claim && !m_Bound)
        GUICore::AddOnClick(*claim, Eng::Delegate<>([this] { Claim(); }));
    m_Bound = true;
    UpdateQuestData();
}

// The row updates itself first, then tells its owner. In the popup the callback is Refresh, which
// updates the other rows too, since one claim can affect the order, the chest and the warning
// counts.
void GUIQuest::Claim()
{
    if (!m_Quest)
        return;
    m_Quest->ClaimQuestReward();
    UpdateQuestData();
    if (m_OnClaimed)
        m_OnClaimed();
}

void GUIQuest::UpdateQuestData()
{
    if (!m_Quest)
        return;
    const Quests::Quest& quest = *m_Quest;
    SetText(m_Widgets.Description, quest.GUIDescription);
    SetText(m_Widgets.RewardText, Core::Systems::FormatNumber::Format(Core::Systems::FormatNumber::c_TwoDecimalFormat,
                                                                      quest.Reward()));
    m_ProgressText = QuestProgressText(quest.CurrentProgress, quest.Goal());
    SetText(m_Widgets.Progress, m_ProgressText);
    // The share is clamped because progress may run past the goal, while the bar takes a value
    // from 0 to 1.
    if (Eng::Slider* bar = m_Widgets.Bar.Get())
        bar->SetNormalizedValue(std::clamp(quest.GetCurrentProgressPercentage(), 0.0f, 1.0f));
    // The state selects one of three looks: Claimable shows the button, the claim colour and a
    // narrower description; Completed swaps the reward for the completed mark; otherwise the row
    // shows its reward in the normal look.
    const bool completed = quest.QuestState == e_QuestState::Completed;
    m_ClaimShown = quest.QuestState == e_QuestState::Claimable;
    if (Eng::Button* claim = m_Widgets.ClaimButton.Get())
        claim->GetGameObject().SetActive(m_ClaimShown);
    SetActive(m_Widgets.Reward, !completed);
    SetActive(m_Widgets.CompletedMark, completed);
    // Computed from the saved full width and not from the current one, so repeated updates do not
    // shrink the text further. With a full width of 600 and a ClaimWidth of 150 it is 450 on every
    // claimable update, and 600 again afterwards.
    if (Eng::Text* description = m_Widgets.Description.Get())
        if (auto* rect = description->GetGameObject().GetComponent<Eng::RectTransform>())
            rect->SetSizeDelta({m_DescriptionWidth - (m_ClaimShown ? m_Look->ClaimWidth : 0.0f), rect->SizeDelta().y});
    if (Eng::Image* background = m_Widgets.Background.Get())
        background->SetColor(m_ClaimShown ? m_Look->ClaimColor : m_BackgroundColor);
}

// ---- GUIQuestsPopup -----------------------------------------------------------------------

float GUIQuestsPopup::DaysBarValue(int32_t progress)
{
    if (progress <= 0)
        return -1.0f;
    return static_cast<float>(progress - 1) * BAR_STEP;
}

void GUIQuestsPopup::InitializeQuestsPopup(Quests::QuestSettings& quests)
{
    m_Quests = &quests;
    // The popup is initialized again at later menu starts, and binding again would stack listeners
    // on the same buttons.
    if (!m_ButtonsBound) {
        m_ButtonsBound = true;
        const auto bind = [](const Eng::Ref<Eng::Button>& button, std::function<void()> action) {
            if (Eng::Button* live = button.Get())
                GUICore::AddOnClick(*live, Eng::Delegate<>(std::move(action)));
        };
        bind(m_Widgets.CloseButton, [this] { HidePopupWindow(); });
        bind(m_Widgets.BackgroundButton, [this] { HidePopupWindow(); });
        bind(m_Widgets.DailyTabButton, [this] { ShowTab(e_QuestsTab::Daily); });
        bind(m_Widgets.AchievementsTabButton, [this] { ShowTab(e_QuestsTab::Achievements); });
        bind(m_Widgets.ChestButton, [this] { OnChestButton(); });
    }

    // Rows are kept from an earlier start and rebound: their widgets live with the menu screen.
    std::vector<Quests::Quest*> daily = quests.CurrentDailyQuests;
    if (quests.CompleteAllDailyQuest)
        daily.push_back(quests.CompleteAllDailyQuest);
    const auto claimed = [this] { Refresh(); };
    // Rows are only added, never removed, as their claim buttons hold pointers to them;
    // emplace_back on a deque leaves existing elements where they are. Without CreateRow the row
    // gets empty widgets and still tracks its quest. Each row also points at m_Look, so the popup
    // itself must stay in place.
    while (m_DailyRows.size() < daily.size()) {
        GUIQuest::Widgets widgets;
        if (m_Widgets.CreateRow)
            widgets = m_Widgets.CreateRow(false, static_cast<int32_t>(m_DailyRows.size()));
        m_DailyRows.emplace_back(std::move(widgets), m_Look);
    }
    // Rows left over from a longer daily list are hidden. With 5 rows and 4 quests now, rows 0 to
    // 3 are bound and row 4 is switched off.
    for (std::size_t i = 0; i < m_DailyRows.size(); ++i) {
        const bool used = i < daily.size();
        SetActive(m_DailyRows[i].GetWidgets().Root, used);
        if (used)
            m_DailyRows[i].InitializeGUIQuest(*daily[i], false, claimed);
    }
    while (m_AchievementRows.size() < quests.Achievements.size()) {
        GUIQuest::Widgets widgets;
        if (m_Widgets.CreateRow)
            widgets = m_Widgets.CreateRow(true, static_cast<int32_t>(m_AchievementRows.size()));
        m_AchievementRows.emplace_back(std::move(widgets), m_Look);
    }
    for (std::size_t i = 0; i < quests.Achievements.size(); ++i)
        m_AchievementRows[i].InitializeGUIQuest(*quests.Achievements[i], true, claimed);
    // Comes after the binding loops, because sorting dereferences each row's quest.
    SortAchievements();
    UpdateChest();
    UpdateWarningSigns();
    ShowTab(m_Tab);
}

// The counts come from the quest settings, not from the rows, and are 0 before initialization.
// ShowPopupWindow relies on the stored counts to choose its tab.
int32_t GUIQuestsPopup::UpdateWarningSigns()
{
    m_DailyWarnings = m_Quests ? m_Quests->ClaimableDailyCount() : 0;
    m_AchievementWarnings = m_Quests ? m_Quests->ClaimableAchievementCount() : 0;
    SetActive(m_Widgets.DailyWarning, m_DailyWarnings > 0);
    SetText(m_Widgets.DailyWarningText, std::to_string(m_DailyWarnings));
    SetActive(m_Widgets.AchievementsWarning, m_AchievementWarnings > 0);
    SetText(m_Widgets.AchievementsWarningText, std::to_string(m_AchievementWarnings));
    return m_DailyWarnings + m_AchievementWarnings;
}

void GUIQuestsPopup::ShowPopupWindow()
{
    // Must run before the choice below, which reads the warning counts it updates. Daily wins if
    // both tabs have something to claim; with nothing to claim, the last tab stays. The base class
    // shows the window last, once the content is up to date.
    Refresh();
    if (m_DailyWarnings > 0)
        ShowTab(e_QuestsTab::Daily);
    else if (m_AchievementWarnings > 0)
        ShowTab(e_QuestsTab::Achievements);
    else
        ShowTab(m_Tab);
    GUIPopupWindow::ShowPopupWindow();
}

void GUIQuestsPopup::Refresh()
{
    for (GUIQuest& row : m_DailyRows)
        row.UpdateQuestData();
    for (GUIQuest& row : m_AchievementRows)
        row.UpdateQuestData();
    SortAchievements();
    UpdateChest();
    UpdateWarningSigns();
    Quests::QuestSettings::UpdateClaimableState();
}

void GUIQuestsPopup::ShowTab(e_QuestsTab tab)
{
    m_Tab = tab;
    SetActive(m_Widgets.DailyGroup, tab == e_QuestsTab::Daily);
    SetActive(m_Widgets.AchievementsGroup, tab == e_QuestsTab::Achievements);
    if (Eng::Image* daily = m_Widgets.DailyTabImage.Get())
        daily->SetColor(tab == e_QuestsTab::Daily ? m_Widgets.SelectedTabColor : m_Widgets.TabColor);
    if (Eng::Image* achievements = m_Widgets.AchievementsTabImage.Get())
        achievements->SetColor(tab == e_QuestsTab::Achievements ? m_Widgets.SelectedTabColor : m_Widgets.TabColor);
}

// Sorts indices and leaves the rows in place, since the claim buttons point at the row objects.
// Only rows that have both a widget row and an achievement are counted, which are the ones
// InitializeQuestsPopup has bound.
void GUIQuestsPopup::SortAchievements()
{
    const std::size_t count = m_Quests ? std::min(m_AchievementRows.size(), m_Quests->Achievements.size()) : 0;
    m_AchievementOrder.clear();
    for (std::size_t i = 0; i < count; ++i)
        m_AchievementOrder.push_back(i);
    const auto rank = [](const Quests::Quest& quest) {
        switch (quest.QuestState) {
        case e_QuestState::Claimable: return 0;
        case e_QuestState::Available: return 1;
        case e_QuestState::Completed: return 2;
        }
        // Reached only by a state outside the three above, which then sorts with the available
        // quests.
        return 1;
    };
    // Rank decides first, then the larger progress share; the stable sort keeps the settings'
    // order on ties. For available at 0.2, available at 0.8, claimable and completed, in that
    // order, the result is 2, 1, 0, 3.
    std::stable_sort(m_AchievementOrder.begin(), m_AchievementOrder.end(), [&](std::size_t a, std::size_t b) {
        const Quests::Quest& first = *m_AchievementRows[a].BoundQuest();
        const Quests::Quest& second = *m_AchievementRows[b].BoundQuest();
        if (rank(first) != rank(second))
            return rank(first) < rank(second);
        return first.GetCurrentProgressPercentage() > second.GetCurrentProgressPercentage();
    });
    // Each slot takes the row whose index stands there: with the order 2, 1, 0, 3, row 2 moves to
    // slot 0 at the top.
    if (m_Widgets.PlaceAchievementRow)
        for (std::size_t slot = 0; slot < m_AchievementOrder.size(); ++slot)
            if (Eng::GameObject* root = m_AchievementRows[m_AchievementOrder[slot]].GetWidgets().Root.Get())
                m_Widgets.PlaceAchievementRow(*root, static_cast<int32_t>(slot));
}

void GUIQuestsPopup::UpdateChest()
{
    Quests::Quest* days = m_Quests ? m_Quests->CompleteAllDailyQuestDays : nullptr;
    if (!days)
        return;
    m_ChestBarValue = DaysBarValue(days->CurrentProgress);
    if (Eng::Slider* bar = m_Widgets.ChestBar.Get()) {
        bar->GetGameObject().SetActive(true);
        // The bar has no way to show the -1 of "no day yet", so it is drawn as empty;
        // m_ChestBarValue keeps the difference.
        bar->SetNormalizedValue(std::max(m_ChestBarValue, 0.0f));
    }
    m_ChestBarText = QuestProgressText(days->CurrentProgress, days->Goal());
    SetText(m_Widgets.ChestBarText, m_ChestBarText);
    const bool glowing = days->QuestState == e_QuestState::Claimable;
    SetActive(m_Widgets.ChestGlow, glowing);
    // Only the change from not glowing to glowing starts a pulse, so the many refreshes while the
    // chest stays claimable do not start more. The flag is set before the start because the
    // sequence's loop runs only while it is true; when the assignment below clears it, the loop
    // ends by itself.
    if (glowing && !m_ChestGlowing) {
        m_ChestGlowing = true;
        m_Pulse = StartSequence(PulseChest(), "GUIQuestsPopup.PulseChest");
    }
    m_ChestGlowing = glowing;
}

void GUIQuestsPopup::OnChestButton()
{
    Quests::Quest* days = m_Quests ? m_Quests->CompleteAllDailyQuestDays : nullptr;
    // Two uses of one button: a claimable, glowing chest is claimed, and in any other case the
    // click unfolds the info box. The flag is cleared before the claim to stop the pulse, and
    // Refresh then works out bar and glow anew from the quest's state.
    if (days && days->QuestState == e_QuestState::Claimable && m_ChestGlowing) {
        m_ChestGlowing = false;
        m_ChestBarValue = -1.0f;
        SetActive(m_Widgets.ChestGlow, false);
        days->ClaimQuestReward();
        Refresh();
        return;
    }
    m_InfoUnfolded = true;
    if (Eng::RectTransform* info = m_Widgets.ChestInfo.Get())
        info->GetGameObject().SetActive(true);
    m_Fold = StartSequence(FoldInfoLater(), "GUIQuestsPopup.FoldInfo");
}

Eng::Sequence GUIQuestsPopup::FoldInfoLater()
{
    co_await Eng::WaitReal(INFO_SHOWN_SECONDS);
    m_InfoUnfolded = false;
    // The widget is looked up again after the wait, and the read-out is cleared even if it is
    // gone.
    if (Eng::RectTransform* info = m_Widgets.ChestInfo.Get())
        info->GetGameObject().SetActive(false);
}

// Grows and shrinks the chest in a loop: phase runs from 0 to 2 over 2.4 s and is mirrored above
// 1, so the scale returns the way it came. At 0.6 s phase is 0.5 and the scale 1.1, at 1.2 s it
// peaks at 1.2, and at 1.8 s phase 1.5 mirrors to 0.5 and gives 1.1 again. Once the flag clears,
// the scale is put back to 1, as the loop can end at any point of the swing.
Eng::Sequence GUIQuestsPopup::PulseChest()
{
    double elapsed = 0.0;
    while (m_ChestGlowing) {
        co_await Eng::NextFrame();
        elapsed += Eng::Services::Engine().RealDeltaTime();
        const double phase = std::fmod(elapsed, 2.0 * CHEST_PULSE_SECONDS) / CHEST_PULSE_SECONDS;
        const float t = EaseInOutQuad(static_cast<float>(phase <= 1.0 ? phase : 2.0 - phase));
        const float scale = 1.0f + (CHEST_PULSE_SCALE - 1.0f) * t;
        if (Eng::Button* chest = m_Widgets.ChestButton.Get())
            chest->GetTransform().SetLocalScale(Eng::Vector3(scale, scale, 1.0f));
    }
    // Rewound.
    if (Eng::Button* chest = m_Widgets.ChestButton.Get())
        chest->GetTransform().SetLocalScale(Eng::Vector3(1.0f, 1.0f, 1.0f));
}

} // namespace Kav::Metagame::GUI
