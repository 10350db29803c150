// A card's keys set straight into the save (a hand-edited or older save), then the real start-up
// on the shipped content up to the first run: the keys the game writes give the skill button; a
// value the collection cannot take is named in the log once, from the menu's start to the run's,
// and never refused silently.

#include "app/WholeGameFixture.h"
#include "cards/CardSettings.h"
#include "engine/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "gameplay/skills/ActiveCard.h"
#include "gameplay/skills/ActiveCardsManager.h"
#include "metagame/state/PersistantData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Kav::Gameplay::Cards::ActiveCardsManager;
using Kav::Metagame::PersistantData;

constexpr std::string_view PLAY_BUTTON = "GUIMenu/MenuViews/PlayView/PlayButtons/PlayButton";
constexpr std::string_view FIRST_SKILL_NAME = "GUIGameplay/Gameplay/ActiveCards/Skill0/Name";
constexpr int TUTORIAL_FINISHED = 3;
// The shipped curve has five upgrades.
constexpr int32_t MAX_LEVEL = 6;

struct SavedCardCase {
    const char* Name;
    std::vector<std::pair<std::string, int32_t>> Numbers;
    std::vector<std::pair<std::string, std::string>> Texts;
    // The run's skill buttons, by name.
    std::vector<std::string> Skills;
    int32_t FirebombLevel;
    // FirebombCES_1 after the start-up: a slot the game could not give is cleared.
    int32_t FirebombSlotAfter;
    // Parts of the warnings the start-up logs about the keys, one each, in order.
    std::vector<std::string> Warnings;
};

std::ostream& operator<<(std::ostream& out, const SavedCardCase& c) { return out << c.Name; }

class CardSaveStartUpTest : public KavTest::WholeGameFixture, public ::testing::WithParamInterface<SavedCardCase> {
protected:
    std::vector<std::string> Warnings()
    {
        std::vector<std::string> lines = Log().Lines(Eng::e_LogLevel::Warning);
        // Only the lines about the save's cards and slots.
        std::erase_if(lines, [](const std::string& line) {
            return line.find("Firebomb") == std::string::npos && line.find("Shockwave") == std::string::npos &&
                   line.find("OwnedCardSlots_1") == std::string::npos;
        });
        return lines;
    }
};

TEST_P(CardSaveStartUpTest, TheFirstRunHasTheSkillsTheSaveCanGiveAndTheRestIsLoggedOnce)
{
    const SavedCardCase& c = GetParam();
    Store().SetInt("Tutorial_1", TUTORIAL_FINISHED);
    for (const auto& [key, value] : c.Numbers)
        Store().SetInt(key, value);
    for (const auto& [key, value] : c.Texts)
        Store().SetString(key, value);

    Engine().LoadScene(MENU_SCENE);
    ASSERT_TRUE(AdvanceUntil([&] { return MenuStands(); }));
    ASSERT_TRUE(PressWhenPressable(PLAY_BUTTON));
    ASSERT_TRUE(AdvanceUntil([&] { return RunStarted(); }));

    ASSERT_NE(ActiveCardsManager::Instance, nullptr);
    std::vector<std::string> skills;
    for (const auto* card : ActiveCardsManager::Instance->Cards())
        skills.push_back(card->Name);
    EXPECT_EQ(skills, c.Skills);
    if (!c.Skills.empty()) {
        EXPECT_EQ(TextAt(FIRST_SKILL_NAME), c.Skills.front());
    }
    const Kav::Metagame::Cards::Card* firebomb = PersistantData::GetCardSettings().FindCard("Firebomb");
    ASSERT_NE(firebomb, nullptr);
    EXPECT_EQ(firebomb->Level, c.FirebombLevel);

    EXPECT_EQ(Store().GetInt("FirebombCES_1", -7), c.FirebombSlotAfter);

    // Once each, though the cards load at the menu's start and again at the run's.
    const std::vector<std::string> warnings = Warnings();
    ASSERT_EQ(warnings.size(), c.Warnings.size()) << ::testing::PrintToString(warnings);
    for (std::size_t i = 0; i < warnings.size(); ++i)
        EXPECT_NE(warnings[i].find(c.Warnings[i]), std::string::npos) << warnings[i];
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CardSaveStartUpTest,
    ::testing::Values(
        SavedCardCase{"LevelAndFirstSlot", {{"FirebombL_1", 1}, {"FirebombCES_1", 0}}, {}, {"Firebomb"}, 1, 0, {}},
        SavedCardCase{"SecondSlotOwned",
                      {{"OwnedCardSlots_1", 2}, {"FirebombL_1", 2}, {"FirebombCES_1", 1}},
                      {},
                      {"Firebomb"},
                      2,
                      1,
                      {}},
        SavedCardCase{"SecondSlotNotOwned",
                      {{"FirebombL_1", 1}, {"FirebombCES_1", 1}},
                      {},
                      {},
                      1,
                      -1,
                      {"Saved card slot FirebombCES_1 = 1 not taken: 1 slot is owned (OwnedCardSlots_1); Firebomb "
                       "is left unequipped"}},
        SavedCardCase{"SlotTakenByAnEarlierCard",
                      {{"FirebombL_1", 1}, {"FirebombCES_1", 0}, {"ShockwaveL_1", 1}, {"ShockwaveCES_1", 0}},
                      {},
                      {"Firebomb"},
                      1,
                      0,
                      {"Saved card slot ShockwaveCES_1 = 0 not taken: the slot holds Firebomb"}},
        SavedCardCase{"SlotWithoutLevel",
                      {{"FirebombCES_1", 0}},
                      {},
                      {},
                      0,
                      0,
                      {"Saved FirebombCES_1 ignored: without FirebombL_1 the card Firebomb is not owned"}},
        SavedCardCase{"LevelAboveTheCurve",
                      {{"FirebombL_1", 99}, {"FirebombCES_1", 0}},
                      {},
                      {"Firebomb"},
                      MAX_LEVEL,
                      0,
                      {"Saved card Firebomb out of bounds (level 0 to 6, copies 0 to 86, slot -1 or more): "
                       "FirebombL_1 = 99 read as 6"}},
        SavedCardCase{"SlotCountAboveTheMost",
                      {{"OwnedCardSlots_1", 40}, {"FirebombL_1", 1}, {"FirebombCES_1", 4}},
                      {},
                      {"Firebomb"},
                      1,
                      4,
                      {"Saved OwnedCardSlots_1 = 40 out of bounds (1 to 5): read as 5"}},
        SavedCardCase{"LevelAsText",
                      {{"FirebombCES_1", 0}},
                      {{"FirebombL_1", "1"}},
                      {},
                      0,
                      -1,
                      {"Saved value FirebombL_1 is not a whole number",
                       "Saved card slot FirebombCES_1 = 0 not taken: the card is locked"}}),
    [](const ::testing::TestParamInfo<SavedCardCase>& info) { return std::string(info.param.Name); });

} // namespace
