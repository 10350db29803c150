#pragma once
// The free-rewards popup: the current set's six rewards, each available (the next one), claimed or
// not yet reachable, and the claim button that plays a rewarded advert for the next one; once all
// six are taken it shows when a new set comes, counting down once per second while it is shown.
// Built by the store view's builder into the menu's popup container; the store view opens it and
// refreshes it after each reward (SetDailyRewardProgress). Main thread only.

#include "engine/Delegate.h"
#include "engine/Object.h"
#include "ui/core/GUIPopupWindow.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Eng {
class Button;
class GameObject;
class Image;
class Text;
} // namespace Eng
namespace Kav::Metagame::Shop {
struct SingleFreeReward;
}

namespace Kav::Metagame::GUI {

class GUIFreeRewardsPopup : public GUIPopupWindow {
public:
    enum class e_RewardState : int32_t { Available = 0, Claimed = 1, Unavailable = 2 };

    struct RewardWidgets {
        Eng::Ref<Eng::GameObject> Root;
        Eng::Ref<Eng::GameObject> Content;
        Eng::Ref<Eng::Image> Icon;
        Eng::Ref<Eng::Text> Text;
        Eng::Ref<Eng::GameObject> ClaimedMark;
        Eng::Ref<Eng::Image> Shadow;
    };

    struct Widgets {
        std::array<RewardWidgets, 6> Rewards;
        Eng::Ref<Eng::GameObject> RewardsGroup;
        Eng::Ref<Eng::Button> ClaimButton;
        Eng::Ref<Eng::GameObject> ComeBackGroup;
        Eng::Ref<Eng::Text> ComeBackTime;
        std::vector<Eng::Ref<Eng::Button>> CloseButtons;
    };

    GUIFreeRewardsPopup() = default;
    explicit GUIFreeRewardsPopup(Widgets widgets) : m_Widgets(std::move(widgets)) {}

    void InitializeFreeRewardsPopup();
    void ShowPopupWindow() override;
    void HidePopupWindow() override;
    void SetDailyRewardProgress();
    void OnClaimButton();

    // " Big Chest" for a small key, "5 Gems" and so on.
    static std::string RewardText(const Shop::SingleFreeReward& reward);
    static std::string RewardIcon(const Shop::SingleFreeReward& reward);

    // Read-outs.
    e_RewardState RewardState(int32_t index) const { return m_States[static_cast<std::size_t>(index)]; }
    const std::string& RewardTextShown(int32_t index) const { return m_Texts[static_cast<std::size_t>(index)]; }
    bool ComeBackShown() const { return m_ComeBackShown; }
    const std::string& ComeBackText() const { return m_ComeBackText; }

protected:
    void OnDisable() override;

private:
    void CountDown();
    void SetCountdownRegistered(bool registered);

    Widgets m_Widgets;
    std::array<e_RewardState, 6> m_States{};
    std::array<std::string, 6> m_Texts;
    bool m_ComeBackShown = false;
    std::string m_ComeBackText;
    int32_t m_RemainingSeconds = 0;
    bool m_CountdownRegistered = false;
    Eng::Delegate<> m_CountdownTick;
};

} // namespace Kav::Metagame::GUI
