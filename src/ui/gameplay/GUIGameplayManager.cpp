/*
 * Drives the HUD of a run: it wires the buttons, builds the pools of floating texts and enemy
 * bars, shows banners and popups, and passes taps on to the GameplayManager.
 * InitializeGUIGameplayManager comes first, as it publishes Instance, hides the popups and creates
 * the pools the later calls draw from. Widgets may be missing: a call that keeps a flag, counter
 * or text still records it and skips the drawing. Floating texts share one path through
 * SpawnFloatingText, which picks a style and keeps the text inside its container. Popups are
 * layered by sibling order, through BringToFront.
 */
#include "ui/gameplay/GUIGameplayManager.h"

#include "ui/upgrades/GUIUpgradesView.h"

#include "core/systems/FormatNumber.h"
#include "core/systems/ObjectPool.h"
#include "core/systems/Rounding.h"
#include "core/systems/SwipeSystem.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Services.h"
#include "engine/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "gameplay/audio/AudioClips.h"
#include "gameplay/audio/AudioManager.h"
#include "gameplay/run/GameplayManager.h"
#include "gameplay/towers/Tower.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/progression/ChapterSettings.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/state/PersistantData.h"
#include "ui/core/GUICore.h"
#include "ui/core/GUIFloatingText.h"
#include "ui/core/GUIGroup.h"
#include "ui/core/GUIHealthBar.h"
#include "ui/core/GUIPopupWindow.h"
#include "ui/core/GUIScreenTransition.h"
#include "ui/gameplay/GUIChapterProgressBar.h"
#include "ui/gameplay/GUICloudScreenCover.h"
#include "ui/gameplay/GUIPanelClearance.h"
#include "ui/gameplay/GUIPauseMenuPopup.h"
#include "ui/gameplay/GUIScreenBlink.h"
#include "ui/gameplay/boss/GUIBossDefeatedPopup.h"
#include "ui/gameplay/boss/GUIPerkActivated.h"
#include "ui/gameplay/skills/GUIActiveCard.h"
#include "ui/gameplay/results/GUIGameOverPopup.h"
#include "ui/gameplay/results/GUIRevivePopup.h"
#include "ui/quests/GUIQuestCompletedPopup.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace Kav::Gameplay::GUI {

using Core::GUI::GUICore;
using Core::GUI::GUIFloatingText;
using Core::GUI::GUIGroup;
using Core::GUI::GUIHealthBar;
using Core::Systems::FormatNumber;
using Core::Systems::ObjectPool;

namespace {

// The shown texts are kept for readers (tests, the debug overlay) but only the latest ones: a long
// run shows a text for every hit.
constexpr std::size_t SHOWN_TEXTS_KEPT = 100;

// Drops the oldest entry before adding, so the new text is the last one; callers that decorate a
// text read it back with back() right after.
void KeepRecord(std::vector<std::string>& shown, std::string text)
{
    if (shown.size() >= SHOWN_TEXTS_KEPT)
        shown.erase(shown.begin());
    shown.push_back(std::move(text));
}


// The banner's wait and the screen fade's length when the HUD has no widgets for them.
constexpr float CHAPTER_CLEARED_DURATION_SECONDS = 1.5f;
constexpr float TRANSITION_DURATION_SECONDS = 0.3f;

constexpr float PUNCH_SECONDS = 0.1f;
constexpr float HEALTHBAR_PUNCH_FACTOR = 1.6f;
constexpr float ENEMY_STATUS_GROW_SECONDS = 0.3f;
constexpr float FLOATING_RANDOM_RANGE = 0.2f;
constexpr float GOLD_TEXT_OFFSET_X_MOVED = -60.0f;
constexpr float GOLD_TEXT_OFFSET_Y_MOVED = 100.0f;
constexpr float GOLD_TEXT_OFFSET_Y = 30.0f;
constexpr Eng::Vector3 LEVEL_TEXT_WORLD_POINT{0.0f, 2.0f, 0.0f};

// Banners: the intro stays this long before the HUD comes back; the cleared text pops in after a
// delay; banners scale in from twice their size.
constexpr float INTRO_SHOWN_SECONDS = 1.5f;
constexpr float BANNER_START_SCALE = 2.0f;
constexpr float BANNER_SCALE_SECONDS = 0.4f;
constexpr float CLEARED_TEXT_DELAY_SECONDS = 0.3f;
constexpr float CLEARED_TEXT_SECONDS = 0.2f;
constexpr float CLEARED_TEXT_START_SCALE = 6.0f;

using Kind = GUIFloatingText::e_TextColor;

// The fixed look of one kind of floating text. SpawnFloatingText picks a row by the numeric value
// of e_FloatingKind, so a new kind needs its row at the matching place in the table, and a
// reordered enum needs a reordered table.
struct FloatingStyle {
    Kind Color;
    float FontSize;
    float Duration; // < 0: the caller's
    float Alpha;
    float MoveY;
    bool UpDown;
    bool ScaleDown;
};

// Normal, Exp, Gold, Critical, DamageTaken, Level, Heal.
constexpr FloatingStyle FLOATING_STYLES[] = {
    {Kind::White, 25.0f, -1.0f, 0.8f, 110.0f, false, false}, {Kind::Purple, 25.0f, 0.6f, 0.8f, 110.0f, false, false},
    {Kind::Yellow, 37.0f, 2.0f, 1.0f, 250.0f, false, false}, {Kind::Yellow, 40.0f, 0.6f, 1.0f, 0.0f, true, true},
    {Kind::Red, 35.0f, 0.6f, 1.0f, 0.0f, true, true},        {Kind::White, 70.0f, 3.0f, 1.0f, 80.0f, true, true},
    {Kind::Green, 25.0f, 0.6f, 1.0f, 200.0f, false, false},
};

// How far a floating text reaches from its start point during its show, in its container's units:
// its line at the largest scale it takes, and its drift. The renderer's glyphs are measured by
// their font size: a character is at most GLYPH_WIDTH_SHARE of it wide, a line LINE_HEIGHT_SHARE
// high, a sprite tag SPRITE_WIDTH_SHARE.
constexpr float GLYPH_WIDTH_SHARE = 0.7f;
constexpr float LINE_HEIGHT_SHARE = 1.2f;
constexpr float SPRITE_WIDTH_SHARE = 1.1f;

struct Reach {
    float Across = 0.0f; // either side
    float Up = 0.0f;
    float Down = 0.0f;
};

// The text's width in font sizes: characters outside markup, a sprite tag as one icon.
float WidthInFontSizes(std::string_view text)
{
    // A gold text of +12, a space and its sprite tag counts four characters and one icon: 4 * 0.7
    // + 1.1 = 3.9 font sizes, or about 144 units at the gold size of 37.
    float width = 0.0f;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '<') {
            const std::size_t end = text.find('>', at);
            // A '<' without a closing '>' isn't markup and falls through to be counted as a
            // character.
            if (end != std::string_view::npos) {
                if (text.substr(at + 1).starts_with("sprite"))
                    width += SPRITE_WIDTH_SHARE;
                at = end;
                continue;
            }
        }
        // One per character, not per byte of its UTF-8 form.
        if ((static_cast<unsigned char>(text[at]) & 0xC0u) != 0x80u)
            width += GLYPH_WIDTH_SHARE;
    }
    return width;
}

