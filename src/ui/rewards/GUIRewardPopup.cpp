#include "ui/rewards/GUIRewardPopup.h"

#include "metagame/rewards/RewardData.h"

#include <algorithm>

namespace Kav::Metagame::GUI {

GUIRewardPopup::GUIRewardPopup() = default;
GUIRewardPopup::~GUIRewardPopup() = default;

void GUIRewardPopup::AddRewardToStack(std::shared_ptr<const Rewards::RewardData> reward)
{
    if (reward && std::find(m_RewardsStack.begin(), m_RewardsStack.end(), reward) == m_RewardsStack.end())
        m_RewardsStack.push_back(std::move(reward));
}

void GUIRewardPopup::ShowRewardsInStack() {}
void GUIRewardPopup::OnButtonContinue() { ClearRewardPopup(); }
void GUIRewardPopup::ClearRewardPopup() { m_RewardsStack.clear(); }

} // namespace Kav::Metagame::GUI
