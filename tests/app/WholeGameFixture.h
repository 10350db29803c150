#pragma once
// The whole game on the shipped content, both scenes built as the desktop game builds them, for
// tests that play it through the input as a finger would: frames until a condition holds, whether a
// button takes a touch now, texts by path, and where the game stands.

#include "app/host/HostStartUp.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiSystem.h"
#include "gameplay/run/GameplayManager.h"
#include "gameplay/run/RunSceneBuilder.h"
#include "metagame/menu/MenuSceneBuilder.h"
#include "metagame/state/MetagameManager.h"
#include "support/HeadlessEngine.h"
#include "support/UiFinger.h"
#include "ui/core/GUICore.h"
#include "ui/core/GUIGroup.h"
#include "ui/core/GUIScreenTransition.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

namespace KavTest {

class WholeGameFixture : public EngineFixture {
protected:
    static constexpr int MENU_SCENE = 0;
    static constexpr double STEP_SECONDS = 1.0 / 60.0;
    static constexpr double WAIT_LIMIT_SECONDS = 60.0;

    Kav::App::GameContent Content;

    void SetUp() override
    {
        const std::string error = Kav::App::LoadGameContent(KAV_CONTENT_DIR, Content);
        ASSERT_TRUE(error.empty()) << error;
        Kav::Core::GUI::GUICore::ClearGUICore();
        Kav::Core::GUI::GUIGroup::ResetScreenWidth();
        Kav::Core::GUI::GUIScreenTransition::ResetFirstStart();
        Engine().RegisterScene(MENU_SCENE, [this](Eng::Engine& engine) {
            Kav::Metagame::BuildMenuScene(engine, Content.Run, nullptr, &Content.Audio, &Content.MenuScreen,
                                          &Content.Core);
        });
        Engine().RegisterScene(Kav::Gameplay::RUN_SCENE_INDEX, [this](Eng::Engine& engine) {
            Kav::Gameplay::BuildRunScene(engine, Content.Run, &Content.Audio);
        });
    }

    Eng::MemoryPreferenceStore& Store() { return Headless.Store(); }

    // Frames until the condition holds; false after the limit.
    bool AdvanceUntil(const std::function<bool()>& condition)
    {
        for (double waited = 0.0; waited < WAIT_LIMIT_SECONDS; waited += STEP_SECONDS) {
            if (condition())
                return true;
            Engine().Tick(STEP_SECONDS);
        }
        return condition();
    }
    // The button takes a touch at its centre now: shown, interactable (fades have ended) and on top.
    bool Pressable(std::string_view path)
    {
        const Eng::Button* button = Eng::FindComponent<Eng::Button>(Engine(), path);
        if (!button || !button->IsInteractable())
            return false;
        const Eng::Vector2 centre = button->GetGameObject().GetComponent<Eng::RectTransform>()->WorldCenter();
        const Eng::Graphic* hit = Engine().GetModule<Eng::UiSystem>().Raycast(centre);
        for (const Eng::Transform* at = hit ? &hit->GetGameObject().GetTransform() : nullptr; at; at = at->Parent())
            if (at == &button->GetGameObject().GetTransform())
                return true;
        return false;
    }
    bool PressWhenPressable(std::string_view path)
    {
        return AdvanceUntil([&] { return Pressable(path); }) && Tap(Engine(), path);
    }
    std::string TextAt(std::string_view path)
    {
        const Eng::Text* text = Eng::FindComponent<Eng::Text>(Engine(), path);
        return text ? text->GetText() : "<no text at " + std::string(path) + ">";
    }
    bool MenuStands()
    {
        return Engine().ActiveScene() == MENU_SCENE && Kav::Metagame::MetagameManager::Instance &&
               Kav::Metagame::MetagameManager::Instance->IsInitialized();
    }
    bool RunStarted()
    {
        return Engine().ActiveScene() == Kav::Gameplay::RUN_SCENE_INDEX && Kav::Gameplay::GameplayManager::Instance &&
               Kav::Gameplay::GameplayManager::Instance->CurrentLevel() >= 1;
    }
};

} // namespace KavTest
