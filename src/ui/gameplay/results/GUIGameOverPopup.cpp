/*
 * Presents the result of a run step by step and then leads back to the menu. ShowGameOverPopup
 * fills in the texts, hides what is to be revealed and starts ResultSequence, which ends by
 * opening the buttons. The continue button and UpdateGameOverScreenAfterAd both leave through
 * OnContinueButton, where m_Continued lets only the first of them load the menu.
 * InitializeGUIGameOverPopup has to run before the first show, as it binds the buttons and records
 * the layout colours and positions that the later steps start from.
 */
#include "ui/gameplay/results/GUIGameOverPopup.h"

#include "core/systems/FormatNumber.h"
#include "core/systems/Rounding.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/audio/AudioClips.h"
#include "gameplay/audio/AudioManager.h"
#include "gameplay/cameras/CameraManager.h"
#include "gameplay/run/GameplayManager.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/progression/ChapterSettings.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/state/PersistantData.h"
#include "ui/core/GUICore.h"
#include "ui/core/GUIGroup.h"
#include "ui/gameplay/GUIGameplayManager.h"

#include <algorithm>
#include <cmath>

namespace Kav::Gameplay::GUI {

namespace {

using Audio::AudioClips;
using Audio::AudioManager;
using Core::GUI::GUICore;
using Core::Systems::FormatNumber;

// The level at which the unclamped share would reach 1.
constexpr double PERCENTAGE_LOG_BASE = 200.0;
// The logarithm of level 1 is 0, so without this floor the text would say 0%. Level 2 is already
// above it with 0.13.
constexpr double PERCENTAGE_MIN = 0.05;
// Keeps the text below 100%: the clamp takes hold from level 190 on.
constexpr double PERCENTAGE_MAX = 0.99;

// The opening: the title and the level frame pop in, an impact follows, then the percentage.
constexpr float OPENING_SECONDS = 1.5f;
// Longer than OPENING_SECONDS, so the impact sounds about 0.1 seconds after the percentage has
// begun to pop in.
constexpr float IMPACT_DELAY_SECONDS = 1.6f;
constexpr float POP_SECONDS = 0.3f;
// A start scale above 1 lets an element shrink into place, one below 1 lets it grow into place;
// Pop ends at 1 for both.
constexpr float TITLE_START_SCALE = 2.0f;
constexpr float FRAME_START_SCALE = 0.3f;
constexpr float PERCENTAGE_START_SCALE = 0.3f;
constexpr float AFTER_PERCENTAGE_SECONDS = 0.5f;
constexpr float AFTER_COUNT_SECONDS = 0.3f;
constexpr float NEW_BEST_START_SCALE = 2.5f;
constexpr float AFTER_NEW_BEST_SECONDS = 0.3f;
constexpr float AFTER_LOOT_SECONDS = 0.1f;
constexpr float AFTER_DROP_SECONDS = 0.3f;
constexpr float BUTTONS_START_SCALE = 0.6f;

// The sound set has no clips made for the results; these stand in.
const Audio::AudioClip& GameOverClip() { return AudioClips::QuestComplete; }
const Audio::AudioClip& ImpactClip() { return AudioClips::BossStomp; }
const Audio::AudioClip& CounterTickClip() { return AudioClips::GUIButton; }
const Audio::AudioClip& NewBestClip() { return AudioClips::LevelUp; }
const Audio::AudioClip& WhooshClip() { return AudioClips::CameraWhoosh; }
const Audio::AudioClip& LootDropClip() { return AudioClips::ClaimReward; }

// Missing game data counts as phase 0, which keeps the advert button hidden.
int32_t TutorialPhase()
{
    const Metagame::GameData* game = Metagame::PlayerCloudData::Game();
    return game ? game->TutorialPhase : 0;
}

Eng::Color Tinted(Eng::Color base, Eng::Color tint) { return {base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a}; }

void SetScale(Eng::Transform& transform, float scale) { transform.SetLocalScale({scale, scale, scale}); }

// Takes null, so callers can pass the result of Get() directly. The result is null as well when
// the object has no RectTransform.
template <class T>
Eng::RectTransform* RectOf(T* component)
{
    // The type of the expression depends on T, so the template keyword is needed for
    // GetComponent<...> to be parsed as a template call.
    return component ? component->GetGameObject().template GetComponent<Eng::RectTransform>() : nullptr;
}

} // namespace

GUIGameOverPopup::GUIGameOverPopup(References references)
    : m_Title(references.Title), m_ChapterLabel(references.ChapterLabel), m_ChapterName(references.ChapterName),
      m_LevelFrame(references.LevelFrame), m_LevelText(references.LevelText), m_NewBest(references.NewBest),
      m_PercentageText(references.PercentageText), m_GoldItem(references.GoldItem), m_GoldText(references.GoldText),
      m_BonusGoldItem(references.BonusGoldItem), m_BonusGoldText(references.BonusGoldText),
      m_ClaimButtons(references.ClaimButtons), m_ContinueButton(references.ContinueButton),
      m_ClaimAdButton(references.ClaimAdButton), m_ClaimAdText(references.ClaimAdText)
{
}

// The share grows with the logarithm of the level, so early levels raise it fastest: level 10
// gives 0.43 and thus 43, level 100 gives 0.87 and thus 87. The clamp keeps the result between 5
// and 99.
int32_t GUIGameOverPopup::BeatenPercentage(int32_t levelReached)
{
    // Below level 1 (a fall before the first wave) counts as level 1.
    const double level = static_cast<double>(std::max(levelReached, 1));
    // Relies on a level of at least 1: the logarithm of a negative number is NaN, which std::clamp
    // cannot bring into range.
    const double share = std::clamp(std::log(level) / std::log(PERCENTAGE_LOG_BASE), PERCENTAGE_MIN, PERCENTAGE_MAX);
    // Two decimals times 100 is a whole number; rounding again drops the binary residue.
    return static_cast<int32_t>(Core::Systems::RoundHalfEven(Core::Systems::RoundHalfEvenTwoDecimals(share) * 100.0));
}

std::string GUIGameOverPopup::BeatenPercentageText(int32_t levelReached)
{
    // The size tags are rich text markup that enlarges the number; level 10 reads "You beat 43% of
    // players!".
    return "You beat<size=130%> " + std::to_string(BeatenPercentage(levelReached)) + "% </size>of players!";
}

void GUIGameOverPopup::InitializeGUIGameOverPopup()
{
    // Binding and recording happen on the first call only. A repeat would add second click
    // handlers and take already tinted colours or a position in mid-drop for the layout's own. The
    // chapter label is refreshed on each call.
    if (!m_Initialized) {
        m_Initialized = true;
        // Wrapped in a lambda because a click carries no argument, while OnContinueButton needs
        // its delay.
        if (Eng::Button* button = m_ContinueButton.Get())
            GUICore::AddOnClick(*button, Eng::Delegate<>([this] { OnContinueButton(CONTINUE_DELAY_SECONDS); }));
        if (Eng::Button* button = m_ClaimAdButton.Get())
            GUICore::AddOnClick(*button, Eng::Delegate<>(this, &GUIGameOverPopup::OnClaimAdButton));
        // Has to be read before SetChapterLabel() below overwrites the colour.
        if (const Eng::Image* label = m_ChapterLabel.Get())
            m_ChapterLabelColor = label->GetColor();
        if (const Eng::Text* name = m_ChapterName.Get())
            m_ChapterNameColor = name->GetColor();
        // The resting places to which DropIn brings the items back.
        if (auto* rect = RectOf(m_GoldItem.Get()))
            m_GoldItemPosition = rect->AnchoredPosition();
        if (auto* rect = RectOf(m_BonusGoldItem.Get()))
            m_BonusGoldItemPosition = rect->AnchoredPosition();
    }
    SetChapterLabel();
}

void GUIGameOverPopup::SetChapterLabel()
{
    // The chapter's colours tint the layout's: chapters left at white keep a readable label.
    const Metagame::Progression::ChapterSettings& chapter = Metagame::PersistantData::GetProgressionSettings().CurrentChapter();
    // Tints the recorded colour, not the current one; otherwise each refresh would multiply the
    // tint in once more.
    if (Eng::Image* label = m_ChapterLabel.Get())
        label->SetColor(Tinted(m_ChapterLabelColor, chapter.LabelColor));
    if (Eng::Text* name = m_ChapterName.Get()) {
        name->SetText(chapter.LevelName);
        name->SetColor(Tinted(m_ChapterNameColor, chapter.LabelTextColor));
    }
}

void GUIGameOverPopup::HideItem(Eng::CanvasGroup* item)
{
    if (item)
        item->SetAlpha(0.0f);
}

void GUIGameOverPopup::ShowGameOverPopup(int32_t levelReached, int32_t collectedCoins, int32_t additionalGold,
                                         float adMultiplier, bool reachedMaxLevel)
{
    // The run may have moved on to later chapters since it started.
    SetChapterLabel();
    if (Eng::Text* text = m_PercentageText.Get())
        text->SetText(BeatenPercentageText(levelReached));
    if (Eng::Text* text = m_Title.Get())
        text->SetText(TITLE_TEXT);
    if (Eng::Text* text = m_GoldText.Get())
        text->SetText(FormatNumber::LetterFormat(static_cast<float>(collectedCoins)));
    if (additionalGold > 0) {
        if (Eng::Text* text = m_BonusGoldText.Get())
            text->SetText(FormatNumber::LetterFormat(static_cast<float>(additionalGold)));
        if (Eng::Text* text = m_ClaimAdText.Get()) {
            // Appended rather than "x" + ...: GCC 12 warns falsely (-Wrestrict) on the literal-first +.
            std::string claim = "x";
            claim += FormatNumber::NormalFormat(adMultiplier);
            claim += " Claim";
            text->SetText(claim);
        }
    }
    // Phases 0 and 1 hide the advert button; it appears from phase 2 on.
    if (Eng::Button* button = m_ClaimAdButton.Get())
        button->GetGameObject().SetActive(TutorialPhase() > 1);

    // The value from which the counter in step 3 starts.
    if (Eng::Text* text = m_LevelText.Get())
        text->SetText("1");
    if (Eng::Transform* mark = m_NewBest.Get())
        mark->GetGameObject().SetActive(false);
    // Hidden through alpha alone, which DropIn raises again: for the gold in step 5, for the bonus
    // only in UpdateGameOverScreenAfterAd.
    HideItem(m_GoldItem.Get());
    HideItem(m_BonusGoldItem.Get());
    if (Core::GUI::GUIGroup* buttons = m_ClaimButtons.Get())
        buttons->ShowGroupImmediately(false);
    // Reset before the sequence starts, because step 6 reads m_Continued to decide whether the
    // buttons may appear.
    m_Continued = false;
    m_SequenceFinished = false;

    ShowPopupWindow();
    // Stops the results of an earlier show, which would otherwise go on driving the same widgets.
    StopSequence(m_Sequence);
    m_Sequence = StartSequence(ResultSequence(levelReached, reachedMaxLevel), "GUIGameOverPopup.ResultSequence");
}

// Sets the transform to fromScale and eases it to normal size. Null is accepted, so callers need
// not check for a missing widget.
void GUIGameOverPopup::Pop(Eng::Transform* transform, float fromScale, float seconds)
{
    if (!transform)
        return;
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    // An older tween on this transform would go on writing its scale against the new one.
    tweens.KillByTarget(transform, false);
    SetScale(*transform, fromScale);
    tweens.Scale(*transform, 1.0f, seconds).SetEase(Eng::e_Ease::OutQuad).SetTarget(transform);
}

Eng::Sequence GUIGameOverPopup::ResultSequence(int32_t levelReached, bool reachedMaxLevel)
{
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    // 1. The opening.
    AudioManager::SetMusicVolume(MUSIC_VOLUME);
    AudioManager::PlaySound(GameOverClip());
    if (CameraManager* cameras = CameraManager::Instance)
        cameras->RenderOnlyGUI();
    // The arrow is used only after Get() has shown that the title exists; otherwise Pop receives
    // null and does nothing.
    Pop(m_Title.Get() ? &m_Title->GetTransform() : nullptr, TITLE_START_SCALE, POP_SECONDS);
    Pop(m_LevelFrame.Get(), FRAME_START_SCALE, POP_SECONDS);
    // Not awaited: the sequence goes on while the call is pending. It is tagged with the popup, as
    // no single widget owns it.
    tweens.DelayedCall(IMPACT_DELAY_SECONDS, [] { AudioManager::PlaySound(ImpactClip()); }).SetTarget(this);
    co_await Eng::Wait(OPENING_SECONDS);

    // 2. The share of players beaten.
    Pop(m_PercentageText.Get() ? &m_PercentageText->GetTransform() : nullptr, PERCENTAGE_START_SCALE, POP_SECONDS);
    co_await Eng::Wait(AFTER_PERCENTAGE_SECONDS);

    // 3. The level counts up, with a tick per step (at most 20 ticks).
    if (Eng::Text* text = m_LevelText.Get()) {
        // The callback keeps a Ref and asks it at each step, so a label that goes away during the
        // count is skipped instead of being reached through a stale pointer.
        const Eng::Ref<Eng::Text> level(text);
        tweens
            .IntCounter(1, std::max(levelReached, 1), LEVEL_COUNT_SECONDS,
                        [level](int value) {
                            if (Eng::Text* live = level.Get())
                                live->SetText(std::to_string(value));
                        })
            .SetEase(Eng::e_Ease::Linear)
            .SetTarget(text);
    }
    // The ticks run beside the counter tween. Up to MAX_COUNTER_TICKS they share
    // LEVEL_COUNT_SECONDS evenly, so level 10 gives 10 ticks a tenth of that time apart. Above it
    // their number stays at the maximum, FAST_TICK_SECONDS apart. A level of 0 or less gives no
    // tick, and max() keeps the divisor from being 0.
    const int32_t ticks = std::clamp(levelReached, 0, MAX_COUNTER_TICKS);
    const float tickSpacing = levelReached > MAX_COUNTER_TICKS
                                  ? FAST_TICK_SECONDS
                                  : LEVEL_COUNT_SECONDS / static_cast<float>(std::max(levelReached, 1));
    for (int32_t i = 0; i < ticks; ++i) {
        AudioManager::PlaySound(CounterTickClip(), TICK_RANDOM_PITCH);
        // The sequence does not wait for the counter tween itself: these waits and
        // AFTER_COUNT_SECONDS decide when step 4 begins.
        co_await Eng::Wait(tickSpacing);
    }
    co_await Eng::Wait(AFTER_COUNT_SECONDS);

    // 4. The new best, then the loot.
    if (reachedMaxLevel) {
        AudioManager::PlaySound(NewBestClip());
        if (Eng::Transform* mark = m_NewBest.Get()) {
            // ShowGameOverPopup switched the mark off, so it has to be active again for the pop to
            // be seen.
            mark->GetGameObject().SetActive(true);
            Pop(mark, NEW_BEST_START_SCALE, POP_SECONDS);
        }
        co_await Eng::Wait(AFTER_NEW_BEST_SECONDS);
    }
    AudioManager::PlaySound(WhooshClip());
    co_await Eng::Wait(AFTER_LOOT_SECONDS);

    // 5. The banked gold drops in.
    DropIn(m_GoldItem.Get(), m_GoldItemPosition);
    co_await Eng::Wait(AFTER_DROP_SECONDS);

    // 6. The buttons.
    if (Core::GUI::GUIGroup* buttons = m_ClaimButtons.Get()) {
        // If the way out was taken while the sequence ran, the buttons must not come back.
        if (!m_Continued) {
            buttons->ShowGroup(true);
            Pop(&buttons->GetTransform(), BUTTONS_START_SCALE, POP_SECONDS);
        }
    }
    // Raised whether or not the buttons were shown.
    m_SequenceFinished = true;
}

// Lets an item fall from DROP_HEIGHT above its resting position while it scales to 1 and fades in.
// The fall and the fade are tagged with the item and the scale with its transform, so both targets
// are killed before a new drop.
void GUIGameOverPopup::DropIn(Eng::CanvasGroup* item, Eng::Vector2 restingPosition)
{
    if (!item)
        return;
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    Eng::Transform& transform = item->GetTransform();
    tweens.KillByTarget(item, false);
    tweens.KillByTarget(&transform, false);
    if (Eng::RectTransform* rect = RectOf(item)) {
        // Computed from the recorded resting position, so a drop that interrupts another still
        // ends in the right place.
        rect->SetAnchoredPosition({restingPosition.x, restingPosition.y + DROP_HEIGHT});
        tweens
            .To([rect] { return rect->AnchoredPosition().y; },
                [rect, restingPosition](float y) { rect->SetAnchoredPosition({restingPosition.x, y}); },
                restingPosition.y, DROP_SECONDS)
            .SetEase(Eng::e_Ease::OutBounce)
            .SetTarget(item);
    }
    // Scale and fade also run without a RectTransform; the item then appears where it stands.
    SetScale(transform, DROP_START_SCALE);
    tweens.Scale(transform, 1.0f, DROP_SECONDS).SetEase(Eng::e_Ease::OutBounce).SetTarget(&transform);
    item->SetAlpha(0.0f);
    tweens.To([item] { return item->Alpha(); }, [item](float alpha) { item->SetAlpha(alpha); }, 1.0f, DROP_FADE_SECONDS)
        .SetEase(Eng::e_Ease::OutQuad)
        .SetTarget(item);
    AudioManager::PlaySound(LootDropClip());
}

void GUIGameOverPopup::UpdateGameOverScreenAfterAd()
{
    // The bonus drop plays during the delay passed to OnContinueButton. If the way out has already
    // begun, that call starts no second one.
    DropIn(m_BonusGoldItem.Get(), m_BonusGoldItemPosition);
    OnContinueButton(AFTER_AD_CONTINUE_DELAY_SECONDS);
}

void GUIGameOverPopup::OnClaimAdButton()
{
    // Once the way out has begun, a tap no longer asks for an advert. m_Continued is not set here,
    // so the continue button keeps working after this tap.
    if (m_Continued)
        return;
    // The run is asked directly only when there is no HUD, so one tap makes one request.
    if (GUIGameplayManager* hud = GUIGameplayManager::Instance)
        hud->OnGameOverAdButton();
    else if (GameplayManager* run = GameplayManager::Instance)
        run->ShowGameplayOverCollectAd();
}

void GUIGameOverPopup::OnContinueButton(float delay)
{
    // Stands before the check below, so the buttons are hidden on each call, even one that starts
    // nothing.
    if (Core::GUI::GUIGroup* buttons = m_ClaimButtons.Get())
        buttons->ShowGroup(false);
    // Continue after the advert's bonus, or a second tap, must not start a second way out.
    if (m_Continued)
        return;
    // Set before the delay begins, so a second call during the wait already returns above.
    m_Continued = true;
    StartSequence(LoadToMenuAfterDelay(delay), "GUIGameOverPopup.LoadToMenuAfterDelay");
}

Eng::Sequence GUIGameOverPopup::LoadToMenuAfterDelay(float delay)
{
    co_await Eng::Wait(delay);
    // Looked up after the wait, since the run may have gone by then; in that case no menu is
    // loaded from here.
    if (GameplayManager* run = GameplayManager::Instance)
        run->LoadToMenu(true);
}

// Reflects the tutorial check made in ShowGameOverPopup, not whether the button group has been
// revealed yet. A missing button counts as not shown.
bool GUIGameOverPopup::ClaimAdButtonShown() const
{
    const Eng::Button* button = m_ClaimAdButton.Get();
    return button && button->GetGameObject().ActiveSelf();
}

// Turns true in step 4 of ResultSequence, if reachedMaxLevel was passed, and goes back to false
// with the next show.
bool GUIGameOverPopup::NewBestShown() const
{
    const Eng::Transform* mark = m_NewBest.Get();
    return mark && mark->GetGameObject().ActiveSelf();
}

} // namespace Kav::Gameplay::GUI
