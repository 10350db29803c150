/*
 * Builds the settings popup and the button that opens it from a layout read from content. Read
 * fills and checks the layout, then BuildSettingsPopup creates the window, its switches, buttons
 * and keypad, and collects pointers to them in the Widgets given to the GUISettingsPopup
 * component. Apart from the open button's click, no behaviour is attached here: the other clicks
 * and the switch states wait for InitializeSettingsPopup. The popup ends up hidden, with the
 * keypad closed inside it.
 */
#include "ui/settings/SettingsPopupBuilder.h"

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
#include "ui/core/GUIGroup.h"
#include "ui/core/GUIToggle.h"

namespace Kav::Metagame::GUI {

namespace {

using namespace Gameplay::GUI;

// Shared by the music, sounds and FPS rows, which therefore have the same fields in the content
// file.
void ReadToggleRow(Eng::ContentReader& reader, ToggleRowLayout& row)
{
    reader.Required("Label", row.Label, ReadText);
    reader.Required("LabelText", row.LabelText);
    reader.Required("Switch", row.Switch, ReadButton);
    reader.Required("Handle", row.Handle, ReadImage);
    reader.Required("HandleText", row.HandleText, ReadText);
}

// Turns raycasts off, so a text lying over a button or the window does not take the touch meant
// for it.
Eng::Text& Label(Eng::Engine& engine, Eng::GameObject& parent, std::string name, const TextLayout& layout,
                 std::string text = {})
{
    Eng::Text& label = CreateLayoutText(engine, parent, std::move(name), layout, std::move(text));
    label.SetRaycastTarget(false);
    return label;
}

// The switch object carries the button, the background image and the GUIToggle, with the handle as
// its child and the text as the handle's child, so the text moves along with the handle. The
// handle ignores raycasts so that a press on it still reaches the switch. The on or off state is
// not set here; the popup does that through InitializeToggle. The name is a prefix: "Music" gives
// "MusicLabel" and "MusicSwitch".
Core::GUI::GUIToggle* BuildToggle(Eng::Engine& engine, Eng::GameObject& parent, std::string name,
                                  const ToggleRowLayout& layout)
{
    Label(engine, parent, name + "Label", layout.Label, layout.LabelText);
    Eng::Button& button = CreateLayoutButton(engine, parent, name + "Switch", layout.Switch);
    Eng::GameObject& switchObject = button.GetGameObject();
    Eng::Image& handle = CreateLayoutImage(engine, switchObject, "Handle", layout.Handle);
    handle.SetRaycastTarget(false);
    Eng::Text& text = Label(engine, handle.GetGameObject(), "Text", layout.HandleText);
    auto* toggle = switchObject.AddComponent<Core::GUI::GUIToggle>();
    toggle->SetWidgets(switchObject.GetComponent<Eng::Image>(), &handle, &button, &text);
    return toggle;
}

} // namespace

void Read(Eng::ContentReader& reader, SettingsPopupLayout& layout)
{
    reader.Required("OpenButton", layout.OpenButton, ReadButton);
    reader.Required("Dimmer", layout.Dimmer, ReadImage);
    reader.Required("Window", layout.Window, ReadImage);
    reader.Required("Title", layout.Title, ReadText);
    reader.Required("TitleText", layout.TitleText);
    reader.Required("CloseButton", layout.CloseButton, ReadButton);
    reader.Required("Music", layout.Music, ReadToggleRow);
    reader.Required("Sounds", layout.Sounds, ReadToggleRow);
    reader.Required("FPS", layout.FPS, ReadToggleRow);
    reader.Required("Version", layout.Version, ReadText);
    reader.Required("CloudSaveButton", layout.CloudSaveButton, ReadButton);
    reader.Required("Recovery", layout.Recovery, ReadText);
    reader.Required("EnterCodeButton", layout.EnterCodeButton, ReadButton);
    reader.Required("ServerButton", layout.ServerButton, ReadButton);
    reader.Required("RestoreBackupButton", layout.RestoreBackupButton, ReadButton);
    reader.Required("DiscordButton", layout.DiscordButton, ReadButton);
    reader.Required("PrivacyButton", layout.PrivacyButton, ReadButton);
    reader.Required("KeypadFrame", layout.KeypadFrame, ReadImage);
    reader.Required("KeypadTitle", layout.KeypadTitle, ReadText);
    reader.Required("KeypadEntry", layout.KeypadEntry, ReadText);
    reader.Required("Key", layout.Key, ReadButton);
    reader.Required("KeyCharacters", layout.KeyCharacters);
    // An empty string is a valid value for the field but would build a keypad without character
    // keys, so it is reported as a content error.
    if (layout.KeyCharacters.empty())
        reader.Field("KeyCharacters").Fail("the characters of the keypad's keys");
    // At least 1, because the keypad loop divides by it to find a key's row and column.
    reader.Required("Columns", layout.Columns, Eng::AtLeast(1));
    ReadVector(reader.Field("KeyStep"), layout.KeyStep);
    reader.Required("DeleteKey", layout.DeleteKey, ReadButton);
    reader.Required("SubmitKey", layout.SubmitKey, ReadButton);
    reader.Required("CancelKey", layout.CancelKey, ReadButton);
}

// The caller must check the returned text: it is the loader's error line, and empty means the
// layout was filled.
std::string LoadSettingsPopupLayout(const std::filesystem::path& contentDir, SettingsPopupLayout& layout)
{
    return Eng::LoadContentFileInto(contentDir, SETTINGS_POPUP_LAYOUT_FILE, layout);
}

// The open button and the popup go under different parents, so the button can stay visible while
// the popup is hidden. The layout is copied from during the call and no reference to it is kept.
SettingsPopupParts BuildSettingsPopup(Eng::Engine& engine, Eng::GameObject& buttonParent, Eng::GameObject& popupParent,
                                      const SettingsPopupLayout& layout)
{
    SettingsPopupParts parts;
    parts.OpenButton = &CreateLayoutButton(engine, buttonParent, "SettingsButton", layout.OpenButton);

    Eng::RectTransform& rect = Eng::CreateUiObject(engine, "SettingsPopup", popupParent);
    rect.StretchToParent();
    Eng::GameObject& root = rect.GetGameObject();
    root.AddComponent<Eng::CanvasGroup>();
    auto* group = root.AddComponent<Core::GUI::GUIGroup>();

    GUISettingsPopup::Widgets widgets;
    // The dimmer is a button with nothing but its image set, because a press beside the window has
    // to close the popup; InitializeSettingsPopup binds it to the same action as the close button.
    ButtonLayout dimmer;
    dimmer.Image = layout.Dimmer;
    widgets.BGButton = &CreateLayoutButton(engine, root, "Dimmer", dimmer);
    Eng::Image& window = CreateLayoutImage(engine, root, "Window", layout.Window);
    Eng::GameObject& windowObject = window.GetGameObject();
    Label(engine, windowObject, "Title", layout.Title, layout.TitleText);
    widgets.CloseButton = &CreateLayoutButton(engine, windowObject, "CloseButton", layout.CloseButton);
    widgets.MusicToggle = BuildToggle(engine, windowObject, "Music", layout.Music);
    widgets.SoundsToggle = BuildToggle(engine, windowObject, "Sounds", layout.Sounds);
    widgets.FPSToggle = BuildToggle(engine, windowObject, "FPS", layout.FPS);
    widgets.GameVersion = &Label(engine, windowObject, "Version", layout.Version);
    // CreateLayoutButton hands back the button's own text through this pointer. The popup needs it
    // because the caption changes with the state of the cloud account.
    Eng::Text* cloudText = nullptr;
    widgets.CloudSaveButton =
        &CreateLayoutButton(engine, windowObject, "CloudSaveButton", layout.CloudSaveButton, &cloudText);
    widgets.CloudSaveText = cloudText;
    widgets.RecoveryText = &Label(engine, windowObject, "Recovery", layout.Recovery);
    widgets.EnterCodeButton = &CreateLayoutButton(engine, windowObject, "EnterCodeButton", layout.EnterCodeButton);
    widgets.ServerButton = &CreateLayoutButton(engine, windowObject, "ServerButton", layout.ServerButton);
    widgets.RestoreBackupButton =
        &CreateLayoutButton(engine, windowObject, "RestoreBackupButton", layout.RestoreBackupButton);
    widgets.DiscordButton = &CreateLayoutButton(engine, windowObject, "DiscordButton", layout.DiscordButton);
    widgets.PrivacyPolicyButton = &CreateLayoutButton(engine, windowObject, "PrivacyButton", layout.PrivacyButton);

    // The keypad's frame covers the window and takes its touches while open.
    Eng::Image& keypadFrame = CreateLayoutImage(engine, windowObject, "Keypad", layout.KeypadFrame);
    Eng::GameObject& keypad = keypadFrame.GetGameObject();
    widgets.Keypad = &keypad;
    widgets.KeypadTitle = &Label(engine, keypad, "KeypadTitle", layout.KeypadTitle);
    widgets.KeypadEntry = &Label(engine, keypad, "KeypadEntry", layout.KeypadEntry);
    // Keys fill the rows from the left and go downwards, hence the minus on y. With 4 columns, the
    // key at index 6 stands in column 2 of row 1: two steps to the right and one down from the
    // position in the layout. The index is cast to int32_t first, so that the sums are done in the
    // signed type of Columns.
    for (std::size_t i = 0; i < layout.KeyCharacters.size(); ++i) {
        // A fresh copy for each key, since position and text are changed below and the steps are
        // counted from the original position.
        ButtonLayout key = layout.Key;
        const auto column = static_cast<float>(static_cast<int32_t>(i) % layout.Columns);
        const auto row = static_cast<float>(static_cast<int32_t>(i) / layout.Columns);
        key.Image.Rect.Position = {key.Image.Rect.Position.x + column * layout.KeyStep.x,
                                   key.Image.Rect.Position.y - row * layout.KeyStep.y};
        key.Text = std::string(1, layout.KeyCharacters[i]);
        // '/' separates the parts of an object's path, so that key's object is named in words.
        const std::string keyName = key.Text == "/" ? "Slash" : key.Text;
        // Both lists must grow together: the popup finds a key's character by the key's index.
        widgets.Keys.push_back(&CreateLayoutButton(engine, keypad, "Key " + keyName, key));
        widgets.KeyCharacters.push_back(layout.KeyCharacters[i]);
    }
    widgets.DeleteKey = &CreateLayoutButton(engine, keypad, "DeleteKey", layout.DeleteKey);
    widgets.SubmitKey = &CreateLayoutButton(engine, keypad, "SubmitKey", layout.SubmitKey);
    widgets.CancelKey = &CreateLayoutButton(engine, keypad, "CancelKey", layout.CancelKey);
    // Closed only after its contents are built; OpenKeypad activates the whole panel at once.
    keypad.SetActive(false);

    // The widgets are moved into the component, so they must be complete by this point.
    auto* popup = root.AddComponent<GUISettingsPopup>(std::move(widgets));
    popup->SetGroup(group);
    popup->SetWindowTransform(&windowObject.GetTransform());
    // Hidden without a fade, so that the popup is not seen until the open button is pressed.
    group->InitializeGroup(false);
    group->HideGroupImmediately();
    parts.Popup = popup;
    GUISettingsPopup* popupPtr = popup;
    // The texts are refreshed before the popup is shown, so it does not open with an outdated
    // account state. The handler holds a plain pointer, so the popup has to exist for as long as
    // this button can be pressed.
    parts.OpenButton->OnClick().Add([popupPtr] {
        popupPtr->LoadGameServicesStates();
        popupPtr->ShowPopupWindow();
    });
    return parts;
}

} // namespace Kav::Metagame::GUI