// With UpDown a fifth of MoveY goes down and the rest up; without it the text only rises, by a
// fifth of MoveY. Gold, at size 37 with MoveY 250, has half a line of 0.5 * 37 * 1.2 = 22.2 and
// rises 50, so it reaches 72.4 up and 22.4 down, the last 0.2 being the random offset.
Reach ReachOf(const FloatingStyle& style, std::string_view text)
{
    // A text that scales down starts at its largest, where it is placed; it drifts at its own size.
    const float startScale = style.ScaleDown ? GUIFloatingText::SCALE_DOWN_START : 1.0f;
    const float halfHeight = 0.5f * style.FontSize * LINE_HEIGHT_SHARE;
    const float halfWidth = 0.5f * style.FontSize * WidthInFontSizes(text);
    const float dip = style.UpDown ? style.MoveY / 5.0f : 0.0f;
    const float rise = style.UpDown ? style.MoveY - dip : style.MoveY / 5.0f;
    Reach reach;
    reach.Across = halfWidth * startScale + FLOATING_RANDOM_RANGE;
    reach.Up = std::max(halfHeight * startScale, rise + halfHeight) + FLOATING_RANDOM_RANGE;
    reach.Down = std::max(halfHeight * startScale, dip + halfHeight) + FLOATING_RANDOM_RANGE;
    return reach;
}

// The start point moved the least so that the text stays inside the area all through its show;
// centred on an axis where the area is too small for it.
Eng::Vector2 KeptInside(const Platform::Rect& area, Eng::Vector2 point, const Reach& reach)
{
    // The bounds cross when the text is larger than the area, and std::clamp is undefined for a
    // low above its high; the midpoint then lets the text stick out equally on both sides. In an
    // area from 0 to 1000 a reach of 72 keeps x between 72 and 928, while a reach of 600 gives the
    // bounds 600 and 400, so x becomes 500.
    const auto keep = [](float value, float low, float high) {
        return low <= high ? std::clamp(value, low, high) : (low + high) * 0.5f;
    };
    return {keep(point.x, area.X + reach.Across, area.XMax() - reach.Across),
            keep(point.y, area.Y + reach.Down, area.YMax() - reach.Up)};
}

int32_t TutorialPhase()
{
    const Metagame::GameData* game = Metagame::PlayerCloudData::Game();
    return game ? game->TutorialPhase : 0;
}

void SetScale(Eng::Transform& transform, float scale) { transform.SetLocalScale({scale, scale, scale}); }

} // namespace

GUIGameplayManager::GUIGameplayManager() = default;

GUIGameplayManager::GUIGameplayManager(Widgets widgets) : m_Widgets(std::move(widgets)) {}

GUIGameplayManager::~GUIGameplayManager() = default;

