/*
 * Slides a row of level icons through a strip, growing the current level's icon and shrinking the
 * one before it. InitializeLevelProgress sets the row up and replays the levels before a later
 * start; LevelReached then advances it one level at a time. Only the first two levels really move
 * the row onward: from the third on, it jumps back one step, its icons are renumbered and the same
 * slide runs again, so a few icons serve any number of levels. The boss pulse builds on the
 * current icon that LevelReached keeps, while the info panel runs on its own.
 */
#include "ui/gameplay/GUIChapterProgressBar.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/state/PersistantData.h"
#include "ui/core/GUICore.h"
#include "ui/gameplay/GUILevelProgressIcon.h"

#include <algorithm>

namespace Kav::Gameplay::GUI {

namespace {

// Time of the pulse in one direction. Out and back takes 0.2 seconds, just the shrink delay below,
// so the shrink starts as the pulse ends; a longer pulse would have both tweens writing the same
// scale.
constexpr float PULSE_SECONDS = 0.1f;
constexpr float SHRINK_DELAY_SECONDS = 0.2f;
// Multiplies the time to the next level: 10 seconds give a fill of 15.
constexpr float SLIDER_FILL_FACTOR = 1.5f;
constexpr float BOSS_PULSE_SECONDS = 1.0f;
// The icons shown around the current one: the previous, the current and the next two.
constexpr int32_t REUSED_ICON_COUNT = 4;

void SetUniformScale(Eng::Transform& transform, float scale) { transform.SetLocalScale({scale, scale, scale}); }

} // namespace

// The move offset is one icon plus one gap, the distance between neighbouring icons. The order of
// LevelIcons matters, as the index decides the level number. The info panel starts folded to zero
// height.
GUIChapterProgressBar::GUIChapterProgressBar(References references)
    : m_Slider(references.Slider), m_Progress(references.Progress), m_InfoButton(references.InfoButton),
      m_Info(references.Info), m_ReachedLevel(std::move(references.ReachedLevel)),
      m_Default(std::move(references.Default)), m_StartPosition(references.StartPosition),
      m_MiddlePosition(references.MiddlePosition), m_IconWidth(references.IconWidth),
      m_MoveOffset(references.IconWidth + references.Spacing), m_CurrentIconScale(references.CurrentIconScale)
{
    for (GUILevelProgressIcon* icon : references.LevelIcons)
        m_LevelIcons.emplace_back(icon);
    if (Eng::Button* info = m_InfoButton.Get())
        Core::GUI::GUICore::AddOnClick(*info, Eng::Delegate<>(this, &GUIChapterProgressBar::ShowInfo));
    if (Eng::RectTransform* panel = m_Info.Get())
        panel->SetLocalScale({1.0f, 0.0f});
}

// Any index outside the row gives nullptr, so callers can pass -1 for no icon or look past the
// last one.
GUILevelProgressIcon* GUIChapterProgressBar::Icon(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(m_LevelIcons.size()))
        return nullptr;
    return m_LevelIcons[static_cast<std::size_t>(index)].Get();
}

float GUIChapterProgressBar::RowX() const
{
    const Eng::RectTransform* row = m_Progress.Get();
    return row ? row->AnchoredPosition().x : 0.0f;
}

// Every row move writes through here, because the icons' fade depends on where the row stands.
void GUIChapterProgressBar::SetRowX(float x)
{
    if (Eng::RectTransform* row = m_Progress.Get())
        row->SetAnchoredPosition({x, row->AnchoredPosition().y});
    FadeIconsAtTheEnds();
}

void GUIChapterProgressBar::FadeIconsAtTheEnds()
{
    const auto* strip = GetGameObject().GetComponent<Eng::RectTransform>();
    if (!strip)
        return;
    const Platform::Rect area = strip->WorldRect();
    for (const Eng::Ref<GUILevelProgressIcon>& ref : m_LevelIcons) {
        GUILevelProgressIcon* icon = ref.Get();
        auto* group = icon ? icon->GetGameObject().GetComponent<Eng::CanvasGroup>() : nullptr;
        const auto* rect = icon ? icon->GetGameObject().GetComponent<Eng::RectTransform>() : nullptr;
        if (!group || !rect)
            continue;
        // Gone by the time half of it is past an end: the pause and info buttons stand there.
        const Platform::Rect shown = rect->WorldRect();
        const float half = std::max(1.0f, shown.Width * 0.5f);
        // The larger overhang of the two ends, negative while the icon is wholly inside, which the
        // clamp turns into full alpha. An icon 100 wide and 25 past an end gets 1 - 25 / 50 = 0.5.
        const float beyond = std::max(shown.XMax() - area.XMax(), area.X - shown.X);
        group->SetAlpha(std::clamp(1.0f - beyond / half, 0.0f, 1.0f));
    }
}

