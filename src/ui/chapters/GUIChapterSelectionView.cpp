/*
 * Lays out three cards as a ring and fills them from the book's chapter. m_CurrentCardIndex names
 * the middle card; its ring neighbours are the left and right ones, so a page turn changes the
 * index and moves the cards instead of rebuilding them. The arrows only ask the book to turn, and
 * the book calls back into Swipe and SetupChaptersInfo. Initialisation must come first, since it
 * takes the home position that placement is measured from, and filling belongs after Swipe, since
 * it writes to whichever card is then in the middle.
 */
#include "ui/chapters/GUIChapterSelectionView.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "metagame/menu/MenuSceneManager.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/state/MetagameManager.h"
#include "metagame/state/PersistantData.h"
#include "ui/chapters/GUIChapterBasicInfo.h"
#include "ui/chapters/GUIChapterReward.h"
#include "ui/core/GUICore.h"
#include "ui/menu/GUIMenuManager.h"

#include <algorithm>

namespace Kav::Metagame::GUI {

namespace {

// Adds CARD_COUNT - 1 instead of subtracting 1, as % keeps a negative sign in C++: index 0 gives
// (0 + 3 - 1) % 3 = 2, while -1 % 3 would be -1 and no valid card.
int32_t RingBefore(int32_t index) { return (index + GUIChapterSelectionView::CARD_COUNT - 1) % GUIChapterSelectionView::CARD_COUNT; }
// Wraps at the end: index 2 gives 3 % 3 = 0.
int32_t RingAfter(int32_t index) { return (index + 1) % GUIChapterSelectionView::CARD_COUNT; }

} // namespace

GUIChapterSelectionView::GUIChapterSelectionView(Widgets widgets) : m_Widgets(std::move(widgets)) {}

// A chapter with index 4, the fifth, reads "Complete Chapter 4 to unlock".
std::string GUIChapterSelectionView::LockedText(const Progression::ChapterSettings& chapter)
{
    // The chapter's zero-based index is the one-based number of the chapter before it.
    return LOCKED_PREFIX + std::to_string(chapter.Index()) + LOCKED_SUFFIX;
}

void GUIChapterSelectionView::InitializeChapterSelectionView()
{
    if (!m_ButtonsBound) {
        m_ButtonsBound = true;
        using Core::GUI::GUICore;
        if (Eng::Button* back = m_Widgets.BackButton.Get())
            GUICore::AddOnClick(*back, Eng::Delegate<>(this, &GUIChapterSelectionView::OnBackButton));
        if (Eng::Button* previous = m_Widgets.PreviousPageButton.Get())
            GUICore::AddOnClick(*previous, Eng::Delegate<>(this, &GUIChapterSelectionView::OnPreviousPageButton));
        if (Eng::Button* next = m_Widgets.NextPageButton.Get())
            GUICore::AddOnClick(*next, Eng::Delegate<>(this, &GUIChapterSelectionView::OnNextPageButton));
    }
    // Taken once, before any card is placed. By a later menu start card 0 may stand at the side,
    // and reading it again would shift the whole ring.
    if (!m_HomeTaken) {
        if (GUIChapterBasicInfo* card = m_Widgets.Cards[0].Get())
            if (const auto* rect = card->GetComponent<Eng::RectTransform>())
                m_CardHome = rect->AnchoredPosition();
        m_HomeTaken = true;
    }
    // Card 1 goes back to the middle, with card 0 on the left and card 2 on the right.
    m_CurrentCardIndex = START_CARD_INDEX;
    PlaceCardsAtRest();
    if (MenuSceneManager* book = MetagameManager::MenuSceneManager.Get())
        book->SetChapterSelectionView(this);
}

Progression::ChapterSettings* GUIChapterSelectionView::BookChapter() const
{
    if (!PersistantData::Instance)
        return nullptr;
    Progression::ProgressionSettings& progression = PersistantData::GetProgressionSettings();
    const MenuSceneManager* book = MetagameManager::MenuSceneManager.Get();
    // No book counts as -1, which falls to the current chapter just like an index past the end. A
    // null result therefore means only that there is no persistent data.
    const int32_t index = book ? book->CurrentBookChapter() : -1;
    if (index < 0 || index >= static_cast<int32_t>(progression.AllChapters.size()))
        return &progression.CurrentChapter();
    return &progression.AllChapters[static_cast<std::size_t>(index)];
}

void GUIChapterSelectionView::SetupChaptersInfo()
{
    // The chapter is mutable because the reward buttons claim through it.
    Progression::ChapterSettings* chapter = BookChapter();
    if (!chapter)
        return;
    m_ShownChapter = chapter;
    SetCardChapter(m_CurrentCardIndex, chapter);
    if (Eng::Text* description = m_Widgets.Description.Get())
        description->SetText(chapter->Desccription);

    // One flag drives the book's overlay and both groups, so exactly one of the two groups is
    // switched on.
    const bool unlocked = chapter->ChapterUnlocked();
    if (MenuSceneManager* book = MetagameManager::MenuSceneManager.Get())
        book->SetChapterLockedOverlay(!unlocked);
    if (Eng::GameObject* group = m_Widgets.UnlockedGroup.Get())
        group->SetActive(unlocked);
    if (Eng::GameObject* group = m_Widgets.LockedGroup.Get())
        group->SetActive(!unlocked);
    if (unlocked) {
        // The save keys know three rewards; a chapter with fewer leaves the other buttons out.
        std::vector<Progression::ChapterRewardData>& rewards = chapter->ChapterRewards;
        for (std::size_t i = 0; i < m_Widgets.Rewards.size(); ++i) {
            GUIChapterReward* button = m_Widgets.Rewards[i].Get();
            if (!button)
                continue;
            button->GetGameObject().SetActive(i < rewards.size());
            // Each button keeps a pointer to its vector element, so the rewards must not be
            // resized or moved while the buttons refer to them.
            if (i < rewards.size())
                button->SetupChapterReward(rewards[i]);
        }
    } else if (Eng::Text* locked = m_Widgets.LockedText.Get()) {
        locked->SetText(LockedText(*chapter));
    }

    // A null neighbour hides its side card, and the matching arrow below goes with it. On the
    // first chapter the left card and the previous arrow disappear.
    SetCardChapter(RingBefore(m_CurrentCardIndex), chapter->PreviousChapter());
    SetCardChapter(RingAfter(m_CurrentCardIndex), chapter->NextChapter());
    if (Eng::Button* previous = m_Widgets.PreviousPageButton.Get())
        previous->GetGameObject().SetActive(chapter->PreviousChapter() != nullptr);
    if (Eng::Button* next = m_Widgets.NextPageButton.Get())
        next->GetGameObject().SetActive(chapter->NextChapter() != nullptr);
}

void GUIChapterSelectionView::SetCardChapter(int32_t card, const Progression::ChapterSettings* chapter)
{
    GUIChapterBasicInfo* info = m_Widgets.Cards[static_cast<std::size_t>(card)].Get();
    if (!info)
        return;
    info->GetGameObject().SetActive(chapter != nullptr);
    if (chapter)
        info->InitializeChapterBasicInfo(*chapter);
}

// Sets a card's position, scale and opacity at once. The offset is measured from the home
// position, and y always returns to the home height.
void GUIChapterSelectionView::PlaceCard(int32_t card, float offset, float scale, float alpha)
{
    GUIChapterBasicInfo* info = m_Widgets.Cards[static_cast<std::size_t>(card)].Get();
    if (!info)
        return;
    // Running tweens are killed first, or they would overwrite the values set here on their next
    // step. This finds the position and opacity tweens because they are given the card's transform
    // as their target.
    Eng::TweenSystem::Of(GetEngine()).KillByTarget(&info->GetTransform());
    if (auto* rect = info->GetComponent<Eng::RectTransform>())
        rect->SetAnchoredPosition({m_CardHome.x + offset, m_CardHome.y});
    info->GetTransform().SetLocalScale(Eng::Vector3(scale, scale, scale));
    if (auto* group = info->GetComponent<Eng::CanvasGroup>())
        group->SetAlpha(alpha);
}

void GUIChapterSelectionView::PlaceCardsAtRest()
{
    const RingSettings& ring = m_Widgets.Ring;
    PlaceCard(RingBefore(m_CurrentCardIndex), -ring.SideOffset, ring.SideScale, ring.SideAlpha);
    PlaceCard(m_CurrentCardIndex, 0.0f, 1.0f, 1.0f);
    PlaceCard(RingAfter(m_CurrentCardIndex), ring.SideOffset, ring.SideScale, ring.SideAlpha);
}

// Animated counterpart of PlaceCard, starting from the card's present values. With the default
// ring, a middle card sent right goes from home x to home x + 380, from scale 1 to 0.7 and from
// opacity 1 to 0.5, all within 0.3 seconds. Position and opacity use getter and setter tweens,
// tied to the transform so that PlaceCard can stop them.
void GUIChapterSelectionView::MoveCard(int32_t card, float offset, float scale, float alpha, float seconds)
{
    GUIChapterBasicInfo* info = m_Widgets.Cards[static_cast<std::size_t>(card)].Get();
    if (!info)
        return;
    Eng::TweenSystem& tweens = Eng::TweenSystem::Of(GetEngine());
    Eng::Transform* transform = &info->GetTransform();
    if (auto* rect = info->GetComponent<Eng::RectTransform>())
        tweens
            .To([rect] { return rect->AnchoredPosition().x; },
                [rect](float x) { rect->SetAnchoredPosition({x, rect->AnchoredPosition().y}); }, m_CardHome.x + offset,
                seconds)
            .SetTarget(transform);
    tweens.Scale(*transform, scale, seconds);
    if (auto* group = info->GetComponent<Eng::CanvasGroup>())
        tweens.To([group] { return group->Alpha(); }, [group](float value) { group->SetAlpha(value); }, alpha, seconds)
            .SetTarget(transform);
}

void GUIChapterSelectionView::Swipe(bool right)
{
    const RingSettings& ring = m_Widgets.Ring;
    // A swipe still running ends where it was going, so the ring never loses its arrangement.
    PlaceCardsAtRest();
    // The sign mirrors every x offset, so one path serves both directions. Swiping right from card
    // 1 brings in card 0 from the left, sends card 1 to the right side and takes card 2 round.
    const float side = right ? 1.0f : -1.0f;
    const float seconds = ring.SwipeSeconds;
    const float half = seconds * 0.5f;
    const int32_t current = m_CurrentCardIndex;
    const int32_t incoming = right ? RingBefore(current) : RingAfter(current);
    const int32_t leaving = right ? RingAfter(current) : RingBefore(current);

    MoveCard(current, side * ring.SideOffset, ring.SideScale, ring.SideAlpha, seconds);
    MoveCard(incoming, 0.0f, 1.0f, 1.0f, seconds);
    if (GUIChapterBasicInfo* info = m_Widgets.Cards[static_cast<std::size_t>(incoming)].Get())
        info->GetTransform().SetAsFirstSibling();

    // The third card leaves on the far side and comes round to the opposite one.
    if (GUIChapterBasicInfo* info = m_Widgets.Cards[static_cast<std::size_t>(leaving)].Get())
        if (auto* rect = info->GetComponent<Eng::RectTransform>()) {
            Eng::Transform* transform = &info->GetTransform();
            Eng::TweenSystem& tweens = Eng::TweenSystem::Of(GetEngine());
            const Eng::Vector2 home = m_CardHome;
            // With the default ring and a right swipe, the card runs from +380 to +1100 in 0.15
            // seconds, jumps to -1100, then comes in to -380 in another 0.15. The jump happens
            // beyond the outer offset, and scale and opacity stay as they are because both ends
            // are side places.
            const float outX = home.x + side * ring.OffscreenOffset;
            const float backX = home.x - side * ring.OffscreenOffset;
            const float restX = home.x - side * ring.SideOffset;
            auto getX = [rect] { return rect->AnchoredPosition().x; };
            auto setX = [rect](float x) { rect->SetAnchoredPosition({x, rect->AnchoredPosition().y}); };
            Eng::Engine* engine = &GetEngine();
            // Captures by value, since the second half starts after Swipe has returned and its
            // locals are gone.
            tweens.To(getX, setX, outX, half).SetTarget(transform).OnComplete([=] {
                setX(backX);
                Eng::TweenSystem::Of(*engine).To(getX, setX, restX, half).SetTarget(transform);
            });
        }
    // Updated at once, not when the tweens finish. The next PlaceCardsAtRest therefore snaps to
    // this swipe's end, and a SetupChaptersInfo that follows fills the incoming card.
    m_CurrentCardIndex = incoming;
}

void GUIChapterSelectionView::OnBackButton()
{
    if (GUIMenuManager* menu = GUIMenuManager::Instance)
        menu->CloseChapterSelectionView();
    // Forgets the page the book was on, so that it does not carry over to the next opening.
    if (MenuSceneManager* book = MetagameManager::MenuSceneManager.Get())
        book->ResetCurrentBookChapter();
}

void GUIChapterSelectionView::OnPreviousPageButton()
{
    // True asks for the previous chapter, matching the direction flag of Swipe.
    if (MenuSceneManager* book = MetagameManager::MenuSceneManager.Get())
        book->TurnPage(true);
}

void GUIChapterSelectionView::OnNextPageButton()
{
    if (MenuSceneManager* book = MetagameManager::MenuSceneManager.Get())
        book->TurnPage(false);
}

} // namespace Kav::Metagame::GUI