// The order matters. Instance and the popup pointers are set before anything else initialises, so
// code reached from there already finds them; the upgrades panel follows, then the button wiring,
// the popups and the pools. The chapter intro comes last, over a HUD that is fully set up.
void GUIGameplayManager::InitializeGUIGameplayManager()
{
    Instance = this;
    ScreenBlink = m_Widgets.ScreenBlink.Get();
    LevelProgress = m_Widgets.LevelProgress.Get();
    ScreenTransition = m_Widgets.ScreenTransition.Get();
    PauseMenuPopup = m_Widgets.PauseMenuPopup.Get();
    RevivePopupWindow = m_Widgets.RevivePopup.Get();
    GameOverPopupWindow = m_Widgets.GameOverPopup.Get();
    BossDefeatedPopup = m_Widgets.BossDefeatedPopup.Get();
    PerkActivatedPopup = m_Widgets.PerkActivatedPopup.Get();

    if (Core::GUI::GUIScreenTransition* transition = ScreenTransition)
        transition->FadeOut();
    // Between the registry's two start-up halves: the run's stat set is ready, its listeners not yet.
    // The panel on this HUD's canvas: its Instance is published only by this initialisation.
    if (GUIUpgradesView* upgrades = GetGameObject().GetComponentInChildren<GUIUpgradesView>()) {
        PlaceUpgradePanel(*upgrades);
        upgrades->InitializeGUIUpgradesView();
    }
    if (Eng::RectTransform* bar = m_Widgets.LevelStatusBarTransform.Get())
        bar->SetLocalScale({1.0f, 0.0f});
    if (Eng::Button* button = m_Widgets.GameSpeedForwardButton.Get())
        GUICore::AddOnClick(*button, Eng::Delegate<>([this] { OnChangeTimeButton(true); }));
    if (Eng::Button* button = m_Widgets.GameSpeedBackwardButton.Get())
        GUICore::AddOnClick(*button, Eng::Delegate<>([this] { OnChangeTimeButton(false); }));
    if (GUIPauseMenuPopup* pause = PauseMenuPopup) {
        pause->InitializePauseMenuPopup();
        if (GUIGroup* group = pause->Group())
            group->ShowGroupImmediately(false);
    }
    if (GUIGameOverPopup* results = GameOverPopupWindow) {
        results->InitializeGUIGameOverPopup();
        if (GUIGroup* group = results->Group())
            group->ShowGroupImmediately(false);
    }
    if (GUIRevivePopup* revive = RevivePopupWindow)
        if (GUIGroup* group = revive->Group())
            group->ShowGroupImmediately(false);
    if (GUIBossDefeatedPopup* boss = BossDefeatedPopup) {
        boss->InitializeBossDefeatedPopup();
        if (GUIGroup* group = boss->Group())
            group->ShowGroupImmediately(false);
    }
    if (GUICloudScreenCover* clouds = m_Widgets.CloudScreenCover.Get())
        clouds->InitializeCloudScreenCover();
    if (GUIGroup* banner = m_Widgets.ChapterClearedGroup.Get())
        banner->ShowGroupImmediately(false);
    if (Eng::Button* button = m_Widgets.PauseButton.Get())
        GUICore::AddOnClick(*button, Eng::Delegate<>(this, &GUIGameplayManager::OnPauseButton));

    // Each pool needs both its template and its container and is built once; a repeated
    // initialisation keeps the pool that is there, along with the objects already handed out.
    // Without a usable pool SpawnFloatingText shows nothing and RequestEnemyHealthBar returns
    // null.
    GUIFloatingText* textTemplate = m_Widgets.FloatingTextTemplate.Get();
    Eng::RectTransform* texts = m_Widgets.FloatingTextsTransform.Get();
    if (textTemplate && texts && !m_FloatingTextPool)
        m_FloatingTextPool = std::make_unique<ObjectPool<GUIFloatingText>>(textTemplate, FLOATING_TEXT_POOL_SIZE,
                                                                           &texts->GetTransform());
    Eng::RectTransform* banners = m_Widgets.BannersTransform.Get();
    if (textTemplate && banners && !m_BannerTextPool)
        m_BannerTextPool = std::make_unique<ObjectPool<GUIFloatingText>>(textTemplate, BANNER_TEXT_POOL_SIZE,
                                                                          &banners->GetTransform());
    GUIHealthBar* barTemplate = m_Widgets.EnemyHealthBarTemplate.Get();
    Eng::RectTransform* bars = m_Widgets.EnemyHealthBarsTransform.Get();
    if (barTemplate && bars && !m_EnemyHealthBars)
        m_EnemyHealthBars = std::make_unique<ObjectPool<GUIHealthBar>>(barTemplate, ENEMY_HEALTH_BAR_POOL_SIZE,
                                                                       &bars->GetTransform());
    ShowButton(m_Widgets.SkipTutorialButton.Get(), false);

    // In phase 0, which is also what missing game data counts as, the run opens without pause
    // button, speed control and level strip. ShowLevelProgress brings the last two back.
    if (TutorialPhase() == 0) {
        ShowButton(m_Widgets.PauseButton.Get(), false);
        if (Eng::GameObject* speed = m_Widgets.GameSpeed.Get())
            speed->SetActive(false);
        if (GUIGroup* group = m_Widgets.LevelProgressGroup.Get())
            group->ShowGroupImmediately(false);
        if (Eng::Button* skip = m_Widgets.SkipTutorialButton.Get()) {
            GUICore::AddOnClick(*skip, Eng::Delegate<>(this, &GUIGameplayManager::OnSkipTutorialButton));
            StartSequence(ShowSkipTutorialAfterDelay(), "GUIGameplayManager.ShowSkipTutorial");
        }
    }

    RegisterSwipes(true);

    if (Eng::Button* button = m_Widgets.StartGameplayButton.Get())
        GUICore::AddOnClick(*button, Eng::Delegate<>(this, &GUIGameplayManager::OnStartGameplayButton));
    // With super speed the HUD offers a start button, whose tap calls ProceedToGameplay. Speed
    // control and skill cards stay hidden until OnStartGameplayButton shows them.
    m_StartButtonShown = Metagame::PersistantData::GetProgressionSettings().SuperSpeedSettings.UseSuperSpeed();
    ShowButton(m_Widgets.StartGameplayButton.Get(), m_StartButtonShown);
    if (m_StartButtonShown) {
        if (Eng::GameObject* speed = m_Widgets.GameSpeed.Get())
            speed->SetActive(false);
        m_ActiveCardsShown = false;
        if (GUIGroup* skills = m_Widgets.ActiveCardsGroup.Get())
            skills->ShowGroupImmediately(false);
    }

    // Written straight to the widget, since UpdateGoldStatusText would wait, punch the text and
    // perhaps spawn a floating one.
    m_GoldStatusText = FormatNumber::LetterFormat(0.0f);
    SetText(m_Widgets.GoldStatusText.Get(), m_GoldStatusText);
    ShowChapterIntro();
}

// Started in tutorial phase 0. The button is looked up after the wait, not before, so one that is
// gone by then just ends the sequence.
Eng::Sequence GUIGameplayManager::ShowSkipTutorialAfterDelay()
{
    co_await Eng::Wait(SKIP_TUTORIAL_DELAY_SECONDS);
    Eng::Button* skip = m_Widgets.SkipTutorialButton.Get();
    if (!skip)
        co_return;
    // Above every other widget, popups included.
    if (Eng::Transform* root = m_Widgets.Root.Get())
        skip->GetTransform().SetParent(root, false);
    skip->GetTransform().SetAsLastSibling();
    ShowButton(skip, true);
}

void GUIGameplayManager::ShowButton(Eng::Button* button, bool state)
{
    // A null button is allowed. When the skip button is missing, null compares equal to it, and
    // the added && button keeps the flag false, so m_SkipTutorialButtonShown is true only for a
    // button that exists.
    if (button == m_Widgets.SkipTutorialButton.Get())
        m_SkipTutorialButtonShown = state && button;
    if (button)
        button->GetGameObject().SetActive(state);
}

void GUIGameplayManager::SetText(Eng::Text* text, const std::string& value)
{
    if (text)
        text->SetText(value);
}

void GUIGameplayManager::UpdateText(Eng::Text* text, float factor)
{
    if (!text)
        return;
    // The size seen at the first punch is kept as the base for good. Reading FontSize each time
    // would take a size from the middle of a running punch as the new base, and quick repeats
    // would make the text grow step by step. A font size set elsewhere later is overwritten by
    // this one.
    const auto [entry, added] = m_TextFontSizes.try_emplace(text, text->FontSize());
    const float size = entry->second;
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    tweens.KillByTarget(text, false);
    text->SetFontSize(size);
    const auto get = [text] { return text->FontSize(); };
    const auto set = [text](float value) { text->SetFontSize(value); };
    tweens.To(get, set, size * factor, PUNCH_SECONDS).SetEase(Eng::e_Ease::OutQuad).SetTarget(text);
    // Waits out the first half, so the two tweens don't write the size at the same time.
    tweens.To(get, set, size, PUNCH_SECONDS).SetDelay(PUNCH_SECONDS).SetEase(Eng::e_Ease::OutQuad).SetTarget(text);
}

