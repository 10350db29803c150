#pragma once
// Builds widget trees for the GUI building blocks' tests on a headless engine: a canvas matching the
// 1080 x 1920 screen (canvas units are pixels), panels and buttons at given rectangles. Every test
// starts with the class-wide state of a fresh process and leaves it so.

#include "engine/audio/AudioSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiSystem.h"
#include "support/HeadlessEngine.h"
#include "support/UiFinger.h"
#include "ui/core/GUICore.h"
#include "ui/core/GUIGroup.h"
#include "ui/core/GUIHorizontalScrollRect.h"
#include "ui/core/GUIPopupWindow.h"
#include "ui/core/GUIScreenTransition.h"

#include <ostream>
#include <string>

namespace GuiTest {

inline void ResetClassState()
{
    using namespace Kav::Core::GUI;
    GUICore::PlayButtonSound = false;
    GUICore::ClearGUICore();
    GUIGroup::ResetScreenWidth();
    GUIScreenTransition::ResetFirstStart();
    GUIHorizontalScrollRect::ResetDragging();
    Kav::Metagame::GUI::GUIPopupWindow::ResetOpenedPopups();
    Kav::Metagame::GUI::GUIPopupWindow::SetTransferPopupHook({});
}

class GuiFixture : public KavTest::EngineFixture {
protected:
    GuiFixture() : m_Canvas(&Eng::CreateCanvasObject(Engine(), "Canvas")) { ResetClassState(); }
    ~GuiFixture() override { ResetClassState(); }

    Eng::GameObject& CanvasObject() { return m_Canvas->GetGameObject(); }

    // A rectangle by its bottom-left corner and size, in the parent's units.
    Eng::RectTransform& MakeRect(Eng::GameObject& parent, const std::string& name, float x, float y, float width,
                                 float height)
    {
        Eng::RectTransform& rect = Eng::CreateUiObject(Engine(), name, parent);
        rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect.SetPivot({0.0f, 0.0f});
        rect.SetAnchoredPosition({x, y});
        rect.SetSizeDelta({width, height});
        return rect;
    }

    // An image with a button that counts its presses in `presses`.
    Eng::Button& MakeButton(Eng::GameObject& parent, const std::string& name, float x, float y, float width,
                            float height, int& presses)
    {
        Eng::GameObject& object = MakeRect(parent, name, x, y, width, height).GetGameObject();
        object.AddComponent<Eng::Image>();
        auto* button = object.AddComponent<Eng::Button>();
        button->OnClick().Add([&presses] { ++presses; });
        return *button;
    }

    // A full-screen panel with a canvas group and a GUIGroup (added in that order).
    Kav::Core::GUI::GUIGroup& MakeGroup(Eng::GameObject& parent, const std::string& name)
    {
        Eng::RectTransform& rect = Eng::CreateUiObject(Engine(), name, parent);
        rect.StretchToParent();
        rect.GetGameObject().AddComponent<Eng::CanvasGroup>();
        return *rect.GetGameObject().AddComponent<Kav::Core::GUI::GUIGroup>();
    }

    Eng::TweenSystem& Tweens() { return Eng::TweenSystem::Of(Engine()); }
    Eng::UiSystem& Ui() { return Engine().GetModule<Eng::UiSystem>(); }
    Eng::AudioSystem& Audio() { return Engine().GetModule<Eng::AudioSystem>(); }

private:
    Eng::Canvas* m_Canvas;
};

} // namespace GuiTest
