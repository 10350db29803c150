#pragma once
// The menu's three-dimensional book, in which every chapter is a page: which chapter's page is
// shown, the page content spawned once per chapter under the content anchor, whether a page may be
// turned now, and the book's animations (the animator's triggers, recorded in order), the content
// anchor's scale and the background's "_FadeAmount" as tweens. One per menu scene; the start-up
// controller opens it, the chapter selection turns its pages. A page turn swipes the chapter
// selection view's card ring as it starts and refills the view once the neighbour's page shows
// (the view registers itself at its initialisation). Tweens and the page-turn sequence run on
// game time.

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Eng {
class Animator;
class GameObject;
class MaterialProperties;
class Transform;
} // namespace Eng
namespace Kav::Metagame::Progression {
class ChapterSettings;
}
namespace Kav::Metagame::GUI {
class GUIChapterSelectionView;
}

namespace Kav::Metagame {

class MenuSceneManager : public Eng::Behaviour {
public:
    static constexpr std::string_view OPEN_TRIGGER = "Open";
    static constexpr std::string_view LEFT_PAGE_TRIGGER = "LeftPage";
    static constexpr std::string_view RIGHT_PAGE_TRIGGER = "RightPage";
    static constexpr std::string_view FADE_AMOUNT_PROPERTY = "_FadeAmount";
    static constexpr float SCENE_OBJECTS_HIDDEN_HEIGHT = -0.3f;
    static constexpr float BACKGROUND_DIMMED_FADE = 0.4f;

    // The book's parts; any may be absent (the book then skips what needs it).
    struct SceneReferences {
        Eng::Ref<Eng::Transform> ContentAnchor;
        Eng::Ref<Eng::Transform> SceneObjects;
        Eng::Ref<Eng::MaterialProperties> Background;
        Eng::Ref<Eng::GameObject> LockedOverlay;
        Eng::Ref<Eng::Animator> BookAnimator;
    };

    explicit MenuSceneManager(SceneReferences references);

    // Shows the chapter's page, spawning its content on first show; hides the page shown before.
    void ShowBookContent(const Progression::ChapterSettings& chapter);
    void OpenBook();
    // true: the menu view (scene objects up, background clear); false: the chapter selection.
    void SetSceneObjectsState(bool state);
    // right: to the previous chapter, else to the next; ignored while turning is forbidden or
    // without that neighbour.
    void TurnPage(bool right);
    // Shows the page of the progression's current chapter.
    void ResetCurrentBookChapter();
    void SetChapterLockedOverlay(bool state);
    // The view that follows the page turns; nullptr: none.
    void SetChapterSelectionView(GUI::GUIChapterSelectionView* view);

    // -1 before the first page is shown.
    int32_t CurrentBookChapter() const { return m_CurrentBookChapter; }
    bool CanTurnPage() const { return m_CanTurnPage; }
    bool ChapterLockedOverlayShown() const;
    const std::vector<std::string>& FiredTriggers() const { return m_FiredTriggers; }
    // nullptr when that chapter's page was never shown.
    Eng::GameObject* PageContent(int32_t chapterIndex) const;

protected:
    void OnDisable() override;

private:
    Eng::Sequence TurnPageSequence(int32_t neighbourIndex, bool right);
    void FireTrigger(std::string_view trigger);
    void FadeBackground(float end, float duration);

    SceneReferences m_References;
    int32_t m_CurrentBookChapter = -1;
    bool m_CanTurnPage = false;
    std::map<int32_t, Eng::Ref<Eng::GameObject>> m_PageContents;
    std::vector<std::string> m_FiredTriggers;
    Eng::Ref<GUI::GUIChapterSelectionView> m_ChapterSelectionView;
};

} // namespace Kav::Metagame