void GUIGameplayManager::UpdateGameSpeedText(float totalValue)
{
    // Above 2 the text turns yellow and larger, while exactly 2 stays plain: 2.5 shows as a
    // highlighted 2.5x, 2 as a normal 2x.
    m_GameSpeedText = (totalValue > 2.0f ? "<color=yellow><size=120%>" : "") + FormatNumber::Format("0.##", totalValue) + "x";
    UpdateText(m_Widgets.GameSpeedText.Get(), PUNCH_FACTOR);
    SetText(m_Widgets.GameSpeedText.Get(), m_GameSpeedText);
}

void GUIGameplayManager::UpdateExpStatusText(float value)
{
    m_ExpStatusText = FormatNumber::LetterFormat(value);
    UpdateText(m_Widgets.ExpStatusText.Get(), PUNCH_FACTOR);
    SetText(m_Widgets.ExpStatusText.Get(), m_ExpStatusText);
}

void GUIGameplayManager::UpdateDamageStatusText(float value)
{
    m_DamageStatusText = FormatNumber::LetterFormat(value);
    UpdateText(m_Widgets.DamageStatusText.Get(), PUNCH_FACTOR);
    SetText(m_Widgets.DamageStatusText.Get(), m_DamageStatusText);
}

// The recorded text changes at once, the widget only after GOLD_TEXT_DELAY_SECONDS. An inactive or
// dying HUD starts no sequence, so its widget keeps the old text and no sound or floating text
// follows.
void GUIGameplayManager::UpdateGoldStatusText(float value, bool moved, float addedValue, bool showFloatingText)
{
    m_GoldStatusText = FormatNumber::LetterFormat(value);
    if (GetGameObject().ActiveInHierarchy() && !IsDestroying())
        StartSequence(UpdateGoldTextAfterDelay(value, moved, addedValue, showFloatingText),
                      "GUIGameplayManager.UpdateGoldText");
}

Eng::Sequence GUIGameplayManager::UpdateGoldTextAfterDelay(float value, bool moved, float addedValue,
                                                           bool showFloatingText)
{
    co_await Eng::Wait(GOLD_TEXT_DELAY_SECONDS);
    // Tests the new total, not the amount added, so a total of 0 stays silent.
    if (value > 0.0f)
        Audio::AudioManager::PlaySound(Audio::AudioClips::GainGold);
    Eng::Text* text = m_Widgets.GoldStatusText.Get();
    UpdateText(text, PUNCH_FACTOR);
    SetText(text, FormatNumber::LetterFormat(value));
    if (!showFloatingText)
        co_return;
    Eng::Vector2 at;
    if (text) {
        const Eng::Vector2 center = text->GetGameObject().GetComponent<Eng::RectTransform>()->WorldCenter();
        at = center;
    }
    // From a centre of (500, 900) a moved text starts at (440, 1000), the other one at (500, 930).
    // The point is passed on with worldPos false, so SpawnFloatingText reads it as a screen point.
    at.x += moved ? GOLD_TEXT_OFFSET_X_MOVED : 0.0f;
    at.y += moved ? GOLD_TEXT_OFFSET_Y_MOVED : GOLD_TEXT_OFFSET_Y;
    ShowFloatingTextGold({at.x, at.y, 0.0f}, FormatNumber::LetterFormat(addedValue), false);
}

// Places and starts one pooled text. Level texts use the banner pool and its container, but fall
// back to the common pair when that pool wasn't built. Nothing is shown when the pool or the
// container is missing or the pool has no object to give.
void GUIGameplayManager::SpawnFloatingText(e_FloatingKind kind, Eng::Vector3 position, bool worldPos,
                                           const std::string& text, float duration)
{
    const bool banner = kind == e_FloatingKind::Level && m_BannerTextPool;
    ObjectPool<GUIFloatingText>* pool = banner ? m_BannerTextPool.get() : m_FloatingTextPool.get();
    if (!pool)
        return;
    GUIFloatingText* floating = pool->GetAvailableObject();
    Eng::RectTransform* container =
        banner ? m_Widgets.BannersTransform.Get() : m_Widgets.FloatingTextsTransform.Get();
    if (!floating || !container)
        return;
    const FloatingStyle& style = FLOATING_STYLES[static_cast<std::size_t>(kind)];
    if (auto* rect = floating->GetGameObject().GetComponent<Eng::RectTransform>()) {
        Eng::Vector2 local = rect->AnchoredPosition();
        if (worldPos) {
            // PlaceAtWorldPoint moves the rect itself, so the position is read back before it is
            // clamped.
            floating->PlaceAtWorldPoint(position);
            local = rect->AnchoredPosition();
        } else if (const auto point = container->ScreenToLocal({position.x, position.y})) {
            local = *point;
        }
        // The reach depends on the text and its style, so a long text near an edge moves further
        // in than a short one. The drift has to be allowed for here, as the position is clamped
        // only once, at the start.
        rect->SetAnchoredPosition(KeptInside(container->LocalRect(), local, ReachOf(style, text)));
    }
    floating->GetTransform().SetAsLastSibling();
    // Only the Normal row has a negative duration, so the caller's duration counts for that kind
    // alone; the 0 that the other Show methods pass is never used. FLOATING_RANDOM_RANGE must be
    // the value ReachOf adds, or the text could leave the area.
    floating->ShowFloatingText(text, style.Color, style.FontSize, style.Duration < 0.0f ? duration : style.Duration,
                               true, FLOATING_RANDOM_RANGE, style.Alpha, style.MoveY, 0.0f, false, style.UpDown,
                               style.ScaleDown);
}

void GUIGameplayManager::ShowFloatingTextLevel(const std::string& text)
{
    KeepRecord(m_LevelTexts, text);
    SpawnFloatingText(e_FloatingKind::Level, LEVEL_TEXT_WORLD_POINT, true, text, 0.0f);
}

