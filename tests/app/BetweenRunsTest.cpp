// The loop between runs on the shipped content, with both scenes built as the desktop game builds
// them and every step pressed through the input as a finger would: a run ends, its results show the
// banked gold, Continue returns to the menu, a permanent upgrade is bought in the upgrades tab, and
// the next run starts with it.

#include "app/host/HostStartUp.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiObjects.h"
#include "gameplay/run/GameplayManager.h"
#include "gameplay/run/RunSceneBuilder.h"
#include "gameplay/towers/AdvancedStatTower.h"
#include "gameplay/towers/Tower.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/menu/MenuSceneBuilder.h"
#include "metagame/state/MetagameManager.h"
#include "metagame/state/PersistantData.h"
#include "support/HeadlessEngine.h"
#include "support/UiFinger.h"
#include "ui/core/GUICore.h"
#include "ui/core/GUIGroup.h"
#include "ui/core/GUIScreenTransition.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace {

using Kav::Gameplay::GameplayManager;
using Kav::Metagame::MetagameManager;
using Kav::Metagame::PersistantData;
using Kav::Metagame::Towers::e_TowerStats;

constexpr int MENU_SCENE = 0;
constexpr std::string_view PLAY_BUTTON = "GUIMenu/MenuViews/PlayView/PlayButtons/PlayButton";
constexpr std::string_view PLAY_TAB = "GUIMenu/MenuButtons/BottomBar/PlayTab";
constexpr std::string_view UPGRADES_TAB = "GUIMenu/MenuButtons/BottomBar/UpgradesTab";
constexpr std::string_view DAMAGE_BUTTON =
    "GUIMenu/MenuViews/UpgradesView/UpgradesPanel/Pages/Offensive/List/Row0/Damage/Button";
constexpr std::string_view GOLD_STATUS = "GUIMenu/StatusBar/Background/Gold/Text";
constexpr std::string_view RESULTS_GOLD = "GUIGameplay/GameOverPopup/Window/GoldItem/Text";
constexpr std::string_view RESULTS_CONTINUE = "GUIGameplay/GameOverPopup/Window/ClaimButtons/Continue";
constexpr std::string_view GOLD_KEY = "Gold_1";
constexpr std::string_view DAMAGE_LEVEL_KEY = "Damage_1";
constexpr int TUTORIAL_FINISHED = 3;
constexpr double STEP_SECONDS = 1.0 / 60.0;
constexpr double WAIT_LIMIT_SECONDS = 60.0;

class BetweenRunsTest : public KavTest::EngineFixture {
protected:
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
        return AdvanceUntil([&] { return Pressable(path); }) && KavTest::Tap(Engine(), path);
    }
    std::string TextAt(std::string_view path)
    {
        const Eng::Text* text = Eng::FindComponent<Eng::Text>(Engine(), path);
        return text ? text->GetText() : "<no text at " + std::string(path) + ">";
    }
    bool MenuStands()
    {
        return Engine().ActiveScene() == MENU_SCENE && MetagameManager::Instance &&
               MetagameManager::Instance->IsInitialized();
    }
    bool RunStarted()
    {
        return Engine().ActiveScene() == Kav::Gameplay::RUN_SCENE_INDEX && GameplayManager::Instance &&
               GameplayManager::Instance->CurrentLevel() >= 1;
    }
    static float TowerDamage() { return PersistantData::GetTowerStats().GetUpgradableStat(e_TowerStats::Damage)->Value(); }
};

TEST_F(BetweenRunsTest, ARunsGoldIsBankedShownAndSpentOnAnUpgradeTheNextRunStartsWith)
{
    Store().SetInt("Tutorial_1", TUTORIAL_FINISHED);
    Engine().LoadScene(MENU_SCENE);
    ASSERT_TRUE(AdvanceUntil([&] { return MenuStands(); }));

    ASSERT_TRUE(PressWhenPressable(PLAY_BUTTON));
    ASSERT_TRUE(AdvanceUntil([&] { return RunStarted(); }));
    const float firstRunDamage = TowerDamage();
    // A few levels for some gold, then the tower falls.
    ASSERT_TRUE(AdvanceUntil([] { return GameplayManager::Instance->CurrentLevel() >= 3; }));
    Kav::Gameplay::Towers::Tower::Instance->TakeDamage(1e9f, false, nullptr);

    ASSERT_TRUE(PressWhenPressable(RESULTS_CONTINUE)) << "the results can be left";
    const int banked = Store().GetInt(std::string(GOLD_KEY));
    ASSERT_GT(banked, 0) << "the run collected gold";
    EXPECT_EQ(TextAt(RESULTS_GOLD), std::to_string(banked));

    ASSERT_TRUE(AdvanceUntil([&] { return MenuStands(); })) << "Continue returns to the menu";
    EXPECT_TRUE(AdvanceUntil([&] { return TextAt(GOLD_STATUS) == std::to_string(banked); }));

    ASSERT_TRUE(PressWhenPressable(UPGRADES_TAB));
    const int damageLevel = Store().GetInt(std::string(DAMAGE_LEVEL_KEY));
    ASSERT_TRUE(PressWhenPressable(DAMAGE_BUTTON));
    EXPECT_EQ(Store().GetInt(std::string(DAMAGE_LEVEL_KEY)), damageLevel + 1) << "the level is saved";
    EXPECT_LT(Store().GetInt(std::string(GOLD_KEY)), banked) << "it was paid in gold";

    ASSERT_TRUE(PressWhenPressable(PLAY_TAB));
    ASSERT_TRUE(PressWhenPressable(PLAY_BUTTON));
    ASSERT_TRUE(AdvanceUntil([&] { return RunStarted(); }));
    EXPECT_GT(TowerDamage(), firstRunDamage) << "the next run starts with the upgrade";
}

} // namespace
