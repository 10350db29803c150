#pragma once
// One reward button of the chapter book screen: the level it needs ("Level<br>25"), its chest and
// its state (locked: plain; claimable: highlighted; claimed: a mark and a grey chest). A tap
// claims a claimable reward, which pays it through the reward popup, and shows the new state.
// A tap on a locked reward shows the menu's short message of what it waits for. The book screen
// sets it up with the shown chapter's rewards; taps arrive in the input phase.

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <string>

namespace Eng {
class Button;
class GameObject;
class Image;
class Text;
} // namespace Eng
namespace Kav::Metagame::Progression {
class ChapterRewardData;
}

namespace Kav::Metagame::GUI {

class GUIChapterReward : public Eng::Behaviour {
public:
    static constexpr const char* LEVEL_PREFIX = "Level<br>";
    static constexpr const char* LOCKED_PREFIX = "Beat Level ";
    // The last of a chapter's three rewards shows the chapter's end chest.
    static constexpr int32_t END_CHEST_REWARD_INDEX = 2;

    struct Widgets {
        Eng::Ref<Eng::Button> Button;
        Eng::Ref<Eng::Image> Chest;
        Eng::Ref<Eng::GameObject> Highlight;
        Eng::Ref<Eng::GameObject> ClaimedMark;
        Eng::Ref<Eng::Text> Level;
        std::string ChestSprite;
        std::string EndChestSprite;
        Eng::Color ClaimedChestColor{0.5f, 0.5f, 0.5f, 1.0f};
    };

    GUIChapterReward() = default;
    explicit GUIChapterReward(Widgets widgets) : m_Widgets(std::move(widgets)) {}

    // The reward must outlive the button (the registry's chapters hold it).
    void SetupChapterReward(Progression::ChapterRewardData& reward);
    // The press: claims the reward when it is claimable, then shows its state.
    void OnChapterRewardButton();
    // nullptr before the first set-up.
    const Progression::ChapterRewardData* Reward() const { return m_Reward; }

private:
    void BindButton();
    Eng::Vector2 PositionOnCanvas() const;

    Widgets m_Widgets;
    Progression::ChapterRewardData* m_Reward = nullptr;
    bool m_ButtonBound = false;
};

} // namespace Kav::Metagame::GUI