void GUIGameplayManager::ShowFloatingTextExp(Eng::Vector3 position, const std::string& text, bool worldPos)
{
    // The icon tag is part of the recorded text, and the entry read back with back() is the one
    // shown. SpawnFloatingText adds nothing to the list, so the reference holds.
    KeepRecord(m_FloatingExpTexts, text + " <sprite=0>");
    SpawnFloatingText(e_FloatingKind::Exp, position, worldPos, m_FloatingExpTexts.back(), 0.0f);
}

void GUIGameplayManager::ShowFloatingText(Eng::Vector3 position, const std::string& text, bool worldPos,
                                          float duration)
{
    KeepRecord(m_FloatingTexts, text);
    SpawnFloatingText(e_FloatingKind::Normal, position, worldPos, text, duration);
}

void GUIGameplayManager::ShowFloatingTextDamageTaken(Eng::Vector3 position, const std::string& text, bool worldPos)
{
    KeepRecord(m_FloatingDamageTakenTexts, text);
    SpawnFloatingText(e_FloatingKind::DamageTaken, position, worldPos, text, 0.0f);
}

void GUIGameplayManager::ShowFloatingTextHeal(Eng::Vector3 position, const std::string& text, bool worldPos)
{
    KeepRecord(m_FloatingHealTexts, "+" + text);
    SpawnFloatingText(e_FloatingKind::Heal, position, worldPos, m_FloatingHealTexts.back(), 0.0f);
}

void GUIGameplayManager::ShowFloatingTextGold(Eng::Vector3 position, const std::string& text, bool worldPos)
{
    KeepRecord(m_FloatingGoldTexts, "+" + text + " <sprite=1>");
    SpawnFloatingText(e_FloatingKind::Gold, position, worldPos, m_FloatingGoldTexts.back(), 0.0f);
}

void GUIGameplayManager::ShowFloatingTextCritical(Eng::Vector3 position, const std::string& text, bool worldPos)
{
    KeepRecord(m_FloatingCriticalTexts, text);
    SpawnFloatingText(e_FloatingKind::Critical, position, worldPos, text, 0.0f);
}

// The level isn't used. Each call flattens the bar and lets it grow again over 0.3 s, so new
// values arrive with a visible movement even if the last growth was still running.
void GUIGameplayManager::UpdateEnemyStatusBar(int32_t /*level*/, float damage, float health)
{
    m_EnemyDamageText = FormatNumber::LetterFormat(damage);
    m_EnemyHealthText = FormatNumber::LetterFormat(health);
    SetText(m_Widgets.EnemyDamageText.Get(), m_EnemyDamageText);
    SetText(m_Widgets.EnemyHealthText.Get(), m_EnemyHealthText);
    if (Eng::RectTransform* bar = m_Widgets.LevelStatusBarTransform.Get()) {
        auto& tweens = Eng::TweenSystem::Of(GetEngine());
        tweens.KillByTarget(bar, false);
        bar->SetLocalScale({1.0f, 0.0f});
        tweens
            .To([bar] { return bar->LocalScale().y; }, [bar](float y) { bar->SetLocalScale({1.0f, y}); }, 1.0f,
                ENEMY_STATUS_GROW_SECONDS)
            .SetEase(Eng::e_Ease::OutQuad)
            .SetTarget(bar);
    }
}

// Null when the pool is missing or has no bar to give, so callers must check. The bar is placed
// before it is shown, or it could appear for a moment where it was last used.
GUIHealthBar* GUIGameplayManager::RequestEnemyHealthBar(Eng::Vector3 enemyPosition)
{
    if (!m_EnemyHealthBars)
        return nullptr;
    GUIHealthBar* bar = m_EnemyHealthBars->GetAvailableObject();
    if (!bar)
        return nullptr;
    bar->PlaceAtWorldPoint(enemyPosition);
    bar->ShowHealthBar();
    return bar;
}

// The text shows health rounded half to even, the bar uses the exact value: 12.5 of 50 reads as 12
// but fills 0.25. A maximum of 0 or less gives an empty bar instead of a division by zero.
void GUIGameplayManager::UpdateHealthbar(float currentHealth, float maxHealth)
{
    m_HealthbarText = FormatNumber::NormalFormat(static_cast<float>(Core::Systems::RoundHalfEven(currentHealth))) +
                      "/" + FormatNumber::NormalFormat(maxHealth);
    m_HealthbarValue = maxHealth > 0.0f ? currentHealth / maxHealth : 0.0f;
    SetText(m_Widgets.HealthbarText.Get(), m_HealthbarText);
    if (Eng::Slider* slider = m_Widgets.Healthbar.Get())
        slider->SetNormalizedValue(m_HealthbarValue);
}

void GUIGameplayManager::UpdateManabar(float currentMana, float maxMana)
{
    m_ManabarValue = maxMana > 0.0f ? currentMana / maxMana : 0.0f;
    if (Eng::Slider* slider = m_Widgets.Manabar.Get())
        slider->SetNormalizedValue(m_ManabarValue);
}

void GUIGameplayManager::AnimateHealtbar()
{
    ++m_HealthbarPunches;
    UpdateText(m_Widgets.HealthbarText.Get(), HEALTHBAR_PUNCH_FACTOR);
}

void GUIGameplayManager::InitializeLevelProgress(float timeToFirstLevel)
{
    m_TimeToFirstLevel = timeToFirstLevel;
    if (GUIChapterProgressBar* strip = m_Widgets.LevelProgress.Get())
        strip->InitializeLevelProgress(timeToFirstLevel);
}

void GUIGameplayManager::LevelReached(int32_t level, float timeToNextLevel)
{
    if (GUIChapterProgressBar* strip = m_Widgets.LevelProgress.Get())
        strip->LevelReached(level, timeToNextLevel);
}

void GUIGameplayManager::BossLevelReached()
{
    if (GUIChapterProgressBar* strip = m_Widgets.LevelProgress.Get())
        strip->BossLevelReached();
}

void GUIGameplayManager::StopBossLevelAnimation()
{
    if (GUIChapterProgressBar* strip = m_Widgets.LevelProgress.Get())
        strip->StopBossLevelAnimation();
}

