// Equipped active cards on the shipped content, as the desktop game builds both scenes: cards saved
// at one launch are re-equipped by the menu, the run's start gives each a skill button, and a finger
// on a button uses the skill.

#include "app/WholeGameFixture.h"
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
#include "gameplay/skills/ActiveCard.h"
#include "gameplay/skills/ActiveCardsManager.h"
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
using Kav::Gameplay::Cards::ActiveCardsManager;
using Kav::Metagame::MetagameManager;
using Kav::Metagame::PersistantData;

constexpr std::string_view PLAY_BUTTON = "GUIMenu/MenuViews/PlayView/PlayButtons/PlayButton";
constexpr std::string_view FIRST_SKILL = "GUIGameplay/Gameplay/ActiveCards/Skill0";
constexpr std::string_view SECOND_SKILL = "GUIGameplay/Gameplay/ActiveCards/Skill1";
constexpr int TUTORIAL_FINISHED = 3;

using SkillsInRunTest = KavTest::WholeGameFixture;

TEST_F(SkillsInRunTest, SavedActiveCardsBecomeSkillButtonsThatAFingerUses)
{
    Store().SetInt("Tutorial_1", TUTORIAL_FINISHED);
    // Two active cards of the shipped collection, unlocked and equipped at an earlier launch.
    Store().SetInt("OwnedCardSlots_1", 2);
    Store().SetInt("FirebombL_1", 1);
    Store().SetInt("FirebombCES_1", 0);
    Store().SetInt("FirebombOC_1", 1);
    Store().SetInt("ShockwaveL_1", 1);
    Store().SetInt("ShockwaveCES_1", 1);
    Store().SetInt("ShockwaveOC_1", 1);
    Engine().LoadScene(MENU_SCENE);
    ASSERT_TRUE(AdvanceUntil([&] { return MenuStands(); }));
    ASSERT_TRUE(PressWhenPressable(PLAY_BUTTON));
    ASSERT_TRUE(AdvanceUntil([&] { return RunStarted(); }));

    ASSERT_NE(ActiveCardsManager::Instance, nullptr);
    ASSERT_EQ(ActiveCardsManager::Instance->ActiveCards().size(), 2u) << "one button per equipped active card";
    EXPECT_EQ(TextAt(std::string(FIRST_SKILL) + "/Name"), "Firebomb");
    EXPECT_EQ(TextAt(std::string(SECOND_SKILL) + "/Name"), "Shockwave");

    // Once enemies are in range and the mana pays for the bombs, a finger throws them.
    Kav::Metagame::Cards::ActiveCard& bombs = *ActiveCardsManager::Instance->Cards().front();
    auto* tower = Kav::Gameplay::Towers::Tower::Instance;
    ASSERT_TRUE(AdvanceUntil([&] {
        return !tower->PossibleTargets().empty() && tower->CurrentMana() >= bombs.ManaCost.Value();
    }));
    const float mana = tower->CurrentMana();
    ASSERT_TRUE(KavTest::Tap(Engine(), FIRST_SKILL));
    EXPECT_EQ(ActiveCardsManager::Instance->Uses().at("Firebomb"), 1);
    EXPECT_TRUE(bombs.IsOnCooldown());
    EXPECT_LT(tower->CurrentMana(), mana - bombs.ManaCost.Value() + 1.0f) << "paid with mana";
}

} // namespace
