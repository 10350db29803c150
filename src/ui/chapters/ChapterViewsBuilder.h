#pragma once
// Builds the menu's chapter views and the popups that belong to them from their layout
// (content/layouts/chapter_views.json): the play tab's chapter progress info, the chapter book
// screen, the level-unlocked popup and the two super-speed popups. Called by the menu screen's
// builder while the menu scene is built; the menu manager initialises what it gets (the
// Initialize... operations of each view) during the menu's start-up, after the registry's first
// half.
//
// Widget paths under the given parents: "ChapterProgressInfo/ChapterSelectionButton" (the card,
// with "Label/Name", "Label/Index", "Length"), ".../BestLevel", ".../RewardGroup/RewardButton" (with
// "Icon", "Text"); "ChapterSelectionView/Ring/Card<0..2>", ".../Description",
// ".../Unlocked/Reward<0..2>" (with "Highlight" and "Button/Chest", "Button/ClaimedMark",
// "Button/Level"),
// ".../Locked/Text", ".../PreviousPage", ".../NextPage", ".../BackButton"; the popups
// "LevelUnlockedPopup", "SuperSpeedPopup", "SuperSpeedUnlockedPopup", each with "Backdrop" and
// "Window". The progress info and the book screen take the drags over them, so that a swipe that
// starts on one of their buttons does not also press it (GUISwipeArea).

#include "engine/Object.h"
#include "ui/chapters/ChapterViewsLayout.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace Eng {
class ContentReader;
class Engine;
class GameObject;
} // namespace Eng

namespace Kav::Metagame {
class GUISuperSpeedPopup;
class GUISuperSpeedUnlockedPopup;
} // namespace Kav::Metagame

namespace Kav::Metagame::GUI {

class GUIChapterProgressInfo;
class GUIChapterSelectionView;
class GUILevelUnlockedPopup;

inline constexpr std::string_view CHAPTER_VIEWS_LAYOUT_FILE = "layouts/chapter_views.json";

struct ChapterViewsLayout {
    ChestSpritesLayout ChestSprites;
    ChapterProgressInfoLayout ProgressInfo;
    ChapterSelectionLayout ChapterSelection;
    LevelUnlockedPopupLayout LevelUnlockedPopup;
    SuperSpeedPopupLayout SuperSpeedPopup;
    SuperSpeedUnlockedPopupLayout SuperSpeedUnlockedPopup;
};

// Every field required.

void Read(Eng::ContentReader& reader, ChapterViewsLayout& layout);
// Empty on success, else the one error line naming the file and the field.
std::string LoadChapterViewsLayout(const std::filesystem::path& contentDir, ChapterViewsLayout& layout);

struct ChapterViews {
    Eng::Ref<GUIChapterProgressInfo> ProgressInfo;
    Eng::Ref<GUIChapterSelectionView> SelectionView;
    Eng::Ref<GUILevelUnlockedPopup> LevelUnlockedPopup;
    Eng::Ref<GUISuperSpeedPopup> SuperSpeedPopup;
    Eng::Ref<GUISuperSpeedUnlockedPopup> SuperSpeedUnlockedPopup;
};

// playView: the play tab's view; chapterSelection: the group shown while the book is open;
// popups: the menu's popup container. The layout is read only during the call.
ChapterViews BuildChapterViews(Eng::Engine& engine, Eng::GameObject& playView, Eng::GameObject& chapterSelection,
                               Eng::GameObject& popups, const ChapterViewsLayout& layout);

} // namespace Kav::Metagame::GUI