// Undoes the hiding that tutorial phase 0 does in InitializeGUIGameplayManager.
void GUIGameplayManager::ShowLevelProgress()
{
    if (GUIGroup* group = m_Widgets.LevelProgressGroup.Get())
        group->ShowGroup(true);
    if (Eng::GameObject* speed = m_Widgets.GameSpeed.Get())
        speed->SetActive(true);
}

// m_GameplayGroupShown is the state asked for, not what is on screen: the banners hide the group
// directly, and the intro's end returns it to this value.
void GUIGameplayManager::SetGameplayGroup(bool state)
{
    m_GameplayGroupShown = state;
    if (GUIGroup* group = m_Widgets.GameplayGroup.Get())
        group->ShowGroup(state);
}

void GUIGameplayManager::SetUpgradeGroupState(bool state)
{
    if (GUIGroup* group = m_Widgets.UpgradesGroup.Get())
        group->ShowGroup(state);
}

// While global, the texts hang under the root and so don't depend on the gameplay group being
// shown; otherwise they belong to that group and vanish with it. The flag is set even without a
// container, as BringToFront reads it. With no parent to go to, the texts stay where they are.
void GUIGameplayManager::SetGlobalFloatingTexts(bool state)
{
    m_GlobalFloatingTexts = state;
    Eng::RectTransform* texts = m_Widgets.FloatingTextsTransform.Get();
    if (!texts)
        return;
    Eng::Transform* parent = state ? m_Widgets.Root.Get() : nullptr;
    if (!state)
        if (GUIGroup* group = m_Widgets.GameplayGroup.Get())
            parent = &group->GetTransform();
    if (!parent)
        return;
    texts->GetTransform().SetParent(parent, false);
    texts->GetTransform().SetAsLastSibling();
}

// Shows the chapter's name in the banner that ShowChapterCleared uses too, with the cleared text
// switched off, and gives the HUD back after 1.5 s. Without a banner it returns before hiding the
// HUD, as no delayed call would bring it back.
void GUIGameplayManager::ShowChapterIntro()
{
    ++m_ChapterIntrosShown;
    GUIGroup* banner = m_Widgets.ChapterClearedGroup.Get();
    if (!banner)
        return;
    // Calls the group directly, so m_GameplayGroupShown still holds the state to return to.
    if (GUIGroup* hud = m_Widgets.GameplayGroup.Get())
        hud->ShowGroup(false);
    SetText(m_Widgets.ChapterNameText.Get(), Metagame::PersistantData::GetProgressionSettings().CurrentChapter().LevelName);
    if (Eng::Text* cleared = m_Widgets.ChapterClearedText.Get())
        cleared->GetGameObject().SetActive(false);
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    if (Eng::Transform* frame = m_Widgets.ChapterBanner.Get()) {
        tweens.KillByTarget(frame, false);
        SetScale(*frame, BANNER_START_SCALE);
        tweens.Scale(*frame, 1.0f, BANNER_SCALE_SECONDS).SetEase(Eng::e_Ease::OutBounce).SetRealTime(true);
    }
    banner->ShowGroup(true);
    // The delayed call may come after the HUD is gone, so it holds a Ref and checks it instead of
    // using a bare this.
    const Eng::Ref<GUIGameplayManager> self(this);
    // Targets the banner, so that ShowChapterCleared can cancel it by that target. Real time keeps
    // the 1.5 s whatever the game speed.
    tweens
        .DelayedCall(INTRO_SHOWN_SECONDS,
                     [self] {
                         GUIGameplayManager* live = self.Get();
                         if (!live)
                             return;
                         if (GUIGroup* group = live->m_Widgets.ChapterClearedGroup.Get())
                             group->ShowGroup(false);
                         // A SetGameplayGroup(false) made during the intro is respected here: the
                         // group then stays hidden.
                         if (GUIGroup* hud = live->m_Widgets.GameplayGroup.Get())
                             hud->ShowGroup(live->m_GameplayGroupShown);
                     })
        .SetRealTime(true)
        .SetTarget(banner);
}

// Returns how long the caller should wait, the same 1.5 s with and without a banner, so the timing
// doesn't depend on the widgets.
float GUIGameplayManager::ShowChapterCleared()
{
    m_ChapterClearedShown = true;
    GUIGroup* banner = m_Widgets.ChapterClearedGroup.Get();
    if (!banner)
        return CHAPTER_CLEARED_DURATION_SECONDS;
    if (GUIGroup* hud = m_Widgets.GameplayGroup.Get())
        hud->ShowGroup(false);
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    // An intro still waiting to end would otherwise hide this banner in the middle of its show.
    tweens.KillByTarget(banner, false);
    if (Eng::Text* cleared = m_Widgets.ChapterClearedText.Get()) {
        cleared->GetGameObject().SetActive(true);
        Eng::Transform& transform = cleared->GetTransform();
        tweens.KillByTarget(&transform, false);
        SetScale(transform, CLEARED_TEXT_START_SCALE);
        // Keeps the text, at six times its size, unseen during the delay. From 0.3 to 0.5 s it
        // then fades in while it shrinks, overlapping the end of the frame's bounce at 0.4 s.
        cleared->SetAlpha(0.0f);
        tweens.Scale(transform, 1.0f, CLEARED_TEXT_SECONDS).SetDelay(CLEARED_TEXT_DELAY_SECONDS).SetRealTime(true);
        tweens
            .To([cleared] { return cleared->GetColor().a; }, [cleared](float alpha) { cleared->SetAlpha(alpha); },
                1.0f, CLEARED_TEXT_SECONDS)
            .SetDelay(CLEARED_TEXT_DELAY_SECONDS)
            .SetRealTime(true)
            .SetTarget(cleared);
    }
    if (Eng::Transform* frame = m_Widgets.ChapterBanner.Get()) {
        tweens.KillByTarget(frame, false);
        SetScale(*frame, BANNER_START_SCALE);
        tweens.Scale(*frame, 1.0f, BANNER_SCALE_SECONDS).SetEase(Eng::e_Ease::OutBounce).SetRealTime(true);
    }
    banner->ShowGroup(true);
    return CHAPTER_CLEARED_DURATION_SECONDS;
}

void GUIGameplayManager::HideChapterCleared()
{
    m_ChapterClearedShown = false;
    if (GUIGroup* banner = m_Widgets.ChapterClearedGroup.Get())
        banner->ShowGroup(false);
}

