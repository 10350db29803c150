/*
 * Turns the reward popup's layout file into a live, hidden popup. Read fills a RewardPopupLayout
 * field by field, and BuildRewardPopup then creates the objects under the given parent and gathers
 * them into the Widgets that the GUIRewardPopup component receives. BuildView makes both the
 * single view and the summary's small views, the latter later on, through a callback the popup
 * keeps. That callback outlives the build call, so it carries its own copies of the layout values
 * it needs.
 */
#include "ui/rewards/RewardPopupBuilder.h"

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

#include <memory>

namespace Kav::Metagame::GUI {

namespace {

using Gameplay::GUI::CreateLayoutImage;
using Gameplay::GUI::CreateLayoutRect;
using Gameplay::GUI::CreateLayoutText;
using Gameplay::GUI::ReadButton;
using Gameplay::GUI::ReadImage;
using Gameplay::GUI::ReadRect;
using Gameplay::GUI::ReadText;

// Used for both the single view and the summary's small view, so the two share one set of field
// names in the content file.
void ReadView(Eng::ContentReader& reader, RewardViewLayout& view)
{
    reader.Required("Rect", view.Rect, ReadRect);
    reader.Required("Frame", view.Frame, ReadImage);
    reader.Required("Icon", view.Icon, ReadImage);
    reader.Required("Label", view.Label, ReadText);
    reader.Required("Value", view.Value, ReadText);
}

void ReadSprites(Eng::ContentReader& reader, GUIRewardPopup::Sprites& sprites)
{
    reader.Required("GoldIcon", sprites.GoldIcon);
    reader.Required("GemsIcon", sprites.GemsIcon);
    reader.Required("SmallKeyIcon", sprites.SmallKeyIcon);
    reader.Required("BigKeyIcon", sprites.BigKeyIcon);
    reader.Required("SuperSpeedIcon", sprites.SuperSpeedIcon);
    reader.Required("DefaultFrame", sprites.DefaultFrame);
    reader.Required("UncommonFrame", sprites.UncommonFrame);
    reader.Required("RareFrame", sprites.RareFrame);
    reader.Required("EpicFrame", sprites.EpicFrame);
    reader.Required("LegendaryFrame", sprites.LegendaryFrame);
}

// The offset moves the view's root only; the four children keep their layout places inside it. All
// four have raycasts turned off, so a view shows a reward and takes no touches. The rectangle is
// changed in a local copy, because the same layout serves for view after view and the offsets must
// not add up.
GUIRewardPopup::RewardViewWidgets BuildView(Eng::Engine& engine, Eng::GameObject& parent, std::string name,
                                            const RewardViewLayout& layout, Eng::Vector2 offset)
{
    Gameplay::GUI::WidgetRect rect = layout.Rect;
    rect.Position = {rect.Position.x + offset.x, rect.Position.y + offset.y};
    Eng::GameObject& root = CreateLayoutRect(engine, parent, std::move(name), rect).GetGameObject();
    GUIRewardPopup::RewardViewWidgets widgets;
    widgets.Root = &root;
    Eng::Image& frame = CreateLayoutImage(engine, root, "Frame", layout.Frame);
    frame.SetRaycastTarget(false);
    widgets.Frame = &frame;
    Eng::Image& icon = CreateLayoutImage(engine, root, "Icon", layout.Icon);
    icon.SetRaycastTarget(false);
    widgets.Icon = &icon;
    Eng::Text& label = CreateLayoutText(engine, root, "Label", layout.Label);
    label.SetRaycastTarget(false);
    widgets.Label = &label;
    Eng::Text& value = CreateLayoutText(engine, root, "Value", layout.Value);
    value.SetRaycastTarget(false);
    widgets.Value = &value;
    return widgets;
}

} // namespace

void Read(Eng::ContentReader& reader, RewardPopupLayout& layout)
{
    reader.Required("Dimmer", layout.Dimmer, ReadImage);
    reader.Required("Window", layout.Window, ReadImage);
    reader.Required("Single", layout.Single, ReadView);
    reader.Required("Remaining", layout.Remaining, ReadText);
    reader.Required("Summary", layout.Summary, ReadRect);
    reader.Required("SummaryView", layout.SummaryView, ReadView);
    // At least 1, because CreateSummaryView takes the index modulo and divided by this value; zero
    // would be a division by zero.
    reader.Required("Columns", layout.Columns, Eng::AtLeast(1));
    Gameplay::GUI::ReadVector(reader.Field("Spacing"), layout.Spacing);
    reader.Required("ContinueButton", layout.ContinueButton, ReadButton);
    reader.Required("Sprites", layout.Sprites, ReadSprites);
}

// Forwards the error line of the content loader, so the caller has to test for a non-empty string
// before using the layout.
std::string LoadRewardPopupLayout(const std::filesystem::path& contentDir, RewardPopupLayout& layout)
{
    return Eng::LoadContentFileInto(contentDir, REWARD_POPUP_LAYOUT_FILE, layout);
}

GUIRewardPopup* BuildRewardPopup(Eng::Engine& engine, Eng::GameObject& parent, const RewardPopupLayout& layout)
{
    Eng::RectTransform& rect = Eng::CreateUiObject(engine, "RewardPopup", parent);
    rect.StretchToParent();
    Eng::GameObject& root = rect.GetGameObject();
    root.AddComponent<Eng::CanvasGroup>();
    auto* group = root.AddComponent<Core::GUI::GUIGroup>();

    // The dimmer takes every touch behind the window.
    CreateLayoutImage(engine, root, "Dimmer", layout.Dimmer);
    Eng::Image& window = CreateLayoutImage(engine, root, "Window", layout.Window);
    Eng::GameObject& windowObject = window.GetGameObject();

    GUIRewardPopup::Widgets widgets;
    widgets.Single = BuildView(engine, windowObject, "Single", layout.Single, {});
    Eng::Text& remaining = CreateLayoutText(engine, windowObject, "Remaining", layout.Remaining);
    remaining.SetRaycastTarget(false);
    // The remaining line and the summary start inactive while the single view stays active. This
    // matches the starting values of the popup's m_RemainingShown, m_SummaryShown and
    // m_SingleViewShown, so change them together.
    remaining.GetGameObject().SetActive(false);
    widgets.RemainingGroup = &remaining.GetGameObject();
    widgets.RemainingText = &remaining;
    Eng::GameObject& summary = CreateLayoutRect(engine, windowObject, "Summary", layout.Summary).GetGameObject();
    summary.SetActive(false);
    widgets.SummaryGroup = &summary;

    widgets.ContinueButton =
        &Gameplay::GUI::CreateLayoutButton(engine, windowObject, "ContinueButton", layout.ContinueButton);

    // The summary's small views are made when a reward first needs one.
    auto viewLayout = std::make_shared<RewardViewLayout>(layout.SummaryView);
    const int32_t columns = layout.Columns;
    const Eng::Vector2 spacing = layout.Spacing;
    const Eng::Ref<Eng::GameObject> summaryRef(&summary);
    Eng::Engine* enginePtr = &engine;
    // Everything is captured by value since the popup calls this after the build has returned,
    // when the caller's layout may be gone. The shared pointer lets copies of the function share
    // one view layout. The summary area is held as a Ref and looked up on each call; if it no
    // longer exists, the result is a set of empty widgets.
    widgets.CreateSummaryView = [enginePtr, summaryRef, viewLayout, columns, spacing](int32_t index) {
        Eng::GameObject* area = summaryRef.Get();
        if (!area)
            return GUIRewardPopup::RewardViewWidgets{};
        // Indices fill a row from left to right, then go down, which is negative y. With 3 columns
        // and a spacing of 220 by 220, index 4 gives column 1 and row 1, so the offset is (220,
        // -220). The row uses integer division, which must happen before the cast to float.
        const Eng::Vector2 offset{static_cast<float>(index % columns) * spacing.x,
                                  -static_cast<float>(index / columns) * spacing.y};
        return BuildView(*enginePtr, *area, "Reward " + std::to_string(index), *viewLayout, offset);
    };

    // The component is added last because it takes the finished widgets by move; widgets must not
    // be used after this line.
    auto* popup = root.AddComponent<GUIRewardPopup>(std::move(widgets), layout.Sprites);
    popup->SetGroup(group);
    popup->SetWindowTransform(&windowObject.GetTransform());
    // The group is hidden at once, without a fade, so the popup is not seen before
    // ShowRewardsInStack opens it.
    group->InitializeGroup(false);
    group->HideGroupImmediately();
    return popup;
}

} // namespace Kav::Metagame::GUI
