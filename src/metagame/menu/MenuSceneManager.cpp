/*
 * Shows one chapter page at a time in the menu's book and animates opening, dimming and page
 * turns. Page objects are created on first show and afterwards only switched on and off.
 * m_CanTurnPage is the gate between the animations: TurnPage and SetSceneObjectsState close it,
 * and the end of the opening, the background fade or the turn opens it again. Delayed callbacks
 * that open the gate hold a Ref to the book and test it first, since the scene may be gone by
 * then.
 */
#include "metagame/menu/MenuSceneManager.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/effects/MaterialProperties.h"
#include "engine/tween/TweenSystem.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/state/PersistantData.h"
#include "ui/chapters/GUIChapterSelectionView.h"

namespace Kav::Metagame {

namespace {

// The opening steps run one after another: 0.5 s delay, 0.3 s growth and 0.5 s pause, so turning
// is allowed 1.3 s after OpenBook.
constexpr float OPEN_DELAY = 0.5f;
constexpr float OPEN_SCALE_DURATION = 0.3f;
constexpr float OPEN_TURNING_DELAY = 0.5f;
constexpr float SCENE_OBJECTS_MOVE_DURATION = 0.4f;
constexpr float BACKGROUND_FADE_DURATION = 0.6f;
constexpr double TURN_SHRINK_DELAY = 0.05;
constexpr float TURN_SHRINK_DURATION = 0.19f;
constexpr double TURN_PAGE_SWAP_DELAY = 0.19;
constexpr float TURN_POP_SCALE = 1.2f;
constexpr float TURN_POP_DURATION = 0.12f;
constexpr float TURN_SETTLE_DELAY = 0.12f;
constexpr float TURN_SETTLE_DURATION = 0.07f;
constexpr double TURN_ALLOW_DELAY = 0.19;

} // namespace

MenuSceneManager::MenuSceneManager(SceneReferences references) : m_References(std::move(references)) {}

Eng::GameObject* MenuSceneManager::PageContent(int32_t chapterIndex) const
{
    const auto found = m_PageContents.find(chapterIndex);
    return found == m_PageContents.end() ? nullptr : found->second.Get();
}

void MenuSceneManager::ShowBookContent(const Progression::ChapterSettings& chapter)
{
    const int32_t index = chapter.Index();
    // Showing the same chapter again must not switch its page off first. Before the first page the
    // index is -1, which finds nothing to hide.
    if (m_CurrentBookChapter != index)
        if (Eng::GameObject* shown = PageContent(m_CurrentBookChapter))
            shown->SetActive(false);
    m_CurrentBookChapter = index;

    Eng::GameObject* page = PageContent(index);
    // Also taken when the stored reference no longer resolves; the new page then replaces the old
    // map entry.
    if (!page) {
        page = GetEngine().CreateGameObject("Page " + chapter.LevelID, m_References.ContentAnchor.Get());
        m_PageContents[index] = page;
    }
    page->SetActive(true);
}

void MenuSceneManager::OpenBook()
{
    FireTrigger(OPEN_TRIGGER);
    Eng::Transform* anchor = m_References.ContentAnchor.Get();
    if (!anchor) {
        // With no anchor there is no tween whose completion could open the gate, so it opens at
        // once.
        m_CanTurnPage = true;
        return;
    }
    const Eng::Ref<MenuSceneManager> self(this);
    Eng::TweenSystem::Of(GetEngine())
        .Scale(*anchor, 1.0f, OPEN_SCALE_DURATION)
        .SetDelay(OPEN_DELAY)
        .OnComplete([self] {
            if (MenuSceneManager* book = self.Get())
                Eng::TweenSystem::Of(book->GetEngine()).DelayedCall(OPEN_TURNING_DELAY, [self] {
                    if (MenuSceneManager* live = self.Get())
                        live->m_CanTurnPage = true;
                });
        });
}

void MenuSceneManager::SetSceneObjectsState(bool state)
{
    // Turning stays blocked until the background fade ends, 0.6 s later, by which time the 0.4 s
    // move is over too. FadeBackground reopens the gate for either state.
    m_CanTurnPage = false;
    if (Eng::Transform* sceneObjects = m_References.SceneObjects.Get())
        Eng::TweenSystem::Of(GetEngine())
            .LocalMoveAxis(*sceneObjects, Eng::e_Axis::Y, state ? 0.0f : SCENE_OBJECTS_HIDDEN_HEIGHT,
                           SCENE_OBJECTS_MOVE_DURATION);
    FadeBackground(state ? 1.0f : BACKGROUND_DIMMED_FADE, BACKGROUND_FADE_DURATION);
    if (state)
        SetChapterLockedOverlay(false);
}

void MenuSceneManager::FadeBackground(float end, float duration)
{
    const Eng::Ref<MenuSceneManager> self(this);
    auto allowTurning = [self] {
        if (MenuSceneManager* book = self.Get())
            book->m_CanTurnPage = true;
    };
    Eng::MaterialProperties* background = m_References.Background.Get();
    if (!background) {
        allowTurning();
        return;
    }
    // The fade starts from the property's current value, so a change of state midway continues
    // from the shade on screen instead of jumping.
    Eng::TweenSystem::Of(GetEngine())
        .To([background] { return background->GetFloat(FADE_AMOUNT_PROPERTY, 1.0f); },
            [background](float fade) { background->SetFloat(FADE_AMOUNT_PROPERTY, fade); }, end, duration)
        .SetTarget(background)
        .OnComplete(allowTurning);
}

void MenuSceneManager::TurnPage(bool right)
{
    if (!m_CanTurnPage || !PersistantData::Instance)
        return;
    // From chapter 2, right leads to 1 and left to 3. From chapter 0, right gives -1 and is
    // refused below, as is a step past the last chapter.
    const int32_t neighbour = m_CurrentBookChapter + (right ? -1 : 1);
    const auto& chapters = PersistantData::GetProgressionSettings().AllChapters;
    if (neighbour < 0 || neighbour >= static_cast<int32_t>(chapters.size()))
        return;
    // Closed before the sequence starts, so a second swipe during the turn cannot start another
    // one.
    m_CanTurnPage = false;
    StartSequence(TurnPageSequence(neighbour, right), "MenuSceneManager.TurnPage");
}

Eng::Sequence MenuSceneManager::TurnPageSequence(int32_t neighbourIndex, bool right)
{
    if (GUI::GUIChapterSelectionView* view = m_ChapterSelectionView.Get())
        view->Swipe(right);
    FireTrigger(right ? RIGHT_PAGE_TRIGGER : LEFT_PAGE_TRIGGER);
    Eng::TweenSystem& tweens = Eng::TweenSystem::Of(GetEngine());

    co_await Eng::Wait(TURN_SHRINK_DELAY);
    if (Eng::Transform* anchor = m_References.ContentAnchor.Get())
        tweens.Scale(*anchor, 0.0f, TURN_SHRINK_DURATION);

    co_await Eng::Wait(TURN_PAGE_SWAP_DELAY);
    // The chapter list lives in the registry, which outlives this scene.
    if (PersistantData::Instance) {
        const auto& chapters = PersistantData::GetProgressionSettings().AllChapters;
        // Only the upper bound is tested again after the waits; TurnPage has already refused
        // negative indices.
        if (neighbourIndex < static_cast<int32_t>(chapters.size()))
            ShowBookContent(chapters[static_cast<std::size_t>(neighbourIndex)]);
    }
    if (GUI::GUIChapterSelectionView* view = m_ChapterSelectionView.Get())
        view->SetupChaptersInfo();
    if (Eng::Transform* anchor = m_References.ContentAnchor.Get()) {
        tweens.Scale(*anchor, TURN_POP_SCALE, TURN_POP_DURATION).SetEase(Eng::e_Ease::OutQuad);
        // The delay equals the pop's duration, so the two tweens take over from each other: the
        // scale goes from 0 to 1.2, then back to 1. A shorter delay would have both driving the
        // same scale at once.
        tweens.Scale(*anchor, 1.0f, TURN_SETTLE_DURATION).SetDelay(TURN_SETTLE_DELAY).SetEase(Eng::e_Ease::InQuad);
    }

    co_await Eng::Wait(TURN_ALLOW_DELAY);
    m_CanTurnPage = true;
}

void MenuSceneManager::ResetCurrentBookChapter()
{
    if (PersistantData::Instance)
        ShowBookContent(PersistantData::GetProgressionSettings().CurrentChapter());
}

void MenuSceneManager::SetChapterLockedOverlay(bool state)
{
    if (Eng::GameObject* overlay = m_References.LockedOverlay.Get())
        overlay->SetActive(state);
}

void MenuSceneManager::SetChapterSelectionView(GUI::GUIChapterSelectionView* view)
{
    m_ChapterSelectionView = view;
}

bool MenuSceneManager::ChapterLockedOverlayShown() const
{
    const Eng::GameObject* overlay = m_References.LockedOverlay.Get();
    return overlay && overlay->ActiveSelf();
}

void MenuSceneManager::OnDisable()
{
    // Leaves the background undimmed even when a fade was cut short or the chapter selection was
    // still open.
    if (Eng::MaterialProperties* background = m_References.Background.Get())
        background->SetFloat(FADE_AMOUNT_PROPERTY, 1.0f);
    SetChapterLockedOverlay(false);
}

void MenuSceneManager::FireTrigger(std::string_view trigger)
{
    // Recorded before the animator is looked up, so the list stays complete and in order when the
    // book has none.
    m_FiredTriggers.emplace_back(trigger);
    if (Eng::Animator* animator = m_References.BookAnimator.Get())
        animator->SetTrigger(trigger);
}

} // namespace Kav::Metagame
