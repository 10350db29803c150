/*
 * Presents a stack of rewards one at a time and, when there was more than one, ends with a summary
 * of them. Rewards are queued with AddRewardToStack, ShowRewardsInStack opens the window on the
 * current one, and each press of the continue button moves the index on until ClearRewardPopup
 * resets everything for the next batch. What is shown is first written to RewardView values and
 * then copied to the widgets by Apply, so the state exists even where a widget is absent.
 * InitializeRewardPopup has to run first, as it connects the button and publishes this popup
 * through GUIMenuManager.
 */
#include "ui/rewards/GUIRewardPopup.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/audio/AudioClips.h"
#include "gameplay/audio/AudioManager.h"
#include "metagame/rewards/RewardData.h"
#include "ui/core/GUICore.h"
#include "ui/menu/GUIMenuManager.h"

#include <algorithm>

namespace Kav::Metagame::GUI {

namespace {

constexpr Eng::Color YELLOW{1.0f, 0.92f, 0.016f, 1.0f};

} // namespace

GUIRewardPopup::GUIRewardPopup() = default;

GUIRewardPopup::GUIRewardPopup(Widgets widgets) : m_Widgets(std::move(widgets)) {}

GUIRewardPopup::GUIRewardPopup(Widgets widgets, Sprites sprites)
    : m_Widgets(std::move(widgets)), m_Sprites(std::move(sprites))
{
}

GUIRewardPopup::~GUIRewardPopup() = default;

void GUIRewardPopup::InitializeRewardPopup()
{
    // The flag keeps a second call from adding the handler again; with two handlers one press
    // would advance two rewards.
    if (Eng::Button* button = m_Widgets.ContinueButton.Get(); button && !m_ContinueBound) {
        Core::GUI::GUICore::AddOnClick(*button, Eng::Delegate<>(this, &GUIRewardPopup::OnButtonContinue));
        m_ContinueBound = true;
    }
    GUIMenuManager::RewardPopup = this;
}

// Clears the shared pointer only if it still refers to this popup, so destroying an old popup does
// not unregister a newer one.
void GUIRewardPopup::OnDestroy()
{
    if (GUIMenuManager::RewardPopup == this)
        GUIMenuManager::RewardPopup = nullptr;
}

// Null rewards and ones already in the stack are ignored. The comparison is between pointers, so
// two separate objects with equal contents both stay. The second accepted reward turns on
// m_Multiple, which brings in the remaining counter and the summary.
void GUIRewardPopup::AddRewardToStack(std::shared_ptr<const Rewards::RewardData> reward)
{
    if (!reward || std::find(m_RewardsStack.begin(), m_RewardsStack.end(), reward) != m_RewardsStack.end())
        return;
    m_RewardsStack.push_back(std::move(reward));
    if (m_RewardsStack.size() > 1)
        m_Multiple = true;
}

void GUIRewardPopup::ShowRewardsInStack()
{
    // 1.
    if (m_RewardsStack.empty() || m_CurrentStackIndex >= static_cast<int32_t>(m_RewardsStack.size()))
        return;
    // The window opens only for the first reward of a batch; later calls from the continue button
    // reuse the open one.
    if (!m_Open) {
        m_Open = true;
        ShowPopupWindow();
    }
    PlayClaimSound();
    PopSingleViewIn();

    // 2.
    const Rewards::RewardData& reward = *m_RewardsStack[static_cast<std::size_t>(m_CurrentStackIndex)];
    FillSingleView(reward);

    // 3.
    if (!m_Multiple)
        return;
    // Counts the rewards after the current one: with 3 in the stack, index 0 gives 3 - 0 - 1 = 2
    // and the last one gives 0.
    const auto remaining = static_cast<int32_t>(m_RewardsStack.size()) - m_CurrentStackIndex - 1;
    SetRemaining(true, std::string(REMAINING_TEXT) + std::to_string(remaining));
    const auto index = static_cast<std::size_t>(m_CurrentStackIndex);
    // Views and widgets grow together so that one index fits both lists. They survive
    // ClearRewardPopup and are reused by later batches, so CreateSummaryView runs once per
    // position. Without that callback empty widgets are stored, which Apply skips.
    while (m_SummaryViews.size() <= index) {
        m_SummaryViews.emplace_back();
        m_SummaryWidgets.push_back(m_Widgets.CreateSummaryView
                                       ? m_Widgets.CreateSummaryView(static_cast<int32_t>(m_SummaryWidgets.size()))
                                       : RewardViewWidgets{});
    }
    // Chests and boosters are the wrapping of what they gave; the summary lists the contents.
    const Rewards::e_RewardType type = reward.GetRewardType();
    RewardView& summary = m_SummaryViews[index];
    summary.Shown = type == Rewards::e_RewardType::Basic || type == Rewards::e_RewardType::Card;
    summary.FrameShown = true;
    // Copied from the single view, so FillSingleView must already have run for this reward. The
    // frame is always shown here, and a basic reward then uses the default frame that was set for
    // it.
    summary.Frame = m_SingleView.Frame;
    summary.Icon = m_SingleView.Icon;
    summary.Label.clear();
    summary.Value = m_SingleView.Value;
    summary.ValueColor = m_SingleView.ValueColor;
    Apply(summary, m_SummaryWidgets[index]);
}

// Starts from a fresh view, so nothing from the previous reward lingers in fields that a case
// leaves alone. The casts rely on GetRewardType matching the actual class of the reward; a new
// type needs its own case and a matching class.
void GUIRewardPopup::FillSingleView(const Rewards::RewardData& reward)
{
    RewardView view;
    view.Shown = true;
    view.Frame = m_Sprites.DefaultFrame;
    switch (reward.GetRewardType()) {
    case Rewards::e_RewardType::Basic: {
        const auto& basic = static_cast<const Rewards::RewardDataBasic&>(reward);
        view.Icon = GetBasicRewardSprite(basic.RewardBasicType);
        view.Label = GetBasicRewardLabel(basic.RewardBasicType);
        // A RewardValue of 50 is shown as x50; cards show their value without the prefix.
        view.Value = "x" + reward.RewardValue;
        break;
    }
    case Rewards::e_RewardType::Card: {
        const auto& card = static_cast<const Rewards::RewardDataCard&>(reward);
        view.FrameShown = true;
        view.Frame = GetCardFrameSprite(card.CardRarity);
        view.Icon = card.CardIcon;
        view.Label = card.CardName;
        view.Value = reward.RewardValue;
        view.ValueColor = card.Unlocked ? YELLOW : Eng::Color::White();
        break;
    }
    case Rewards::e_RewardType::Chest: {
        const auto& chest = static_cast<const Rewards::RewardDataChest&>(reward);
        view.Icon = chest.ChestIcon;
        view.Label = chest.Name;
        break;
    }
    case Rewards::e_RewardType::Booster: {
        const auto& booster = static_cast<const Rewards::RewardDataBooster&>(reward);
        view.Icon = booster.BoosterIcon;
        view.Label = booster.Name;
        view.Value = booster.Description;
        break;
    }
    }
    m_SingleView = std::move(view);
    Apply(m_SingleView, m_Widgets.Single);
}

// Advances first and then decides. With two rewards, the first press shows index 1, the second
// reaches 2 and opens the summary, and the third reaches 3 and clears. With a single reward the
// first press clears at once.
void GUIRewardPopup::OnButtonContinue()
{
    ++m_CurrentStackIndex;
    if (m_CurrentStackIndex < static_cast<int32_t>(m_RewardsStack.size())) {
        ShowRewardsInStack();
        return;
    }
    if (!m_Multiple) {
        ClearRewardPopup();
        return;
    }
    // The summary; the next press clears.
    m_Multiple = false;
    // Hides the counter but keeps its text. The argument is the member that SetRemaining assigns
    // to, which is harmless self-assignment for a string.
    SetRemaining(false, m_RemainingText);
    SetSingleViewShown(false);
    SetSummaryShown(true);
    PlayClaimSound();
}

// Returns the popup to its starting state, with the single view on and the summary and counter
// off, ready for a new stack. The window is hidden only if it was open, so calling this on a
// closed popup does not hide it twice. Summary views are switched off rather than removed, because
// a shorter batch later would otherwise still show the old entries.
void GUIRewardPopup::ClearRewardPopup()
{
    if (m_Open) {
        m_Open = false;
        HidePopupWindow();
    }
    m_RewardsStack.clear();
    m_CurrentStackIndex = 0;
    m_Multiple = false;
    SetSummaryShown(false);
    SetSingleViewShown(true);
    SetRemaining(false, {});
    for (std::size_t i = 0; i < m_SummaryViews.size(); ++i) {
        m_SummaryViews[i].Shown = false;
        if (Eng::GameObject* root = m_SummaryWidgets[i].Root.Get())
            root->SetActive(false);
    }
}

std::string GUIRewardPopup::GetBasicRewardSprite(Rewards::e_RewardBasicType type) const
{
    switch (type) {
    case Rewards::e_RewardBasicType::Gold: return m_Sprites.GoldIcon;
    case Rewards::e_RewardBasicType::Gems: return m_Sprites.GemsIcon;
    case Rewards::e_RewardBasicType::SmallKey: return m_Sprites.SmallKeyIcon;
    case Rewards::e_RewardBasicType::BigKey: return m_Sprites.BigKeyIcon;
    case Rewards::e_RewardBasicType::SuperSpeed: return m_Sprites.SuperSpeedIcon;
    }
    return {};
}

// The two key labels carry a second, smaller yellow line written as rich text markup. A value
// outside the listed types gives an empty label.
std::string GUIRewardPopup::GetBasicRewardLabel(Rewards::e_RewardBasicType type)
{
    switch (type) {
    case Rewards::e_RewardBasicType::Gold: return "Gold";
    case Rewards::e_RewardBasicType::Gems: return "Gems";
    case Rewards::e_RewardBasicType::SmallKey: return "Silver Key<br><size=70%><color=yellow>Unlocks chest in Store";
    case Rewards::e_RewardBasicType::BigKey: return "Golden Key<br><size=70%><color=yellow>Unlocks chest in Store";
    case Rewards::e_RewardBasicType::SuperSpeed: return "Super Speed";
    }
    return {};
}

// Rarities 1 to 4 have their own frames; 0 and any other number fall back to the default frame.
std::string GUIRewardPopup::GetCardFrameSprite(int32_t rarity) const
{
    switch (rarity) {
    case 1: return m_Sprites.UncommonFrame;
    case 2: return m_Sprites.RareFrame;
    case 3: return m_Sprites.EpicFrame;
    case 4: return m_Sprites.LegendaryFrame;
    default: return m_Sprites.DefaultFrame;
    }
}

// Stretches the single view vertically from nothing to POP_IN_SCALE and then settles it at its
// full height of 1. Only the y scale changes.
void GUIRewardPopup::PopSingleViewIn()
{
    Eng::GameObject* root = m_Widgets.Single.Root.Get();
    if (!root)
        return;
    Eng::Transform& transform = root->GetTransform();
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    // A quick press can arrive while the last pop is still running. Both tweens below carry this
    // transform as their target, so this call removes them, including a settle that is still
    // waiting, before they can compete with the new pair.
    tweens.KillByTarget(&transform);
    // The tweens may run after the view is destroyed, so they hold a Ref: the getter then answers
    // 1 and the setter does nothing.
    const Eng::Ref<Eng::GameObject> view(root);
    const auto height = [view] { return view ? view->GetTransform().LocalScale().y : 1.0f; };
    const auto setHeight = [view](float y) {
        if (Eng::GameObject* live = view.Get()) {
            Eng::Vector3 scale = live->GetTransform().LocalScale();
            scale.y = y;
            live->GetTransform().SetLocalScale(scale);
        }
    };
    setHeight(0.0f);
    tweens.To(height, setHeight, POP_IN_SCALE, POP_IN_DURATION)
        .SetTarget(&transform)
        .SetEase(Eng::e_Ease::InQuad)
        .SetRealTime(true);
    // Delayed by the length of the first tween, so the two run one after the other on the same
    // scale.
    tweens.To(height, setHeight, 1.0f, POP_SETTLE_DURATION)
        .SetTarget(&transform)
        .SetDelay(POP_IN_DURATION)
        .SetEase(Eng::e_Ease::OutQuad)
        .SetRealTime(true);
}

void GUIRewardPopup::PlayClaimSound()
{
    ++m_ClaimSoundsPlayed;
    Audio::AudioManager::PlaySound(Audio::AudioClips::ClaimReward);
}

// The flag is recorded even when there is no object to switch. SetSummaryShown and SetRemaining
// work the same way.
void GUIRewardPopup::SetSingleViewShown(bool shown)
{
    m_SingleViewShown = shown;
    if (Eng::GameObject* root = m_Widgets.Single.Root.Get())
        root->SetActive(shown);
}

void GUIRewardPopup::SetSummaryShown(bool shown)
{
    m_SummaryShown = shown;
    if (Eng::GameObject* group = m_Widgets.SummaryGroup.Get())
        group->SetActive(shown);
}

void GUIRewardPopup::SetRemaining(bool shown, const std::string& text)
{
    m_RemainingShown = shown;
    m_RemainingText = text;
    if (Eng::GameObject* group = m_Widgets.RemainingGroup.Get())
        group->SetActive(shown);
    if (Eng::Text* label = m_Widgets.RemainingText.Get())
        label->SetText(text);
}

// Every widget is optional and is skipped when its Ref is empty, so views of different make-up,
// such as a summary entry without a label, can share this function.
void GUIRewardPopup::Apply(const RewardView& view, const RewardViewWidgets& widgets)
{
    if (Eng::GameObject* root = widgets.Root.Get())
        root->SetActive(view.Shown);
    if (Eng::Image* frame = widgets.Frame.Get()) {
        frame->GetGameObject().SetActive(view.FrameShown);
        frame->SetSprite(view.Frame);
    }
    if (Eng::Image* icon = widgets.Icon.Get())
        icon->SetSprite(view.Icon);
    if (Eng::Text* label = widgets.Label.Get())
        label->SetText(view.Label);
    if (Eng::Text* value = widgets.Value.Get()) {
        value->SetText(view.Value);
        value->SetColor(view.ValueColor);
    }
}

} // namespace Kav::Metagame::GUI