void GUIGameplayManager::ShowCloudScreenCover()
{
    ++m_CloudCoversShown;
    if (GUICloudScreenCover* clouds = m_Widgets.CloudScreenCover.Get())
        clouds->ShowCloudScreenCover();
}

float GUIGameplayManager::AnimateTransition(bool end, float delay)
{
    m_TransitionStarted = true;
    if (Core::GUI::GUIScreenTransition* transition = m_Widgets.ScreenTransition.Get())
        return transition->AnimateTransition(end, delay);
    return TRANSITION_DURATION_SECONDS;
}

void GUIGameplayManager::InitializeRevivePopup(int32_t adExperience, int32_t gemExperience)
{
    m_RevivePopup = {true, adExperience, gemExperience};
    if (GUIRevivePopup* revive = m_Widgets.RevivePopup.Get()) {
        BringToFront(revive->GetTransform());
        revive->InitializeRevivePopup(adExperience, gemExperience);
    }
}

// Ends the revive offer before the results open, so that the two don't compete. The record is
// replaced as a whole, which drops the values of an earlier showing.
void GUIGameplayManager::ShowGameOverPopup(int32_t levelReached, int32_t collectedCoins, int32_t additionalGold,
                                           float adMultiplier, bool reachedMaxLevel)
{
    m_RevivePopup.Shown = false;
    if (GUIRevivePopup* revive = m_Widgets.RevivePopup.Get())
        revive->EndOffer();
    m_GameOverPopup = {true, levelReached, collectedCoins, additionalGold, adMultiplier, reachedMaxLevel, 0};
    if (GUIGameOverPopup* results = m_Widgets.GameOverPopup.Get()) {
        BringToFront(results->GetTransform());
        results->ShowGameOverPopup(levelReached, collectedCoins, additionalGold, adMultiplier, reachedMaxLevel);
    }
}

// Each SetAsLastSibling puts its object over those moved before it, so the order of calls is the
// order of layers: popup, fade, global texts. This holds only among children of one parent.
void GUIGameplayManager::BringToFront(Eng::Transform& popup)
{
    // Above the panels built after the HUD (the upgrades panel), below the screen fade and the
    // floating texts while they are global.
    popup.SetAsLastSibling();
    if (Core::GUI::GUIScreenTransition* transition = m_Widgets.ScreenTransition.Get())
        transition->GetTransform().SetAsLastSibling();
    if (m_GlobalFloatingTexts)
        if (Eng::RectTransform* texts = m_Widgets.FloatingTextsTransform.Get())
            texts->GetTransform().SetAsLastSibling();
}

// Puts the upgrades panel directly above the HUD group and gives it a GUIPanelClearance fed with a
// point near the tower. The first step is skipped when the two have different parents, as their
// sibling indexes can't be compared then.
void GUIGameplayManager::PlaceUpgradePanel(GUIUpgradesView& upgrades)
{
    Eng::Transform& panel = upgrades.GetTransform();
    if (GUIGroup* hud = m_Widgets.GameplayGroup.Get(); hud && panel.Parent() == hud->GetTransform().Parent()) {
        const std::size_t above = hud->GetTransform().GetSiblingIndex() + 1;
        // Taking the panel out from below the HUD group shifts that group down by one. With the
        // group at 3, above is 4: a panel at 1 goes to 3, since the group drops to 2, while a
        // panel at 6 goes to 4.
        panel.SetSiblingIndex(panel.GetSiblingIndex() < above ? above - 1 : above);
    }
    // A negative clearance turns the component off, and one already present isn't added twice.
    if (m_Widgets.UpgradePanelClearance < 0.0f || panel.GetGameObject().GetComponent<GUIPanelClearance>())
        return;
    const auto* rect = panel.GetGameObject().GetComponent<Eng::RectTransform>();
    if (!rect)
        return;
    GUIPanelClearance::Settings settings;
    // The height as laid out, read before the component is added. It caps the minimum: with 500
    // laid out and a minimum of 600 set, MinHeight is 500.
    settings.FullHeight = rect->SizeDelta().y;
    settings.MinHeight = std::min(settings.FullHeight, m_Widgets.UpgradePanelMinHeight);
    settings.Margin = m_Widgets.UpgradePanelMargin;
    const float clearance = m_Widgets.UpgradePanelClearance;
    // The tower is looked up on every call, since there may be none yet; then there is no point to
    // report. The clearance is copied, so the callback doesn't depend on the HUD. With the tower
    // at z 5 and a clearance of 2 the point lies at z 3.
    panel.GetGameObject().AddComponent<GUIPanelClearance>(
        [clearance]() -> std::optional<Eng::Vector3> {
            const Towers::Tower* tower = Towers::Tower::Instance;
            if (!tower)
                return std::nullopt;
            return tower->GetTransform().Position() - Eng::Vector3{0.0f, 0.0f, clearance};
        },
        settings);
}

void GUIGameplayManager::UpdateGameOverScreenAfterAd()
{
    ++m_GameOverPopup.RefreshesAfterAd;
    if (GUIGameOverPopup* results = m_Widgets.GameOverPopup.Get())
        results->UpdateGameOverScreenAfterAd();
}

void GUIGameplayManager::OnRunRevived()
{
    m_RevivePopup.Shown = false;
    if (GUIRevivePopup* revive = m_Widgets.RevivePopup.Get())
        revive->EndOffer();
}

void GUIGameplayManager::OnPauseButton()
{
    if (GameplayManager* run = GameplayManager::Instance)
        run->OnPauseMenu(true);
    m_PausePopupShown = true;
    if (GUIPauseMenuPopup* pause = m_Widgets.PauseMenuPopup.Get()) {
        BringToFront(pause->GetTransform());
        // Over the screen fade too: the fade runs on game time, which the pause all but stops, so
        // a pause during the run's opening fade would stay dimmed behind it.
        pause->GetTransform().SetAsLastSibling();
        pause->ShowPopupWindow();
    }
}

void GUIGameplayManager::OnPauseMenuResume()
{
    m_PausePopupShown = false;
    if (GUIPauseMenuPopup* pause = m_Widgets.PauseMenuPopup.Get())
        pause->HidePopupWindow();
    if (GameplayManager* run = GameplayManager::Instance)
        run->OnPauseMenu(false);
}