void GUIChapterProgressBar::MoveRow(float from, float to, float duration)
{
    // Ended first so that two tweens never write the row's position together. The start is then
    // set at once, which is what lets LevelReached jump the row back.
    m_RowMove.Kill(true);
    SetRowX(from);
    Eng::RectTransform* row = m_Progress.Get();
    if (!row || duration <= 0.0f) {
        SetRowX(to);
        return;
    }
    m_RowMove = Eng::TweenSystem::Of(GetEngine())
                    .To([this] { return RowX(); }, [this](float x) { SetRowX(x); }, to, duration)
                    .SetEase(Eng::e_Ease::Linear)
                    .SetTarget(row);
}

void GUIChapterProgressBar::ScaleIcon(int32_t index, float from, float to, float duration, float delay)
{
    GUILevelProgressIcon* icon = Icon(index);
    if (!icon)
        return;
    Eng::Transform& transform = icon->GetTransform();
    // Without a duration the final scale is set directly and the delay is ignored; otherwise the
    // starting scale applies at once, before the delay has passed.
    if (duration <= 0.0f) {
        SetUniformScale(transform, to);
        return;
    }
    SetUniformScale(transform, from);
    Eng::TweenSystem::Of(GetEngine()).Scale(transform, to, duration).SetDelay(delay).SetEase(Eng::e_Ease::InQuad);
}

void GUIChapterProgressBar::InitializeLevelProgress(float timeToFirstLevel)
{
    // The shown level must go back to zero, or LevelReached would ignore the levels of a new run
    // as already shown.
    m_CurrentIcon = 0;
    m_ShownLevel = 0;
    for (std::size_t i = 0; i < m_LevelIcons.size(); ++i)
        if (GUILevelProgressIcon* icon = m_LevelIcons[i].Get()) {
            icon->SetLevelText(static_cast<int32_t>(i) + 1);
            icon->SetSprite(m_Default);
            SetUniformScale(icon->GetTransform(), 1.0f);
        }
    MoveRow(m_StartPosition, m_MiddlePosition - m_IconWidth * 0.5f, timeToFirstLevel);
    ScaleIcon(0, 1.0f, m_CurrentIconScale, timeToFirstLevel, 0.0f);

    // Levels 1 and 2 are replayed even for a later start, since they record the positions and set
    // the current icon that the later levels reuse. A start of 7 replays 1, 2 and 6; a start of 3
    // asks for 2 twice and the second call is ignored. Each replay takes no time and cuts short
    // the opening slide.
    const int32_t start = Metagame::PersistantData::GetProgressionSettings().StartingLevel();
    if (start >= 1)
        LevelReached(1, 0.0f);
    if (start >= 2)
        LevelReached(2, 0.0f);
    if (start >= 3)
        LevelReached(start - 1, 0.0f);
}

void GUIChapterProgressBar::LevelReached(int32_t level, float timeToNextLevel)
{
    // Levels only go up; a repeated or lower level changes nothing.
    if (level <= m_ShownLevel)
        return;
    m_ShownLevel = level;
    m_RowMove.Kill(true);
    const float t = std::max(timeToNextLevel, 0.0f);

    int32_t previous = m_CurrentIcon;
    if (level <= 2) {
        // The slider fills once, from level 1 on, and later levels leave it alone.
        if (level == 1 && m_Slider) {
            Eng::Slider* slider = m_Slider.Get();
            m_SliderFill.Kill(false);
            if (t > 0.0f)
                m_SliderFill = Eng::TweenSystem::Of(GetEngine())
                                   .To([slider] { return slider->NormalizedValue(); },
                                       [slider](float value) { slider->SetNormalizedValue(value); }, 1.0f,
                                       SLIDER_FILL_FACTOR * t)
                                   .SetTarget(slider);
            else
                slider->SetNormalizedValue(1.0f);
        }
        // With an icon width of 100, a gap of 50 and the row at -50, level 1 slides it to -200 and
        // level 2 from there to -350.
        const float from = RowX();
        MoveRow(from, from - m_MoveOffset, t);
        // Kept for all later levels, which repeat this slide from -200 to -350 in the example
        // above.
        if (level == 2) {
            m_MovePositions[0] = from;
            m_MovePositions[1] = from - m_MoveOffset;
        }
        m_CurrentIcon = level - 1;
        if (GUILevelProgressIcon* icon = Icon(m_CurrentIcon))
            icon->SetSprite(m_ReachedLevel);
        // At level 1 the current icon was already 0, so without this the same icon would shrink as
        // the previous one and grow as the current one.
        if (level == 1)
            previous = -1;
    } else {
        // The jump back can't be seen: icon 2, labelled 3, ended level 2 at the place where icon 1
        // now appears with the same number.
        MoveRow(m_MovePositions[0], m_MovePositions[1], t);
        // The row stands where it stood after level 2: icon 0 is the previous level, 1 the current.
        if (GUILevelProgressIcon* icon = Icon(0))
            icon->SetLevelText(level - 1);
        previous = 0;
    }

    // At level 3 the current icon 1 gets 3 and the next two get 4 and 5. Any icons from index 4 on
    // continue the count below: 3 + 4 - 1 = 6.
    if (GUILevelProgressIcon* current = Icon(m_CurrentIcon))
        current->SetLevelText(level);
    for (int32_t next = 1; next <= 2; ++next)
        if (GUILevelProgressIcon* icon = Icon(m_CurrentIcon + next))
            icon->SetLevelText(level + next);
    if (level > 2)
        for (int32_t i = REUSED_ICON_COUNT; i < static_cast<int32_t>(m_LevelIcons.size()); ++i)
            if (GUILevelProgressIcon* icon = Icon(i))
                icon->SetLevelText(level + i - m_CurrentIcon);

    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    // Scale tweens from the last level are ended before new scales are written, since the icons
    // may have changed roles and an old tween would go on writing to them.
    for (std::size_t i = 0; i < m_LevelIcons.size(); ++i)
        if (GUILevelProgressIcon* icon = m_LevelIcons[i].Get())
            tweens.KillByTarget(&icon->GetTransform(), true);
    if (t > 0.0f) {
        if (GUILevelProgressIcon* icon = Icon(previous)) {
            Eng::Transform& transform = icon->GetTransform();
            // Starts at the large scale because after a jump back icon 0 takes the place of the
            // icon that was current.
            SetUniformScale(transform, m_CurrentIconScale);
            tweens.Scale(transform, m_CurrentIconScale + 1.0f, PULSE_SECONDS)
                .SetEase(Eng::e_Ease::InQuad)
                .SetLoops(2, Eng::e_LoopType::Yoyo);
            // The delay comes out of the time available, so the shrink ends with the level: 5
            // seconds leave 4.8. Times of 0.2 seconds or less leave 0.01.
            tweens.Scale(transform, 1.0f, std::max(t - SHRINK_DELAY_SECONDS, 0.01f))
                .SetDelay(SHRINK_DELAY_SECONDS)
                .SetEase(Eng::e_Ease::InQuad);
        }
        ScaleIcon(m_CurrentIcon, 1.0f, m_CurrentIconScale, t, 0.0f);
    } else {
        // Without time every icon gets its resting scale directly, so replayed levels leave no
        // tweens behind.
        for (int32_t i = 0; i < static_cast<int32_t>(m_LevelIcons.size()); ++i)
            if (GUILevelProgressIcon* icon = Icon(i))
                SetUniformScale(icon->GetTransform(), i == m_CurrentIcon ? m_CurrentIconScale : 1.0f);
    }
}

