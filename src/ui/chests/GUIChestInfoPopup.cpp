/*
 * Shows one chest's details in a popup window. Each show builds the contents text from the chest's
 * settings, keeps it in m_Contents and writes it to the widgets that still exist, then opens the
 * window. The close buttons go through GUICore, so they also carry the button sound.
 */
#include "ui/chests/GUIChestInfoPopup.h"

#include "core/systems/FormatNumber.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "metagame/chests/ChestSettings.h"
#include "ui/core/GUICore.h"

namespace Kav::Metagame::GUI {

namespace {

// Both ends are printed as given, so a caller with an exclusive upper end must lower it first;
// equal ends give a single number.
std::string Range(int32_t low, int32_t high)
{
    const auto format = [](int32_t value) { return Core::Systems::FormatNumber::NormalFormat(static_cast<float>(value)); };
    return low == high ? format(low) : format(low) + " - " + format(high);
}

} // namespace

void GUIChestInfoPopup::InitializeChestInfoPopup()
{
    for (const Eng::Ref<Eng::Button>& close : m_Widgets.CloseButtons)
        if (Eng::Button* button = close.Get())
            Core::GUI::GUICore::AddOnClick(*button, Eng::Delegate<>(static_cast<GUIPopupWindow*>(this), &GUIPopupWindow::HidePopupWindow));
}

std::string GUIChestInfoPopup::ContentsText(const Chests::ChestSettings& chest)
{
    // Gold's upper end is taken as exclusive: a GoldRange of 10 and 21 shows "10 - 20", and 10 and
    // 11 just "10". Cards and copies show their ends unchanged.
    std::string text = "<sprite=1> " + Range(chest.GoldRange.first, chest.GoldRange.second - 1) + " Gold<br>" +
                       Range(chest.CardsRange.first, chest.CardsRange.second) + " Cards, " +
                       Range(chest.CardUpgradesRange.first, chest.CardUpgradesRange.second) + " copies";
    if (!chest.Description.empty())
        text += "<br><size=80%><color=yellow>" + chest.Description;
    return text;
}

void GUIChestInfoPopup::ShowChestInfo(const Chests::ChestSettings& chest)
{
    m_Contents = ContentsText(chest);
    if (Eng::Text* title = m_Widgets.Title.Get())
        title->SetText(chest.ChestName);
    if (Eng::Image* icon = m_Widgets.Icon.Get())
        icon->SetSprite(chest.Icon);
    if (Eng::Text* contents = m_Widgets.Contents.Get())
        contents->SetText(m_Contents);
    ShowPopupWindow();
}

} // namespace Kav::Metagame::GUI
