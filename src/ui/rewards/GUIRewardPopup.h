#pragma once
// The reward popup: the one queue through which every reward source shows what it paid. Sources
// queue records, then call ShowRewardsInStack once; the player steps through them with Continue
// and, when there were several, sees a summary. Built into the menu's popup container.

#include "ui/core/GUIPopupWindow.h"

#include <memory>
#include <vector>

namespace Kav::Metagame::Rewards {
class RewardData;
}

namespace Kav::Metagame::GUI {

class GUIRewardPopup : public GUIPopupWindow {
public:
    GUIRewardPopup();
    ~GUIRewardPopup() override;

    void InitializeRewardPopup() {}

    // The same record queued twice is shown once.
    void AddRewardToStack(std::shared_ptr<const Rewards::RewardData> reward);
    void ShowRewardsInStack();
    void OnButtonContinue();
    void ClearRewardPopup();
    bool HasRewards() const { return !m_RewardsStack.empty(); }

private:
    std::vector<std::shared_ptr<const Rewards::RewardData>> m_RewardsStack;
};

} // namespace Kav::Metagame::GUI