void GUIChapterProgressBar::BossLevelReached()
{
    // Puts an earlier boss icon back first, so that no more than one pulses. The boss is the icon
    // after the current one.
    StopBossLevelAnimation();
    m_BossIcon = m_CurrentIcon + 1;
    GUILevelProgressIcon* icon = Icon(m_BossIcon);
    if (!icon)
        return;
    icon->SetSprite(m_ReachedLevel);
    Eng::Transform& transform = icon->GetTransform();
    SetUniformScale(transform, m_CurrentIconScale);
    // Loops without end between the current scale and one more, for example 1.5 and 2.5, until
    // StopBossLevelAnimation kills it.
    m_BossPulse = Eng::TweenSystem::Of(GetEngine())
                      .Scale(transform, m_CurrentIconScale + 1.0f, BOSS_PULSE_SECONDS)
                      .SetEase(Eng::e_Ease::InOutQuad)
                      .SetLoops(-1, Eng::e_LoopType::Yoyo);
}

void GUIChapterProgressBar::StopBossLevelAnimation()
{
    // Killed before the scale is reset, or the pulse would write over it. With the index at -1
    // there is no icon to restore, so repeated calls change nothing.
    m_BossPulse.Kill(false);
    if (GUILevelProgressIcon* icon = Icon(m_BossIcon)) {
        icon->SetSprite(m_Default);
        SetUniformScale(icon->GetTransform(), 1.0f);
    }
    m_BossIcon = -1;
}

void GUIChapterProgressBar::ShowInfo()
{
    // Presses are ignored from the opening until the panel has folded again, so there is one
    // closing sequence at a time.
    if (m_InfoShown)
        return;
    m_InfoShown = true;
    if (Eng::RectTransform* panel = m_Info.Get())
        Eng::TweenSystem::Of(GetEngine())
            .To([panel] { return panel->LocalScale().y; }, [panel](float y) { panel->SetLocalScale({1.0f, y}); },
                1.0f, INFO_OPEN_SECONDS)
            .SetTarget(panel);
    StartSequence(CloseInfoAfterDelay(), "GUIChapterProgressBar.CloseInfo");
}

Eng::Sequence GUIChapterProgressBar::CloseInfoAfterDelay()
{
    // Counted from the press, so the opening animation is part of this time.
    co_await Eng::Wait(INFO_SHOWN_SECONDS);
    if (Eng::RectTransform* panel = m_Info.Get())
        Eng::TweenSystem::Of(GetEngine())
            .To([panel] { return panel->LocalScale().y; }, [panel](float y) { panel->SetLocalScale({1.0f, y}); },
                0.0f, INFO_OPEN_SECONDS)
            .SetTarget(panel);
    // Waits out the folding before presses count again; otherwise an opening tween could run
    // against the closing one.
    co_await Eng::Wait(INFO_OPEN_SECONDS);
    m_InfoShown = false;
}

} // namespace Kav::Gameplay::GUI
