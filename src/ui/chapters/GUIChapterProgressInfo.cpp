/*
 * Fills a chapter summary from the progression settings and the cloud game data, and turns its two
 * taps into calls on the book and the menu. Initialisation binds the buttons, refreshes the card,
 * best level and reward, then compares the current chapter with a static record to decide on an
 * announcement. UpdateCurrentReward also works on its own, and it alone starts or stops the pulse.
 * Widgets are looked up at each use; a missing one is skipped or replaced by a fallback.
 */
#include "ui/chapters/GUIChapterProgressInfo.h"

#include "core/systems/FormatNumber.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/menu/MenuSceneManager.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/state/MetagameManager.h"
#include "metagame/state/PersistantData.h"
#include "ui/chapters/GUIChapterBasicInfo.h"
#include "ui/chapters/GUILevelUnlockedPopup.h"
#include "ui/core/GUICore.h"
#include "ui/core/GUIGroup.h"
#include "ui/menu/GUIMenuManager.h"

namespace Kav::Metagame::GUI {

using Progression::e_ChapterRewardState;

GUIChapterProgressInfo::GUIChapterProgressInfo(Widgets widgets) : m_Widgets(std::move(widgets)) {}

// The pulse loops on in the tween system, so it is ended together with the behaviour whose widgets
// it scales.
GUIChapterProgressInfo::~GUIChapterProgressInfo() { m_Pulse.Kill(); }

void GUIChapterProgressInfo::BindButtons()
{
    // Initialisation runs at every menu start; the flag keeps the click handlers from being added
    // again each time.
    if (m_ButtonsBound)
        return;
    m_ButtonsBound = true;
    if (Eng::Button* selection = m_Widgets.ChapterSelectionButton.Get())
        Core::GUI::GUICore::AddOnClick(*selection,
                                       Eng::Delegate<>(this, &GUIChapterProgressInfo::OnChapterSelectionButton));
    if (Eng::Button* reward = m_Widgets.RewardButton.Get())
        Core::GUI::GUICore::AddOnClick(*reward, Eng::Delegate<>(this, &GUIChapterProgressInfo::OnRewardButton));
}

void GUIChapterProgressInfo::InitializeChapterProgressInfo()
{
    // Bound ahead of the check below, so the buttons are wired even when there is no persistent
    // data yet.
    BindButtons();
    if (!PersistantData::Instance)
        return;
    const Progression::ProgressionSettings& progression = PersistantData::GetProgressionSettings();
    if (GUIChapterBasicInfo* card = m_Widgets.Card.Get())
        card->InitializeChapterBasicInfo(progression.CurrentChapter());
    if (Eng::Text* best = m_Widgets.BestLevel.Get()) {
        const GameData* game = PlayerCloudData::Game();
        best->SetText(Core::Systems::FormatNumber::NormalFormat(static_cast<float>(game ? game->MaxLevelReached : 0)));
    }
    UpdateCurrentReward();
    // Relies on the instance check above, as CheckChapterUnlocked reads the progression settings
    // without one of its own.
    CheckChapterUnlocked();
}

void GUIChapterProgressInfo::UpdateCurrentReward()
{
    // Checks the instance itself because it can be called outside initialisation. No instance and
    // no current reward are treated alike: the group hides and the pulse stops.
    const Progression::ChapterRewardData* reward =
        PersistantData::Instance ? PersistantData::GetProgressionSettings().CurrentRewardData() : nullptr;
    m_RewardShown = reward != nullptr;
    if (Core::GUI::GUIGroup* group = m_Widgets.RewardGroup.Get()) {
        group->InitializeGroup(false);
        group->ShowGroupImmediately(m_RewardShown);
    }
    if (!reward) {
        StopPulse();
        return;
    }
    const bool claimable = reward->State() == e_ChapterRewardState::Claimable;
    m_RewardText = (claimable ? CLAIMABLE_PREFIX : LOCKED_PREFIX) + std::to_string(reward->RequiredLevel);
    if (Eng::Text* text = m_Widgets.RewardText.Get())
        text->SetText(m_RewardText);
    if (Eng::GameObject* highlight = m_Widgets.RewardHighlight.Get())
        highlight->SetActive(claimable);
    // Index 2 gets the end chest; 0 and 1 get the plain one.
    if (Eng::Image* icon = m_Widgets.RewardIcon.Get())
        icon->SetSprite(reward->Index() == END_CHEST_REWARD_INDEX ? m_Widgets.EndChestSprite : m_Widgets.ChestSprite);
    if (claimable)
        StartPulse();
    else
        StopPulse();
}

void GUIChapterProgressInfo::StartPulse()
{
    // A refresh while pulsing keeps the running pulse rather than stacking a second one.
    if (m_Pulse.IsActive())
        return;
    Core::GUI::GUIGroup* group = m_Widgets.RewardGroup.Get();
    // Without a group the behaviour's own transform pulses. StopPulse makes the same choice, so it
    // resets the object that was scaled.
    Eng::Transform& pulsed = group ? group->GetTransform() : GetTransform();
    // Starting from scale 1, the tween swings up to 1.05 in 1.5 seconds and back in the next 1.5.
    pulsed.SetLocalScale(Eng::Vector3::One());
    m_Pulse = Eng::TweenSystem::Of(GetEngine())
                  .Scale(pulsed, PULSE_SCALE, PULSE_SECONDS)
                  .SetEase(Eng::e_Ease::InOutQuad)
                  .SetLoops(-1, Eng::e_LoopType::Yoyo);
}

void GUIChapterProgressInfo::StopPulse()
{
    if (!m_Pulse.IsActive())
        return;
    // Killed before the scale is reset, or the tween could write a mid-swing scale over it.
    m_Pulse.Kill();
    Core::GUI::GUIGroup* group = m_Widgets.RewardGroup.Get();
    (group ? group->GetTransform() : GetTransform()).SetLocalScale(Eng::Vector3::One());
}

void GUIChapterProgressInfo::OnChapterSelectionButton()
{
    if (GUIMenuManager* menu = GUIMenuManager::Instance)
        menu->ShowChapterSelectionView();
}

void GUIChapterProgressInfo::OnRewardButton()
{
    if (!PersistantData::Instance)
        return;
    const Progression::ProgressionSettings& progression = PersistantData::GetProgressionSettings();
    const Progression::ChapterRewardData* reward = progression.CurrentRewardData();
    if (!reward)
        return;
    // A negative index turns into a huge unsigned value, so the single size comparison below
    // rejects it too.
    const auto chapter = static_cast<std::size_t>(reward->ChapterIndex());
    // The book is put on the reward's chapter before the view opens, because the view fills itself
    // from the book's chapter. The reward is not claimed here.
    if (MenuSceneManager* book = MetagameManager::MenuSceneManager.Get(); book && chapter < progression.AllChapters.size())
        book->ShowBookContent(progression.AllChapters[chapter]);
    if (GUIMenuManager* menu = GUIMenuManager::Instance)
        menu->ShowChapterSelectionView();
}

void GUIChapterProgressInfo::CheckChapterUnlocked()
{
    const int32_t current = PersistantData::GetProgressionSettings().CurrentChapterIndex();
    // The old record is kept before it is raised. With the record at -1 and current chapter 2, it
    // becomes 2 and nothing is announced; a later start with chapter 3 finds 2 and announces 3.
    // Raising it ahead of the tutorial check means a chapter reached during the tutorial is not
    // announced afterwards.
    const int32_t previous = m_LastMenuChapter;
    if (current > m_LastMenuChapter)
        m_LastMenuChapter = current;
    if (previous < 0 || current <= previous)
        return;
    const GameData* game = PlayerCloudData::Game();
    if (!game || game->TutorialPhase < ANNOUNCE_FROM_TUTORIAL_PHASE)
        return;
    StartSequence(AnnounceWhenMenuStands(current), "GUIChapterProgressInfo.AnnounceChapterUnlocked");
}

// Takes an index rather than a chapter reference, and looks the chapter up only after the wait,
// when the persistent data may have gone. A missing metagame manager ends the wait as well.
Eng::Sequence GUIChapterProgressInfo::AnnounceWhenMenuStands(int32_t chapterIndex)
{
    // Over the menu once it stands, not over the loading cover.
    co_await Eng::WaitUntil([] { return !MetagameManager::Instance || MetagameManager::Instance->IsInitialized(); });
    if (!PersistantData::Instance)
        co_return;
    const auto& chapters = PersistantData::GetProgressionSettings().AllChapters;
    if (chapterIndex >= static_cast<int32_t>(chapters.size()))
        co_return;
    const Progression::ChapterSettings& chapter = chapters[static_cast<std::size_t>(chapterIndex)];
    if (GUILevelUnlockedPopup* popup = m_Widgets.LevelUnlockedPopup.Get())
        popup->ShowLevelUnlockedPopup(chapter.LevelName, chapter.LevelIcon);
    else if (GUIMenuManager* menu = GUIMenuManager::Instance)
        menu->ShowLevelUnlockedPopup(chapter.LevelName, chapter.LevelIcon);
}

} // namespace Kav::Metagame::GUI