void GUIGameplayManager::OnChangeTimeButton(bool forward)
{
    if (GameplayManager* run = GameplayManager::Instance)
        run->ChangeGameSpeed(forward);
}

// Brings back the speed control and skill cards that InitializeGUIGameplayManager hid for super
// speed, and only then lets the run proceed.
void GUIGameplayManager::OnStartGameplayButton()
{
    m_StartButtonShown = false;
    ShowButton(m_Widgets.StartGameplayButton.Get(), false);
    if (Eng::GameObject* speed = m_Widgets.GameSpeed.Get())
        speed->SetActive(true);
    m_ActiveCardsShown = true;
    if (GUIGroup* skills = m_Widgets.ActiveCardsGroup.Get())
        skills->ShowGroup(true);
    if (GameplayManager* run = GameplayManager::Instance)
        run->ProceedToGameplay();
}

void GUIGameplayManager::OnGameOverAdButton()
{
    if (GameplayManager* run = GameplayManager::Instance)
        run->ShowGameplayOverCollectAd();
}

// The button is hidden before the skip is passed on, so a second tap can't ask for it again.
void GUIGameplayManager::OnSkipTutorialButton()
{
    ShowButton(m_Widgets.SkipTutorialButton.Get(), false);
    if (GameplayManager* run = GameplayManager::Instance)
        run->SkipGameplayTutorial();
}

// Does nothing when the state is already right, so OnDisable and OnDestroy may both ask for
// removal, and a repeated initialisation doesn't add the listeners twice, which would page two
// steps per swipe.
void GUIGameplayManager::RegisterSwipes(bool state)
{
    if (state == m_SwipesRegistered)
        return;
    m_SwipesRegistered = state;
    using Core::Systems::SwipeSystem;
    if (state) {
        // Kept as members because Remove has to be given the same delegates that were added.
        m_SwipeLeftListener = Eng::Delegate<>(this, &GUIGameplayManager::OnSwipeLeft);
        m_SwipeRightListener = Eng::Delegate<>(this, &GUIGameplayManager::OnSwipeRight);
        SwipeSystem::OnSwipeLeft.Add(m_SwipeLeftListener);
        SwipeSystem::OnSwipeRight.Add(m_SwipeRightListener);
    } else {
        // SwipeSystem's events aren't owned by this HUD; a listener left in them could be called
        // on a destroyed object.
        SwipeSystem::OnSwipeLeft.Remove(m_SwipeLeftListener);
        SwipeSystem::OnSwipeRight.Remove(m_SwipeRightListener);
    }
}

namespace {

// Keeps swipes from paging the upgrades during tutorial phase 0 and while a popup is open, so a
// swipe over a popup doesn't turn the page beneath it.
bool SwipesPageUpgrades()
{
    return TutorialPhase() > 0 && Metagame::GUI::GUIPopupWindow::OpenedPopups == 0;
}

} // namespace

void GUIGameplayManager::OnSwipeLeft()
{
    if (!SwipesPageUpgrades())
        return;
    if (GUIUpgradesView* upgrades = GetGameObject().GetComponentInChildren<GUIUpgradesView>())
        upgrades->OnSwipeLeft();
}

void GUIGameplayManager::OnSwipeRight()
{
    if (!SwipesPageUpgrades())
        return;
    if (GUIUpgradesView* upgrades = GetGameObject().GetComponentInChildren<GUIUpgradesView>())
        upgrades->OnSwipeRight();
}

void GUIGameplayManager::OnDisable() { RegisterSwipes(false); }

// The listeners go in either case, as they belong to this object. The published pointers are
// cleared only while Instance is still this HUD: a newer one may have set its own already, and
// clearing them would cut it off.
void GUIGameplayManager::OnDestroy()
{
    RegisterSwipes(false);
    if (Instance != this)
        return;
    Instance = nullptr;
    ScreenBlink = nullptr;
    LevelProgress = nullptr;
    ScreenTransition = nullptr;
    PauseMenuPopup = nullptr;
    RevivePopupWindow = nullptr;
    GameOverPopupWindow = nullptr;
    BossDefeatedPopup = nullptr;
    PerkActivatedPopup = nullptr;
}

void GUIGameplayManager::ShowBossDefeatedPopup()
{
    m_BossDefeatedPopupShown = true;
    if (GUIBossDefeatedPopup* boss = m_Widgets.BossDefeatedPopup.Get()) {
        BringToFront(boss->GetTransform());
        boss->ShowPopupWindow();
    }
}

void GUIGameplayManager::HideBossDefeatedPopup()
{
    m_BossDefeatedPopupShown = false;
    if (GUIBossDefeatedPopup* boss = m_Widgets.BossDefeatedPopup.Get())
        if (boss->PopupVisible())
            boss->HidePopupWindow();
}

// Without a popup the sequence counts as done, or a caller waiting for it would wait for ever.
bool GUIGameplayManager::BossDefeatedSequenceDone() const
{
    const GUIBossDefeatedPopup* boss = m_Widgets.BossDefeatedPopup.Get();
    return !boss || boss->BossDefeatedSequenceDone();
}

void GUIGameplayManager::SetBossExpValueText(const std::string& text)
{
    if (GUIBossDefeatedPopup* boss = m_Widgets.BossDefeatedPopup.Get())
        boss->SetExpValueText(text);
}

void GUIGameplayManager::SetBossGoldValueText(const std::string& text)
{
    if (GUIBossDefeatedPopup* boss = m_Widgets.BossDefeatedPopup.Get())
        boss->SetGoldValueText(text);
}

GUIActiveCard* GUIGameplayManager::SetupGUIActiveCard(Metagame::Cards::ActiveCard& card)
{
    Eng::Transform* bar = m_Widgets.ActiveCardsTransform.Get();
    if (!bar || !m_Widgets.MakeSkillButton)
        return nullptr;
    GUIActiveCard* button = m_Widgets.MakeSkillButton(card, *bar, m_SkillButtons);
    if (!button)
        return nullptr;
    // Counted only for a button that was made, so the indexes passed to MakeSkillButton run 0, 1,
    // 2 without a gap.
    ++m_SkillButtons;
    button->InitializeGUIActiveCard(card);
    return button;
}

} // namespace Kav::Gameplay::GUI
