/*
 * Runs the boss-defeated popup as a timed sequence. ShowPopupWindow puts the widgets back to their
 * starting state and starts BossDefeatedSequence, which plays the banner and, with perks unlocked,
 * rolls the reels and opens them for tapping. A tapped reel calls back into OnPerkSelected, which
 * animates the choice and starts FinishAfterChoice. m_Chosen lets only the first tap count, and
 * m_BossDefeatedSequenceDone rises at the end of the path without perks or after the choice.
 * InitializeBossDefeatedPopup has to run while the reels still stand at their layout positions,
 * since later shows restore them from what it records.
 */
#include "ui/gameplay/boss/GUIBossDefeatedPopup.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "cards/CardSettings.h"
#include "gameplay/run/GameplayManager.h"
#include "metagame/state/PersistantData.h"
#include "ui/core/GUIGroup.h"
#include "ui/gameplay/boss/GUIPerkSelection.h"

namespace Kav::Gameplay::GUI {

using Metagame::PersistantData;

GUIBossDefeatedPopup::GUIBossDefeatedPopup(References references)
    : m_DefeatedLabelGroup(references.DefeatedLabelGroup), m_PerkSelectionGroup(references.PerkSelectionGroup),
      m_ExpValueTextWidget(references.ExpValueText), m_GoldValueTextWidget(references.GoldValueText),
      m_SelectPerkText(references.SelectPerkText), m_SelectPerkGroup(references.SelectPerkGroup),
      m_BackgroundImage(references.BackgroundImage), m_LabelStartPos(references.LabelStartPos),
      m_LabelEndPos(references.LabelEndPos), m_UpperLeftCorner(references.UpperLeftCorner),
      m_StatsTransform(references.StatsTransform)
{
    for (GUIPerkSelection* reel : references.PerkSelections)
        m_PerkSelections.emplace_back(reel);
}

void GUIBossDefeatedPopup::InitializeBossDefeatedPopup()
{
    // Cleared first, so that a second call records afresh instead of appending. The entries line
    // up with PerkSelections() by index, because both skip null references in the same order.
    m_PerkSelectionDefualtPositions.clear();
    for (const Eng::Ref<GUIPerkSelection>& reference : m_PerkSelections)
        if (const GUIPerkSelection* reel = reference.Get())
            m_PerkSelectionDefualtPositions.push_back(reel->GetTransform().LocalPosition());
    // Nothing is being shown yet, so a wait on this flag passes until ShowPopupWindow lowers it.
    m_BossDefeatedSequenceDone = true;
}

// Builds a new list on each call. An index into it counts the live reels, not the entries of
// m_PerkSelections: if the second of three references is null, the third reel comes back at index
// 1.
const std::vector<GUIPerkSelection*> GUIBossDefeatedPopup::PerkSelections() const
{
    std::vector<GUIPerkSelection*> reels;
    for (const Eng::Ref<GUIPerkSelection>& reference : m_PerkSelections)
        if (GUIPerkSelection* reel = reference.Get())
            reels.push_back(reel);
    return reels;
}

bool GUIBossDefeatedPopup::WaitingForPerk() const
{
    if (m_BossDefeatedSequenceDone || m_Chosen)
        return false;
    const std::vector<GUIPerkSelection*> reels = PerkSelections();
    // Without this check an empty list would pass the loop below and report a choice that cannot
    // be made.
    if (reels.empty())
        return false;
    for (const GUIPerkSelection* reel : reels)
        if (!reel->CanInteract())
            return false;
    return true;
}

void GUIBossDefeatedPopup::SetExpValueText(const std::string& text)
{
    // Kept apart from the widget, so ExpValueText() answers even when there is no label.
    m_ExpValueText = text;
    if (Eng::Text* label = m_ExpValueTextWidget.Get())
        label->SetText(text);
}

void GUIBossDefeatedPopup::SetGoldValueText(const std::string& text)
{
    m_GoldValueText = text;
    if (Eng::Text* label = m_GoldValueTextWidget.Get())
        label->SetText(text);
}

// Fades from the group's current alpha, read through the getter. The tween is tagged with the
// group, so KillByTarget(group) can stop it. Null is accepted, so callers may pass the result of
// Get() or GetComponent() unchecked.
void GUIBossDefeatedPopup::FadeCanvas(Eng::CanvasGroup* group, float alpha, float seconds)
{
    if (!group)
        return;
    Eng::TweenSystem::Of(GetEngine())
        .To([group] { return group->Alpha(); }, [group](float value) { group->SetAlpha(value); }, alpha, seconds)
        .SetTarget(group);
}

void GUIBossDefeatedPopup::FadeBackground(float alpha, float seconds)
{
    Eng::Image* image = m_BackgroundImage.Get();
    if (!image)
        return;
    // The end colour copies the current red, green and blue, so only the alpha changes during the
    // tween.
    Eng::Color end = image->GetColor();
    end.a = alpha;
    Eng::TweenSystem::Of(GetEngine())
        .To([image] { return image->GetColor(); }, [image](Eng::Color color) { image->SetColor(color); }, end,
            seconds)
        .SetTarget(image);
}

void GUIBossDefeatedPopup::ShowPopupWindow()
{
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    // The same widgets serve every show, so whatever the last one left visible is hidden before
    // the new sequence begins.
    if (Core::GUI::GUIGroup* reels = m_PerkSelectionGroup.Get())
        reels->ShowGroupImmediately(false);
    if (Eng::CanvasGroup* prompt = m_SelectPerkGroup.Get())
        prompt->SetAlpha(0.0f);
    if (Eng::Image* background = m_BackgroundImage.Get()) {
        Eng::Color clear = background->GetColor();
        clear.a = 0.0f;
        background->SetColor(clear);
    }
    if (Eng::CanvasGroup* label = m_DefeatedLabelGroup.Get()) {
        Eng::Transform& transform = label->GetTransform();
        // A tween left from an earlier show would go on writing over the position and scale set
        // below.
        tweens.KillByTarget(&transform);
        transform.SetLocalPosition(m_LabelStartPos);
        transform.SetLocalScale(Eng::Vector3::One() * 3.0f);
        tweens.Scale(transform, 1.0f, 0.3f).SetEase(Platform::e_Ease::OutQuad);
        label->SetAlpha(0.0f);
        FadeCanvas(label, 1.0f, 0.3f);
    }
    if (Eng::Transform* stats = m_StatsTransform.Get()) {
        tweens.KillByTarget(stats);
        stats->SetLocalScale({0.0f, 1.0f, 1.0f});
        // The stats open sideways: only x runs from 0 to 1. With a delay of 1 second and a length
        // of 0.3 they are open after 1.3 seconds, well within BANNER_SECONDS (3.5).
        tweens.To([stats] { return stats->LocalScale().x; },
                  [stats](float x) { stats->SetLocalScale({x, 1.0f, 1.0f}); }, 1.0f, 0.3f)
            .SetDelay(1.0f)
            .SetEase(Platform::e_Ease::OutQuad)
            .SetTarget(stats);
        if (auto* group = stats->GetGameObject().GetComponent<Eng::CanvasGroup>()) {
            // The alpha tween is tagged with the canvas group, so the kill on the transform above
            // does not reach it.
            tweens.KillByTarget(group);
            group->SetAlpha(0.0f);
            tweens.To([group] { return group->Alpha(); }, [group](float alpha) { group->SetAlpha(alpha); }, 1.0f,
                      0.3f)
                .SetDelay(1.0f)
                .SetTarget(group);
        }
    }
    const std::vector<GUIPerkSelection*> reels = PerkSelections();
    for (std::size_t i = 0; i < reels.size(); ++i) {
        Eng::Transform& transform = reels[i]->GetTransform();
        // An earlier choice leaves the reels scaled to 0 and the chosen one in the corner; both
        // are undone here.
        tweens.KillByTarget(&transform);
        transform.SetLocalScale(Eng::Vector3::One());
        // A reel without a recorded position stays where it stands.
        if (i < m_PerkSelectionDefualtPositions.size())
            transform.SetLocalPosition(m_PerkSelectionDefualtPositions[i]);
        reels[i]->EnableInteraction(false);
    }
    // Both flags are lowered before the sequence starts, so a wait on BossDefeatedSequenceDone
    // cannot pass on the last show's value and the first tap counts again.
    m_BossDefeatedSequenceDone = false;
    m_Chosen = false;
    ++m_TimesShown;
    // Two running sequences would drive the same widgets, so the old one is stopped before its
    // handle is overwritten.
    StopSequence(m_Sequence);
    m_Sequence = StartSequence(BossDefeatedSequence(), "GUIBossDefeatedPopup.Sequence");
    GUIPopupWindow::ShowPopupWindow();
}

Eng::Sequence GUIBossDefeatedPopup::BossDefeatedSequence()
{
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    // Read once, so the whole sequence keeps to one path even if the value changes during a wait.
    const bool perks = PersistantData::PerksUnlocked;

    // 1.
    if (perks)
        if (GameplayManager* run = GameplayManager::Instance)
            run->SetNormalGameSpeed();
    // The tweens started by ShowPopupWindow play during this wait.
    co_await Eng::Wait(BANNER_SECONDS);

    // 2.
    if (Eng::Transform* stats = m_StatsTransform.Get()) {
        tweens.To([stats] { return stats->LocalScale().x; },
                  [stats](float x) { stats->SetLocalScale({x, 1.0f, 1.0f}); }, 0.0f, 0.3f)
            .SetEase(Platform::e_Ease::OutQuad)
            .SetTarget(stats);
        FadeCanvas(stats->GetGameObject().GetComponent<Eng::CanvasGroup>(), 0.0f, 0.3f);
    }
    if (Eng::CanvasGroup* label = m_DefeatedLabelGroup.Get()) {
        Eng::Transform* transform = &label->GetTransform();
        const Eng::Vector3 end = m_LabelEndPos;
        tweens.To([transform] { return transform->LocalPosition(); },
                  [transform](Eng::Vector3 position) { transform->SetLocalPosition(position); }, end, 0.5f)
            .SetTarget(transform);
    }
    // No choice will follow on this path to raise the flag, so it is raised here. The label's 0.5
    // second move is still running at that moment.
    if (!perks) {
        m_BossDefeatedSequenceDone = true;
        co_return;
    }
    FadeBackground(BACKGROUND_ALPHA, 0.4f);
    co_await Eng::Wait(0.2);

    // 3.
    if (Core::GUI::GUIGroup* group = m_PerkSelectionGroup.Get())
        group->ShowGroup(true);
    // Must come before the first StartRoll, and once for all reels, since each of them draws from
    // this pool.
    PersistantData::GetCardSettings().SetupPerkList();
    const std::vector<GUIPerkSelection*> reels = PerkSelections();
    // Each reel gets one roll more than the one before, so they stop in turn: three reels make 3,
    // 4 and 5 rolls.
    for (std::size_t k = 0; k < reels.size(); ++k)
        reels[k]->StartRoll(FIRST_REEL_ROLLS + static_cast<int32_t>(k),
                            [this](int32_t index) { OnPerkSelected(index); }, static_cast<int32_t>(k));
    // A roll is 3 steps of 0.1 seconds, so the third reel spins 5 * 3 * 0.1 = 1.5 seconds and then
    // bounces for 0.9. That is about 2.4 seconds, just inside this wait of 2.5; more rolls, slower
    // steps or a fourth reel need a longer one.
    co_await Eng::Wait(REELS_SPIN_WAIT_SECONDS);

    // 4.
    FadeCanvas(m_SelectPerkGroup.Get(), 1.0f, 0.5f);
    // The pulse has no end of its own: OnPerkSelected stops it by killing the tweens of this
    // transform.
    if (Eng::Text* prompt = m_SelectPerkText.Get())
        tweens.Scale(prompt->GetTransform(), 1.2f, 1.0f)
            .SetEase(Platform::e_Ease::InOutQuad)
            .SetLoops(-1, Platform::e_LoopType::Yoyo);
    // From here a tap gets through to OnPerkSelected. The list is built anew because a reel may
    // have gone during the wait.
    for (GUIPerkSelection* reel : PerkSelections())
        reel->EnableInteraction(true);
}

void GUIBossDefeatedPopup::OnPerkSelected(int32_t index)
{
    if (m_Chosen)
        return;
    // Set before anything else, so a further call returns above and cannot start a second
    // FinishAfterChoice.
    m_Chosen = true;
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    FadeCanvas(m_SelectPerkGroup.Get(), 0.0f, 0.5f);
    if (Eng::Text* prompt = m_SelectPerkText.Get())
        tweens.KillByTarget(&prompt->GetTransform());
    FadeBackground(0.0f, 0.5f);
    const std::vector<GUIPerkSelection*> reels = PerkSelections();
    for (std::size_t k = 0; k < reels.size(); ++k) {
        // Closes the tapped reel too. Its OnPerkButton is already past the interaction check and
        // still applies the perk once this method returns.
        reels[k]->EnableInteraction(false);
        Eng::Transform* transform = &reels[k]->GetTransform();
        tweens.KillByTarget(transform);
        // The index is the one handed to StartRoll, a position in the PerkSelections() list.
        if (static_cast<int32_t>(k) == index) {
            const Eng::Vector3 corner = m_UpperLeftCorner;
            tweens.To([transform] { return transform->LocalPosition(); },
                      [transform](Eng::Vector3 position) { transform->SetLocalPosition(position); }, corner, 0.8f)
                .SetTarget(transform);
            // The two scale tweens follow each other: up to double size in 0.32 seconds, then down
            // to 0 in 0.48, which ends together with the 0.8 second move to the corner.
            tweens.Scale(*transform, 2.0f, 0.32f).SetEase(Platform::e_Ease::OutQuad);
            tweens.Scale(*transform, 0.0f, 0.48f).SetDelay(0.32f).SetEase(Platform::e_Ease::InQuad);
        } else {
            tweens.Scale(*transform, 0.0f, 0.5f);
        }
    }
    StartSequence(FinishAfterChoice(), "GUIBossDefeatedPopup.FinishAfterChoice");
}

Eng::Sequence GUIBossDefeatedPopup::FinishAfterChoice()
{
    // Covers the 0.5 second fades; the chosen reel's flight has about 0.1 seconds left when the
    // popup reports that it is done.
    co_await Eng::Wait(0.7);
    m_BossDefeatedSequenceDone = true;
    // Counterpart of SetNormalGameSpeed in step 1. Only the path with perks makes that call, and
    // only that path leads here.
    if (GameplayManager* run = GameplayManager::Instance)
        run->LoadCurrentTimeSettings();
}

} // namespace Kav::Gameplay::GUI
