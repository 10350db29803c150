/*
 * Runs one tab button of the menu's bottom bar, switching it between a plain and a selected look
 * and showing a number badge on it. Initialisation records the plain look and wires the click, so
 * it has to come before presses and deselection, which animate to and from those recorded values.
 * A press marks the button selected, passes it to the menu manager and animates it; Deselect stops
 * what is running and animates back. Both directions share one set of tweens, while a sequence
 * keeps the parent's layout following the changing width.
 */
#include "ui/menu/GUIMenuPanelButton.h"

#include "engine/GameObject.h"
#include "gameplay/audio/AudioClips.h"
#include "gameplay/audio/AudioManager.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/core/GUICore.h"
#include "ui/core/GUIGroup.h"
#include "ui/menu/GUIMenuManager.h"

#include <string>

namespace Kav::Metagame::GUI {

namespace {

// Accepts nullptr, so callers can pass an optional widget's Get() straight in.
Eng::RectTransform* RectOf(Eng::Behaviour* widget)
{
    return widget ? widget->GetGameObject().GetComponent<Eng::RectTransform>() : nullptr;
}

// A missing widget or rect gives 0. That start value then goes unused, because Animate checks the
// same widget before moving it.
float LocalY(Eng::Behaviour* widget)
{
    Eng::RectTransform* rect = RectOf(widget);
    return rect ? rect->AnchoredPosition().y : 0.0f;
}

} // namespace

GUIMenuPanelButton::GUIMenuPanelButton(Widgets widgets) : m_Widgets(std::move(widgets)) {}

Eng::Button* GUIMenuPanelButton::GetButton() const { return m_Widgets.Button.Get(); }

// May run again on the same button: the manager, view, click listener and hidden parts are set
// each time, the recorded plain look only once.
void GUIMenuPanelButton::InitializeMenuPanelButton(GUIMenuManager& menuManager, e_MenuViews view)
{
    m_MenuManager = &menuManager;
    m_View = view;
    if (Eng::Transform* parent = GetTransform().Parent())
        m_HorizontalLayoutRect = parent->GetGameObject().GetComponent<Eng::LayoutGroup>();
    // A menu re-initialised keeps the plain look it recorded first.
    if (!m_Initialized) {
        // Reading this again on a selected button would take the widened size as the plain one,
        // and the next selection would widen it further.
        if (Eng::RectTransform* rect = GetGameObject().GetComponent<Eng::RectTransform>())
            m_StartWidth = rect->SizeDelta().x;
        m_IconStartPos = LocalY(m_Widgets.Icon.Get());
        m_InfoNumberStartPos = LocalY(m_Widgets.NewInfoNumberGroup.Get());
        if (Eng::Image* background = m_Widgets.Background.Get())
            m_BackgroundStartColor = background->GetColor();
        if (Eng::Image* glow = m_Widgets.IconGlow.Get())
            m_GlowAlpha = glow->GetColor().a;
        m_Initialized = true;
    }
    const auto screenHeight = static_cast<int32_t>(GetEngine().Input().ScreenHeight());
    // The integer division drops the remainder: a screen 1334 high gives 13, so a badge starting
    // at 40 moves to 27 when selected.
    m_InfoNumberMovedPos = m_InfoNumberStartPos - static_cast<float>(screenHeight / 100);
    if (Eng::Button* button = m_Widgets.Button.Get())
        Core::GUI::GUICore::AddOnClick(*button, Eng::Delegate<>(this, &GUIMenuPanelButton::OnMenuPanelButton));
    // The plain look until selected, the badge hidden until a number comes.
    if (Core::GUI::GUIGroup* badge = m_Widgets.NewInfoNumberGroup.Get())
        badge->InitializeGroup(false);
    // Applies the stored number again after the badge was hidden, so a count set earlier shows up
    // again; 0 leaves it hidden.
    SetNewInfoNumber(m_NewInfoNumber);
    if (Eng::Image* glow = m_Widgets.IconGlow.Get())
        glow->SetAlpha(0.0f);
    if (Eng::Text* label = m_Widgets.Text.Get()) {
        label->SetAlpha(0.0f);
        if (Eng::RectTransform* rect = RectOf(label))
            rect->SetLocalScale({0.0f, 0.0f});
    }
}

// Pressing the selected tab again does nothing until Deselect clears the flag. The flag is set
// before the manager is called, so a press arriving from inside that call returns at once.
void GUIMenuPanelButton::OnMenuPanelButton()
{
    if (m_MenuSelected)
        return;
    m_MenuSelected = true;
    if (m_MenuManager)
        m_MenuManager->MenuPanelButtonSelected(*this);
    Animate(true);
    if (Core::GUI::GUICore::PlayButtonSound)
        Audio::AudioManager::PlaySound(Audio::AudioClips::GUIPanelButton, 0.0f, Audio::AudioManager::e_SourceType::Normal,
                                       PANEL_SOUND_VOLUME);
}

// The running tweens are stopped first; otherwise an unfinished selection would keep writing the
// same values as the way back.
void GUIMenuPanelButton::Deselect()
{
    StopAnimations();
    m_MenuSelected = false;
    Animate(false);
}

void GUIMenuPanelButton::StopAnimations()
{
    // The width tween is filed under the button itself, the others under the widget they change. A
    // tween added to Animate with a new target must be added here too, or Deselect will not stop
    // it.
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    tweens.KillByTarget(this);
    for (Eng::Behaviour* widget : std::initializer_list<Eng::Behaviour*>{
             m_Widgets.Icon.Get(), m_Widgets.IconGlow.Get(), m_Widgets.Text.Get(), m_Widgets.Background.Get(),
             m_Widgets.NewInfoNumberGroup.Get()})
        if (widget)
            tweens.KillByTarget(widget);
    StopSequence(m_LayoutSequence);
}

void GUIMenuPanelButton::Animate(bool selected)
{
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    const auto ease = Eng::e_Ease::OutQuad;

    if (Eng::RectTransform* rect = GetGameObject().GetComponent<Eng::RectTransform>()) {
        // Computed from the recorded width, not the current one, so repeated or interrupted
        // switches don't add up.
        const float width = selected ? m_StartWidth * SELECTED_WIDTH_FACTOR : m_StartWidth;
        tweens.To([rect] { return rect->SizeDelta().x; },
                  [rect](float x) { rect->SetSizeDelta({x, rect->SizeDelta().y}); }, width, ANIMATION_SECONDS)
            .SetTarget(this)
            .SetEase(ease);
    }
    if (Eng::Image* icon = m_Widgets.Icon.Get())
        if (Eng::RectTransform* rect = RectOf(icon)) {
            const float scale = selected ? SELECTED_ICON_SCALE : 1.0f;
            tweens.To([rect] { return rect->LocalScale().x; }, [rect](float s) { rect->SetLocalScale({s, s}); },
                      scale, ANIMATION_SECONDS)
                .SetTarget(icon)
                .SetEase(ease);
            const float height = selected ? m_Widgets.IconEndPos : m_IconStartPos;
            tweens.To([rect] { return rect->AnchoredPosition().y; },
                      [rect](float y) { rect->SetAnchoredPosition({rect->AnchoredPosition().x, y}); }, height,
                      ANIMATION_SECONDS)
                .SetTarget(icon)
                .SetEase(ease);
        }
    if (Core::GUI::GUIGroup* badge = m_Widgets.NewInfoNumberGroup.Get())
        if (Eng::RectTransform* rect = RectOf(badge)) {
            const float height = selected ? m_InfoNumberMovedPos : m_InfoNumberStartPos;
            tweens.To([rect] { return rect->AnchoredPosition().y; },
                      [rect](float y) { rect->SetAnchoredPosition({rect->AnchoredPosition().x, y}); }, height,
                      ANIMATION_SECONDS)
                .SetTarget(badge)
                .SetEase(ease);
        }
    // Selected, the glow returns to its recorded alpha rather than to 1, which keeps its
    // configured strength.
    if (Eng::Image* glow = m_Widgets.IconGlow.Get())
        tweens.To([glow] { return glow->GetColor().a; }, [glow](float a) { glow->SetAlpha(a); }, selected ? m_GlowAlpha : 0.0f,
                  ANIMATION_SECONDS)
            .SetTarget(glow)
            .SetEase(ease);
    if (Eng::Text* label = m_Widgets.Text.Get()) {
        if (Eng::RectTransform* rect = RectOf(label)) {
            // Selected, the label grows from nothing; deselected it keeps its size and fades.
            if (selected)
                rect->SetLocalScale({0.0f, 0.0f});
            // The target is 1 both ways: a label deselected at scale 0.4 goes on growing to 1
            // while its alpha falls to 0.
            tweens.To([rect] { return rect->LocalScale().x; }, [rect](float s) { rect->SetLocalScale({s, s}); }, 1.0f,
                      ANIMATION_SECONDS)
                .SetTarget(label)
                .SetEase(ease);
        }
        tweens.To([label] { return label->GetColor().a; }, [label](float a) { label->SetAlpha(a); },
                  selected ? 1.0f : 0.0f, ANIMATION_SECONDS)
            .SetTarget(label)
            .SetEase(ease);
    }
    if (Eng::Image* background = m_Widgets.Background.Get())
        tweens.To([background] { return background->GetColor(); }, [background](Eng::Color c) { background->SetColor(c); },
                  selected ? m_Widgets.BackgroundSelectedColor : m_BackgroundStartColor, ANIMATION_SECONDS)
            .SetTarget(background)
            .SetEase(ease);

    // Only one rebuild runs at a time. Deselect has already stopped it, but a press gets here
    // without StopAnimations.
    StopSequence(m_LayoutSequence);
    m_LayoutSequence = StartSequence(RebuildLayout(ANIMATION_SECONDS), "GUIMenuPanelButton.RebuildLayout");
}

Eng::Sequence GUIMenuPanelButton::RebuildLayout(float seconds)
{
    // A frame past the tweens' end, so the last width is laid out too.
    const double end = GetEngine().Time() + seconds;
    while (true) {
        if (Eng::LayoutGroup* bar = m_HorizontalLayoutRect.Get())
            bar->MarkDirty();
        if (GetEngine().Time() > end)
            break;
        co_await Eng::NextFrame();
    }
}

// Only 0 hides the badge, and the old text stays in place behind it; other values are written as
// they are. The number is stored even without badge widgets.
void GUIMenuPanelButton::SetNewInfoNumber(int32_t number)
{
    m_NewInfoNumber = number;
    Core::GUI::GUIGroup* badge = m_Widgets.NewInfoNumberGroup.Get();
    if (number == 0) {
        if (badge)
            badge->HideGroupImmediately();
        return;
    }
    if (Eng::Text* text = m_Widgets.NewInfoNumberText.Get())
        text->SetText(std::to_string(number));
    if (badge)
        badge->ShowGroupImmediately(true);
}

} // namespace Kav::Metagame::GUI
