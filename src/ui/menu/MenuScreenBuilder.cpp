#include "ui/menu/MenuScreenBuilder.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "ui/core/GUIGroup.h"
#include "ui/core/GUIScreenTransition.h"
#include "ui/layout/WidgetLayout.h"
#include "ui/menu/GUIMenuManager.h"
#include "ui/menu/MenuScreenLayout.h"

#include <string>

namespace Kav::Metagame::GUI {

namespace {

using Gameplay::GUI::CreateLayoutImage;
using Gameplay::GUI::CreateLayoutText;

class Builder {
public:
    Builder(Eng::Engine& engine, const MenuScreenLayout& layout) : m_Engine(engine), m_Layout(layout) {}

    GUIMenuManager* Build()
    {
        Eng::Canvas& canvas = Eng::CreateCanvasObject(m_Engine, MENU_SCREEN_OBJECT_NAME);
        Eng::GameObject& root = canvas.GetGameObject();
        GUIMenuManager::Widgets widgets;
        BuildStatusBar(root, widgets);
        BuildPlayView(root, widgets);
        BuildLoadingBar(root, widgets);

        Eng::Image& cover = Image(root, "ScreenTransition", m_Layout.ScreenTransition);
        cover.SetRaycastTarget(false);
        cover.GetGameObject().AddComponent<Eng::CanvasGroup>()->SetBlocksRaycasts(false);
        widgets.ScreenTransition = cover.GetGameObject().AddComponent<Core::GUI::GUIScreenTransition>();

        return root.AddComponent<GUIMenuManager>(std::move(widgets));
    }

private:
    Eng::GameObject& Group(Eng::GameObject& parent, std::string name)
    {
        Eng::RectTransform& rect = Eng::CreateUiObject(m_Engine, std::move(name), parent);
        rect.StretchToParent();
        Eng::GameObject& object = rect.GetGameObject();
        // The group finds its canvas group when it is added.
        object.AddComponent<Eng::CanvasGroup>();
        object.AddComponent<Core::GUI::GUIGroup>();
        return object;
    }

    Eng::Image& Image(Eng::GameObject& parent, std::string name, const Gameplay::GUI::ImageLayout& layout)
    {
        return CreateLayoutImage(m_Engine, parent, std::move(name), layout);
    }

    Eng::Text& Text(Eng::GameObject& parent, std::string name, const Gameplay::GUI::TextLayout& layout,
                    std::string text = {})
    {
        Eng::Text& label = CreateLayoutText(m_Engine, parent, std::move(name), layout, std::move(text));
        label.SetRaycastTarget(false);
        return label;
    }

    // The counter's icon object; its figure is the child "Text".
    Eng::GameObject& Counter(Eng::GameObject& bar, std::string name, const StatusCounterLayout& layout,
                             Eng::Ref<Eng::Text>& text)
    {
        Eng::Image& icon = Image(bar, std::move(name), layout.Icon);
        icon.SetRaycastTarget(false);
        text = &Text(icon.GetGameObject(), "Text", layout.Text);
        return icon.GetGameObject();
    }

    void BuildStatusBar(Eng::GameObject& root, GUIMenuManager::Widgets& widgets)
    {
        Eng::GameObject& group = Group(root, "StatusBar");
        widgets.StatusBarGroup = group.GetComponent<Core::GUI::GUIGroup>();
        Eng::Image& bar = Image(group, "Background", m_Layout.StatusBar);
        Eng::GameObject& counters = bar.GetGameObject();
        Counter(counters, "Gold", m_Layout.Gold, widgets.StatusGoldText);
        Counter(counters, "Gems", m_Layout.Gems, widgets.StatusGemText);
        widgets.StatusSuperSpeed = &Counter(counters, "SuperSpeed", m_Layout.SuperSpeed, widgets.StatusSuperSpeedText);
    }

    void BuildPlayView(Eng::GameObject& root, GUIMenuManager::Widgets& widgets)
    {
        Eng::GameObject& group = Group(root, "PlayView");
        widgets.PlayViewGroup = group.GetComponent<Core::GUI::GUIGroup>();
        const Gameplay::GUI::ButtonLayout& layout = m_Layout.PlayButton;
        Eng::Image& image = Image(group, "PlayButton", layout.Image);
        widgets.PlayButton = image.GetGameObject().AddComponent<Eng::Button>();
        if (!layout.Text.empty())
            Text(image.GetGameObject(), "Label", layout.Label, layout.Text);
    }

    void BuildLoadingBar(Eng::GameObject& root, GUIMenuManager::Widgets& widgets)
    {
        Eng::GameObject& group = Group(root, "LoadingBar");
        widgets.LoadingBarGroup = group.GetComponent<Core::GUI::GUIGroup>();
        // The backdrop takes every touch while the menu loads.
        Image(group, "Background", m_Layout.LoadingScreen);
        Eng::Image& background = Image(group, "Bar", m_Layout.LoadingBar.Background);
        background.SetRaycastTarget(false);
        Eng::Image& fill = Image(background.GetGameObject(), "Fill", m_Layout.LoadingBar.Fill);
        fill.SetRaycastTarget(false);
        auto* slider = background.GetGameObject().AddComponent<Eng::Slider>();
        slider->SetFillRect(fill.GetGameObject().GetComponent<Eng::RectTransform>());
        slider->SetNormalizedValue(0.0f);
        widgets.LoadingBarSlider = slider;
        Text(group, "Text", m_Layout.LoadingText, m_Layout.LoadingMessage);
    }

    Eng::Engine& m_Engine;
    const MenuScreenLayout& m_Layout;
};

} // namespace

GUIMenuManager* BuildMenuScreen(Eng::Engine& engine, const MenuScreenLayout& layout)
{
    return Builder(engine, layout).Build();
}

} // namespace Kav::Metagame::GUI
