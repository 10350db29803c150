/*
 * Reads the popup's layout and builds its object tree from it. BuildSaveConflictPopup makes the
 * root with its dimmer and window, then puts the conflict group with its two panels and the
 * confirmation box inside the window. The widgets made on the way are collected in a Widgets
 * struct, from which the popup component is created at the end. The groups are then initialised
 * and hidden, so the popup comes back invisible; its buttons do nothing until
 * InitializeSaveConflictPopup binds them.
 */
#include "ui/cloud/SaveConflictPopupBuilder.h"

#include "engine/Content.h"
#include "engine/ContentReader.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "ui/cloud/GUISaveInfo.h"
#include "ui/core/GUIGroup.h"

namespace Kav::Metagame::GUI {

namespace {

using namespace Gameplay::GUI;

// Reads one panel; the cloud and device panels share this format, and each has its own complete
// set of fields in the layout.
void ReadPanel(Eng::ContentReader& reader, SaveInfoLayout& panel)
{
    reader.Required("Rect", panel.Rect, ReadRect);
    reader.Required("Frame", panel.Frame, ReadImage);
    reader.Required("Title", panel.Title, ReadText);
    reader.Required("TitleText", panel.TitleText);
    reader.Required("RowLabel", panel.RowLabel, ReadText);
    reader.Required("RowValue", panel.RowValue, ReadText);
    // Row subtracts the step, so a negative one would stack the rows upwards; zero is accepted.
    reader.Required("RowStep", panel.RowStep, Eng::AtLeast(0));
    // Labels are matched to values by position alone, so their count and order must agree with the
    // value texts that BuildPanel hands out.
    Eng::ContentReader labels = reader.Field("RowLabels");
    if (labels.ArraySize() != panel.RowLabels.size())
        labels.Fail("an array of 4 labels: gold, gems, games played, play time");
    for (std::size_t i = 0; i < panel.RowLabels.size(); ++i)
        labels.Element(i).Get(panel.RowLabels[i]);
    reader.Required("SelectButton", panel.SelectButton, ReadButton);
}

// Makes a text that lets touches through, so that it does not take a press meant for something
// beneath it. The text may be left empty when it is filled in later, as the row values are.
Eng::Text& Label(Eng::Engine& engine, Eng::GameObject& parent, std::string name, const TextLayout& layout,
                 std::string text = {})
{
    Eng::Text& label = CreateLayoutText(engine, parent, std::move(name), layout, std::move(text));
    label.SetRaycastTarget(false);
    return label;
}

// Moves a copy of the first row's layout down by whole steps: with a first y of -100 and a step of
// 90, rows 0 to 3 stand at -100, -190, -280 and -370.
TextLayout Row(const TextLayout& first, float step, std::size_t row)
{
    TextLayout layout = first;
    layout.Rect.Position.y -= step * static_cast<float>(row);
    return layout;
}

// Builds a panel under the given parent and returns its component, still without an owner; the
// popup supplies that when it is initialised.
GUISaveInfo* BuildPanel(Eng::Engine& engine, Eng::GameObject& parent, std::string name, const SaveInfoLayout& layout)
{
    Eng::GameObject& root = CreateLayoutRect(engine, parent, std::move(name), layout.Rect).GetGameObject();
    CreateLayoutImage(engine, root, "Frame", layout.Frame).SetRaycastTarget(false);
    Label(engine, root, "Title", layout.Title, layout.TitleText);
    // Keeps the value texts by row number, so they can be assigned to their named widgets after
    // the loop.
    std::array<Eng::Text*, 4> values{};
    for (std::size_t row = 0; row < values.size(); ++row) {
        Label(engine, root, "Label " + std::to_string(row), Row(layout.RowLabel, layout.RowStep, row),
              layout.RowLabels[row]);
        values[row] = &Label(engine, root, "Value " + std::to_string(row), Row(layout.RowValue, layout.RowStep, row));
    }
    // These indices must follow the order of RowLabels in the layout, or a figure would stand
    // beside the wrong label.
    GUISaveInfo::Widgets widgets;
    widgets.GoldValueText = values[0];
    widgets.GemsValueText = values[1];
    widgets.PlayedGamesText = values[2];
    widgets.PlayTimeText = values[3];
    widgets.SelectButton = &CreateLayoutButton(engine, root, "SelectButton", layout.SelectButton);
    return root.AddComponent<GUISaveInfo>(widgets);
}

// Makes an empty object whose contents can be shown and hidden together. With a rectangle it is
// placed by it; with null it fills its parent, as the confirmation box does over the window.
Core::GUI::GUIGroup& Group(Eng::Engine& engine, Eng::GameObject& parent, std::string name, const WidgetRect* rect)
{
    Eng::RectTransform& transform = Eng::CreateUiObject(engine, std::move(name), parent);
    if (rect) {
        transform.SetAnchors(rect->AnchorMin, rect->AnchorMax);
        transform.SetPivot(rect->Pivot);
        transform.SetSizeDelta(rect->Size);
        transform.SetAnchoredPosition(rect->Position);
    } else {
        transform.StretchToParent();
    }
    Eng::GameObject& object = transform.GetGameObject();
    object.AddComponent<Eng::CanvasGroup>();
    return *object.AddComponent<Core::GUI::GUIGroup>();
}

} // namespace

// Every field is required, so a new one in the layout struct also needs an entry in the content
// file.
void Read(Eng::ContentReader& reader, SaveConflictPopupLayout& layout)
{
    reader.Required("Dimmer", layout.Dimmer, ReadImage);
    reader.Required("Window", layout.Window, ReadImage);
    reader.Required("Title", layout.Title, ReadText);
    reader.Required("TitleText", layout.TitleText);
    reader.Required("Info", layout.Info, ReadText);
    reader.Required("ConflictGroup", layout.ConflictGroup, ReadRect);
    reader.Required("ServerPanel", layout.ServerPanel, ReadPanel);
    reader.Required("DevicePanel", layout.DevicePanel, ReadPanel);
    reader.Required("ConfirmationFrame", layout.ConfirmationFrame, ReadImage);
    reader.Required("ConfirmationText", layout.ConfirmationText, ReadText);
    reader.Required("ConfirmButton", layout.ConfirmButton, ReadButton);
    reader.Required("BackButton", layout.BackButton, ReadButton);
}

std::string LoadSaveConflictPopupLayout(const std::filesystem::path& contentDir, SaveConflictPopupLayout& layout)
{
    return Eng::LoadContentFileInto(contentDir, SAVE_CONFLICT_POPUP_LAYOUT_FILE, layout);
}

GUISaveConflictPopup* BuildSaveConflictPopup(Eng::Engine& engine, Eng::GameObject& parent, Eng::GameObject& topLayer,
                                             const SaveConflictPopupLayout& layout)
{
    Eng::RectTransform& rect = Eng::CreateUiObject(engine, "SaveConflictPopup", parent);
    rect.StretchToParent();
    Eng::GameObject& root = rect.GetGameObject();
    root.AddComponent<Eng::CanvasGroup>();
    auto* group = root.AddComponent<Core::GUI::GUIGroup>();

    // The dimmer takes every touch behind the window: the choice cannot be walked away from.
    CreateLayoutImage(engine, root, "Dimmer", layout.Dimmer);
    // Made after the dimmer and so drawn over it; the texts and groups that follow are children of
    // the window and move with it.
    Eng::Image& window = CreateLayoutImage(engine, root, "Window", layout.Window);
    Eng::GameObject& windowObject = window.GetGameObject();
    Label(engine, windowObject, "Title", layout.Title, layout.TitleText);

    GUISaveConflictPopup::Widgets widgets;
    // The same text that ShowPopupWindow sets on each opening.
    widgets.InfoText = &Label(engine, windowObject, "Info", layout.Info, "Processing");
    Core::GUI::GUIGroup& conflict = Group(engine, windowObject, "SaveConflictGroup", &layout.ConflictGroup);
    widgets.SaveConflictGroup = &conflict;
    widgets.ServerSaveInfo = BuildPanel(engine, conflict.GetGameObject(), "ServerSave", layout.ServerPanel);
    widgets.DeviceSaveInfo = BuildPanel(engine, conflict.GetGameObject(), "DeviceSave", layout.DevicePanel);

    // Made after the conflict group so that, as a later sibling, it lies over the two panels.
    Core::GUI::GUIGroup& confirmation = Group(engine, windowObject, "ComfirmationPopup", nullptr);
    Eng::GameObject& confirmationObject = confirmation.GetGameObject();
    // Its frame takes the touches meant for the panels below while it is shown.
    CreateLayoutImage(engine, confirmationObject, "Frame", layout.ConfirmationFrame);
    widgets.ComfirmationText = &Label(engine, confirmationObject, "Question", layout.ConfirmationText);
    widgets.ComfirmSelectButton = &CreateLayoutButton(engine, confirmationObject, "ConfirmButton", layout.ConfirmButton);
    widgets.ComfirmBackButton = &CreateLayoutButton(engine, confirmationObject, "BackButton", layout.BackButton);
    widgets.ComfirmationPopup = &confirmation;

    // The constructor copies the widget pointers into its references, so every widget has to exist
    // before this line.
    auto* popup = root.AddComponent<GUISaveConflictPopup>(widgets);
    popup->SetGroup(group);
    popup->SetWindowTransform(&windowObject.GetTransform());
    popup->SetTopLayer(&topLayer.GetTransform());
    // Both inner groups start hidden: the panels wait for ShowSaveConflictPopup and the question
    // waits for a pick.
    for (Core::GUI::GUIGroup* inner : {&conflict, &confirmation}) {
        inner->InitializeGroup(false);
        inner->HideGroupImmediately();
    }
    group->InitializeGroup(false);
    group->HideGroupImmediately();
    return popup;
}

} // namespace Kav::Metagame::GUI
