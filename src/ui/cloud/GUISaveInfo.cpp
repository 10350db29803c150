/*
 * Shows the figures of one save and reports a press of its select button to the popup that owns
 * it. The panel does not know whether it stands for the cloud or the device: it passes itself, and
 * the popup compares pointers.
 */
#include "ui/cloud/GUISaveInfo.h"

#include "core/systems/FormatNumber.h"
#include "core/systems/TimeSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/cloud/GUISaveConflictPopup.h"

namespace Kav::Metagame::GUI {

namespace {
constexpr int32_t SECONDS_PER_HOUR = 3600;
}

GUISaveInfo::GUISaveInfo(Widgets widgets)
    : m_GoldValueText(widgets.GoldValueText), m_GemsValueText(widgets.GemsValueText),
      m_PlayedGamesText(widgets.PlayedGamesText), m_PlayTimeText(widgets.PlayTimeText),
      m_SelectButton(widgets.SelectButton)
{
}

void GUISaveInfo::InitializeSaveInfo(GUISaveConflictPopup* owner)
{
    // Set before the guard, so a repeated call can change the owner without adding a second
    // listener.
    m_OwnerPopup = owner;
    if (m_Bound)
        return;
    if (Eng::Button* button = m_SelectButton.Get()) {
        button->OnClick().Add([this] { OnSelect(); });
        // Set only once a button was there to bind, so a call without one can be repeated later.
        m_Bound = true;
    }
}

std::string GUISaveInfo::PlayTimeText(int32_t seconds)
{
    // A negative play time is shown as zero.
    const int32_t shown = std::max(seconds, 0);
    if (shown == 0)
        return "0s";
    // Seconds are asked for only below 3600: 303 gives "5m 3s", while 7500 gives "2h 5m" once the
    // trailing blank is cut.
    std::string text =
        Core::Systems::TimeSystem::GetTimeStringFromSeconds(shown, true, true, shown < SECONDS_PER_HOUR, false);
    // Without its seconds the duration text ends in the minutes' separating blank.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

void GUISaveInfo::SetupSaveInfo(const BasicSaveData& saveData)
{
    using Core::Systems::FormatNumber;
    if (Eng::Text* text = m_GoldValueText.Get())
        text->SetText(FormatNumber::NormalFormat(static_cast<float>(saveData.Gold)));
    if (Eng::Text* text = m_GemsValueText.Get())
        text->SetText(FormatNumber::NormalFormat(static_cast<float>(saveData.Gems)));
    if (Eng::Text* text = m_PlayedGamesText.Get())
        text->SetText(FormatNumber::NormalFormat(static_cast<float>(saveData.PlayedGames)));
    if (Eng::Text* text = m_PlayTimeText.Get())
        text->SetText(PlayTimeText(saveData.PlayTime));
}

void GUISaveInfo::OnSelect()
{
    if (GUISaveConflictPopup* owner = m_OwnerPopup.Get())
        owner->OnSaveInfoSelected(this);
}

} // namespace Kav::Metagame::GUI
