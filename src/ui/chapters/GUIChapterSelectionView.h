#pragma once
// The chapter book screen: a ring of three chapter cards over the open book (the book's page
// chapter in the middle, its neighbours at the sides, smaller and faded), the chapter's
// description, and either its three reward buttons (unlocked) or what unlocks it (locked). The
// back button returns to the menu; the page arrows turn the book's page as a swipe does.
//
// One per menu scene, built by BuildChapterViews into the menu's chapter-selection group. The menu
// manager initialises it at every menu start and fills it when it opens the book; the book
// (MenuSceneManager) drives Swipe and SetupChaptersInfo from its page turns, for which the view
// registers itself with the book at initialisation. Swipes are tweens on game time.

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <array>
#include <cstdint>
#include <string>

namespace Eng {
class Button;
class GameObject;
class Text;
} // namespace Eng
namespace Kav::Metagame::Progression {
class ChapterSettings;
}

namespace Kav::Metagame::GUI {

class GUIChapterBasicInfo;
class GUIChapterReward;

class GUIChapterSelectionView : public Eng::Behaviour {
public:
    static constexpr int32_t CARD_COUNT = 3;
    static constexpr int32_t START_CARD_INDEX = 1;
    static constexpr int32_t REWARD_COUNT = 3;
    static constexpr const char* LOCKED_PREFIX = "Complete Chapter ";
    static constexpr const char* LOCKED_SUFFIX = " to unlock";

    // Where the side cards stand and how a swipe moves the ring (set with the content).
    struct RingSettings {
        float SideOffset = 380.0f;
        float SideScale = 0.7f;
        float SideAlpha = 0.5f;
        float OffscreenOffset = 1100.0f;
        float SwipeSeconds = 0.3f;
    };

    struct Widgets {
        // Each card's object carries a RectTransform and a CanvasGroup (its opacity).
        std::array<Eng::Ref<GUIChapterBasicInfo>, CARD_COUNT> Cards;
        Eng::Ref<Eng::Text> Description;
        Eng::Ref<Eng::GameObject> UnlockedGroup;
        std::array<Eng::Ref<GUIChapterReward>, REWARD_COUNT> Rewards;
        Eng::Ref<Eng::GameObject> LockedGroup;
        Eng::Ref<Eng::Text> LockedText;
        Eng::Ref<Eng::Button> BackButton;
        Eng::Ref<Eng::Button> PreviousPageButton;
        Eng::Ref<Eng::Button> NextPageButton;
        RingSettings Ring;
    };

    GUIChapterSelectionView() = default;
    explicit GUIChapterSelectionView(Widgets widgets);

    // Every menu start: the ring back to its start, the buttons bound, the view known to the book.
    void InitializeChapterSelectionView();
    // Fills the cards from the book's page chapter (the current chapter before the book shows one).
    void SetupChaptersInfo();
    // The book's page turn; right brings in the previous chapter.
    void Swipe(bool right);

    void OnBackButton();
    void OnPreviousPageButton();
    void OnNextPageButton();

    int32_t CurrentCardIndex() const { return m_CurrentCardIndex; }
    // The chapter the middle card shows; nullptr before the first fill.
    const Progression::ChapterSettings* ShownChapter() const { return m_ShownChapter; }
    // The text of the locked group as a player reads it.
    static std::string LockedText(const Progression::ChapterSettings& chapter);

private:
    // Ring positions relative to the middle: -1 the left side, 0 the middle, +1 the right side.
    void PlaceCard(int32_t card, float offset, float scale, float alpha);
    void PlaceCardsAtRest();
    void SetCardChapter(int32_t card, const Progression::ChapterSettings* chapter);
    void MoveCard(int32_t card, float offset, float scale, float alpha, float seconds);
    // The registry's chapter (its rewards are claimed through the view).
    Progression::ChapterSettings* BookChapter() const;

    Widgets m_Widgets;
    int32_t m_CurrentCardIndex = START_CARD_INDEX;
    // The middle card's anchored position, from the content; the ring moves the cards about it.
    Eng::Vector2 m_CardHome;
    bool m_HomeTaken = false;
    bool m_ButtonsBound = false;
    const Progression::ChapterSettings* m_ShownChapter = nullptr;
};

} // namespace Kav::Metagame::GUI
