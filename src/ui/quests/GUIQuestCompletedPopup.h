#pragma once
// The quest-completed notice: a banner that shows the quests that reached their goal one after the
// other ("Daily Quest Completed" or "Achievement Completed", the description and the icon), each
// for 2.5 s, without taking touches. A quest queues itself from ProgressQuest in any phase; the
// queue plays on real time from the popup's own sequence. One per scene (the menu's and the run's),
// published by game state while it lives; without widgets it keeps its read-outs only.

#include "engine/Object.h"
#include "engine/Sequence.h"
#include "metagame/state/e_GameState.h"
#include "ui/core/GUIPopupWindow.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace Eng {
class Image;
class Text;
} // namespace Eng

namespace Kav::Metagame::Quests {
class Quest;
}

namespace Kav::Metagame::GUI {

class GUIQuestCompletedPopup : public GUIPopupWindow {
public:
    static constexpr double START_DELAY_SECONDS = 0.2;
    static constexpr double SHOW_SECONDS = 2.5;
    static constexpr double GAP_SECONDS = 0.1;
    static constexpr float DAILY_ICON_SCALE = 1.2f;
    static constexpr std::string_view DAILY_TITLE = "Daily Quest Completed";
    static constexpr std::string_view ACHIEVEMENT_TITLE = "Achievement Completed";

    struct Widgets {
        Eng::Ref<Eng::Text> Title;
        Eng::Ref<Eng::Text> Description;
        Eng::Ref<Eng::Image> Icon;
    };

    GUIQuestCompletedPopup() = default;
    GUIQuestCompletedPopup(Widgets widgets, Metagame::e_GameState scene) : m_Widgets(widgets), m_Scene(scene) {}

    // The popup of the scene in that state, or nullptr.
    static GUIQuestCompletedPopup* ForGameState(Metagame::e_GameState state);

    void AddQuestToQueue(const Quests::Quest& quest);

    std::size_t QueuedQuests() const { return m_Queue.size(); }
    int32_t NoticesShown() const { return m_NoticesShown; }
    const std::string& ShownTitle() const { return m_Title; }
    const std::string& ShownDescription() const { return m_Description; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Notice {
        std::string Title;
        std::string Description;
        std::string Icon;
        bool Daily = false;
    };
    Eng::Sequence PlayQueue();

    Widgets m_Widgets;
    Metagame::e_GameState m_Scene = Metagame::e_GameState::Menu;
    std::deque<Notice> m_Queue;
    bool m_Playing = false;
    int32_t m_NoticesShown = 0;
    std::string m_Title;
    std::string m_Description;

    static inline GUIQuestCompletedPopup* s_Menu = nullptr;
    static inline GUIQuestCompletedPopup* s_Run = nullptr;
};

} // namespace Kav::Metagame::GUI
