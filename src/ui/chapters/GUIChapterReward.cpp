/*
 * Shows one chapter reward on a button and handles its tap. SetupChapterReward stores a pointer to
 * the reward and draws its state; the tap handler reads the state afresh through that pointer,
 * claims if possible, and runs the set-up again to redraw. The button holds no copy of the state,
 * so a change made elsewhere shows only at the next set-up.
 */
#include "ui/chapters/GUIChapterReward.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "metagame/progression/ChapterRewardData.h"
#include "ui/core/GUICore.h"
#include "ui/menu/GUIMenuManager.h"

namespace Kav::Metagame::GUI {

using Progression::e_ChapterRewardState;

void GUIChapterReward::BindButton()
{
    if (m_ButtonBound)
        return;
    // The flag is set only once a button was found, so a later set-up tries again if the widget
    // was missing.
    if (Eng::Button* button = m_Widgets.Button.Get()) {
        Core::GUI::GUICore::AddOnClick(*button, Eng::Delegate<>(this, &GUIChapterReward::OnChapterRewardButton));
        m_ButtonBound = true;
    }
}

void GUIChapterReward::SetupChapterReward(Progression::ChapterRewardData& reward)
{
    BindButton();
    m_Reward = &reward;
    // Read once, so that mark, highlight and chest colour agree with each other.
    const e_ChapterRewardState state = reward.State();
    if (Eng::Text* level = m_Widgets.Level.Get())
        level->SetText(LEVEL_PREFIX + std::to_string(reward.RequiredLevel));
    if (Eng::GameObject* mark = m_Widgets.ClaimedMark.Get())
        mark->SetActive(state == e_ChapterRewardState::Claimed);
    if (Eng::GameObject* highlight = m_Widgets.Highlight.Get())
        highlight->SetActive(state == e_ChapterRewardState::Claimable);
    if (Eng::Image* chest = m_Widgets.Chest.Get()) {
        chest->SetSprite(reward.Index() == END_CHEST_REWARD_INDEX ? m_Widgets.EndChestSprite : m_Widgets.ChestSprite);
        // White is set explicitly because the same button is reused for other chapters and may
        // still carry the claimed colour.
        chest->SetColor(state == e_ChapterRewardState::Claimed ? m_Widgets.ClaimedChestColor : Eng::Color::White());
    }
}

Eng::Vector2 GUIChapterReward::PositionOnCanvas() const
{
    // The menu places its messages in the root canvas's units, about its centre.
    const Eng::RectTransform* own = GetComponent<Eng::RectTransform>();
    // Climbs to the topmost transform, whose RectTransform serves as the canvas. If either
    // rectangle is missing or the conversion yields nothing, a default vector is returned and the
    // message is still shown.
    const Eng::Transform* root = &GetTransform();
    while (root->Parent())
        root = root->Parent();
    const auto* canvas = root->GetGameObject().GetComponent<Eng::RectTransform>();
    if (!own || !canvas)
        return {};
    return canvas->ScreenToLocal(own->WorldCenter()).value_or(Eng::Vector2{});
}

void GUIChapterReward::OnChapterRewardButton()
{
    Progression::ChapterRewardData* reward = m_Reward;
    if (!reward)
        return;
    if (reward->State() == e_ChapterRewardState::Locked) {
        // A tap on a locked reward says what it waits for.
        if (GUIMenuManager* menu = GUIMenuManager::Instance)
            menu->ShowFloatingTextNegative(PositionOnCanvas(), LOCKED_PREFIX + std::to_string(reward->RequiredLevel));
        return;
    }
    // Locked was handled above, so this stops taps on a reward already claimed from claiming it
    // twice.
    if (reward->State() != e_ChapterRewardState::Claimable)
        return;
    reward->ClaimChapterReward();
    // Draws the state as it stands after the claim, which takes the highlight off once the reward
    // counts as claimed.
    SetupChapterReward(*reward);
}

} // namespace Kav::Metagame::GUI
