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
#include "gameplay/audio/AudioClips.h"
#include "gameplay/audio/AudioManager.h"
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
    // The engine's name of the button click in the fixture's clip set.
    static constexpr const char* BUTTON_CLIP = "ui_button";

    GuiFixture() : m_Canvas(&Eng::CreateCanvasObject(Engine(), "Canvas"))
    {
        ResetClassState();
        m_Clips.Clips["GUIButton"] = Kav::Audio::AudioClip{BUTTON_CLIP, 0.2f, 0.5f};
    }
    ~GuiFixture() override { ResetClassState(); }

    // The scene's audio manager with a clip set of the button click alone; the saved sound setting
    // (the store's "Sounds_1") decides whether its channels are muted.
    void CreateAudioManager()
    {
        Engine().CreateGameObject("AudioManager")->AddComponent<Kav::Audio::AudioManager>(&m_Clips, false);
    }
    // Button clicks heard so far.
    int ButtonSounds()
    {
        int count = 0;
        for (const Eng::AudioPlayRecord& record : Audio().PlayLog())
            count += record.Clip == BUTTON_CLIP ? 1 : 0;
        return count;
    }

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
    Kav::Audio::AudioClips m_Clips;
    Eng::Canvas* m_Canvas;
};

} // namespace GuiTest
