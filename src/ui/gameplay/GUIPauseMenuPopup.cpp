/*
 * Connects the pause menu's buttons and switches to the HUD, the run and the stored settings, and
 * lays the active perks out as a grid of icons. The constructor just stores the widgets, so
 * InitializePauseMenuPopup has to run before a button or switch has an effect. Each widget is
 * tested where it is used, so a missing one turns off its own feature and leaves the rest working.
 * Leaving takes two steps: Leave opens the confirmation, and Yes or No there decides. m_PerksShown
 * links the SpawPerkActive calls, each of which takes the next grid slot.
 */
#include "ui/gameplay/GUIPauseMenuPopup.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"
#include "gameplay/run/GameplayManager.h"
#include "metagame/settings/SettingsManager.h"
#include "metagame/state/PersistantData.h"
#include "ui/core/GUICore.h"
#include "ui/core/GUIToggle.h"
#include "ui/gameplay/GUIGameplayManager.h"
#include "ui/gameplay/boss/GUIPerkActive.h"

#include <algorithm>
#include <string>

namespace Kav::Gameplay::GUI {

using Core::GUI::GUICore;

GUIPauseMenuPopup::GUIPauseMenuPopup(References references)
    : m_ResumeButton(references.ResumeButton), m_LeaveButton(references.LeaveButton),
      m_YesConfirmationButton(references.YesConfirmationButton),
      m_NoConfirmationButton(references.NoConfirmationButton), m_MusicToggle(references.MusicToggle),
      m_SoundsToggle(references.SoundsToggle), m_FPSToggle(references.FPSToggle),
      m_ConfirmationPopup(references.ConfirmationPopup), m_PerkActiveGridTransform(references.PerkActiveGridTransform),
      m_PerkLabel(references.PerkLabel), m_PerkIconSize(references.PerkIconSize),
      m_PerkIconSpacing(references.PerkIconSpacing)
{
}

void GUIPauseMenuPopup::InitializePauseMenuPopup()
{
    if (Eng::Button* button = m_ResumeButton.Get())
        GUICore::AddOnClick(*button, Eng::Delegate<>(this, &GUIPauseMenuPopup::OnResumeButton));
    if (Eng::Button* button = m_LeaveButton.Get())
        GUICore::AddOnClick(*button, Eng::Delegate<>(this, &GUIPauseMenuPopup::OnLeaveButton));
    if (Eng::Button* button = m_YesConfirmationButton.Get())
        GUICore::AddOnClick(*button, Eng::Delegate<>(this, &GUIPauseMenuPopup::OnYesConfirmationButton));
    if (Eng::Button* button = m_NoConfirmationButton.Get())
        GUICore::AddOnClick(*button, Eng::Delegate<>(this, &GUIPauseMenuPopup::OnNoConfirmationButton));

    // Initialising a switch calls it once with the current value, which the settings store only when
    // it changed: nothing is written here.
    const Metagame::SettingsManager& settings = Metagame::PersistantData::GetSettingsManager();
    // The callbacks capture nothing and fetch the settings manager at each flip, so they do not
    // depend on the local reference above.
    if (Core::GUI::GUIToggle* toggle = m_MusicToggle.Get())
        toggle->InitializeToggle(settings.Music(),
                                 [](bool on) { Metagame::PersistantData::GetSettingsManager().OnMusicToggle(on); });
    if (Core::GUI::GUIToggle* toggle = m_SoundsToggle.Get())
        toggle->InitializeToggle(settings.Sounds(),
                                 [](bool on) { Metagame::PersistantData::GetSettingsManager().OnSoundsToggle(on); });
    if (Core::GUI::GUIToggle* toggle = m_FPSToggle.Get())
        toggle->InitializeToggle(settings.FPS60(),
                                 [](bool on) { Metagame::PersistantData::GetSettingsManager().OnFPSToggle(on); });

    // Read once, here: a perk unlock after this call leaves the grid and its label as they are.
    const bool perks = Metagame::PersistantData::PerksUnlocked;
    if (Eng::Transform* grid = m_PerkActiveGridTransform.Get())
        grid->GetGameObject().SetActive(perks);
    if (Eng::Transform* label = m_PerkLabel.Get())
        label->GetGameObject().SetActive(perks);
}

bool GUIPauseMenuPopup::PerkGridShown() const
{
    const Eng::Transform* grid = m_PerkActiveGridTransform.Get();
    return grid && grid->GetGameObject().ActiveSelf();
}

void GUIPauseMenuPopup::SpawPerkActive(const std::string& icon)
{
    Eng::Transform* grid = m_PerkActiveGridTransform.Get();
    if (!grid)
        return;
    // Left to right, wrapping onto the next row when the grid is full.
    Eng::RectTransform& rect =
        Eng::CreateUiObject(GetEngine(), "PerkActive" + std::to_string(m_PerksShown), grid->GetGameObject());
    // One icon plus the gap after it; the gap before the first icon is taken off the width below.
    // With 96-unit icons and a gap of 12 the step is 108, and a grid 660 wide holds (660 - 12) /
    // 108 = 6 per row.
    const float step = m_PerkIconSize.x + m_PerkIconSpacing;
    int32_t perRow = 1;
    // At least one per row, even on a grid narrower than an icon: zero would make the modulo and
    // division below fail.
    if (const auto* gridRect = grid->GetGameObject().GetComponent<Eng::RectTransform>())
        perRow = std::max(1, static_cast<int32_t>((gridRect->Size().x - m_PerkIconSpacing) / step));
    const int32_t column = m_PerksShown % perRow;
    const int32_t row = m_PerksShown / perRow;
    // Anchored and pivoted at the grid's top left, so rows go down with negative y. With the
    // numbers above, the eighth icon (index 7) gets column 1, row 1 and sits at (120, -120).
    rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rect.SetPivot({0.0f, 1.0f});
    rect.SetSizeDelta(m_PerkIconSize);
    rect.SetAnchoredPosition({m_PerkIconSpacing + static_cast<float>(column) * step,
                              -m_PerkIconSpacing - static_cast<float>(row) * (m_PerkIconSize.y + m_PerkIconSpacing)});
    auto* image = rect.GetGameObject().AddComponent<Eng::Image>();
    image->SetRaycastTarget(false);
    rect.GetGameObject().AddComponent<GUIPerkActive>(image)->InitializePerkActive(icon);
    // Raised last, since the name and the slot above use the count before this icon.
    ++m_PerksShown;
}

void GUIPauseMenuPopup::OnResumeButton()
{
    // Through the HUD, which keeps the pause state it shows.
    if (GUIGameplayManager* hud = GUIGameplayManager::Instance) {
        hud->OnPauseMenuResume();
        return;
    }
    // Without a HUD the popup closes itself and ends the run's pause directly.
    HidePopupWindow();
    if (GameplayManager* run = GameplayManager::Instance)
        run->OnPauseMenu(false);
}

void GUIPauseMenuPopup::OnLeaveButton()
{
    if (Metagame::GUI::GUIPopupWindow* confirmation = m_ConfirmationPopup.Get())
        confirmation->ShowPopupWindow();
}

void GUIPauseMenuPopup::OnYesConfirmationButton()
{
    if (GameplayManager* run = GameplayManager::Instance) {
        // The pause ends before the load to the menu is asked for. With no run, Yes does nothing.
        run->OnPauseMenu(false);
        run->LoadToMenu(false);
    }
}

void GUIPauseMenuPopup::OnNoConfirmationButton()
{
    // Closes the confirmation alone; the pause menu stays open and the run stays paused.
    if (Metagame::GUI::GUIPopupWindow* confirmation = m_ConfirmationPopup.Get())
        confirmation->HidePopupWindow();
}

} // namespace Kav::Gameplay::GUI
