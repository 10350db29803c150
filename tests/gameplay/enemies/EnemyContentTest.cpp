// Enemy content: the shipped files load, every kind in the chapters' tables resolves to its
// settings, and a bad field stops the load with one line naming the file and the field.

#include "engine/Content.h"
#include "gameplay/enemies/EnemyContent.h"
#include "gameplay/enemies/EnemyFieldFixture.h"
#include "gameplay/enemies/EnemySettingsRanged.h"
#include "gameplay/run/RunContent.h"

#include <nlohmann/json.hpp>

namespace {

using Kav::Gameplay::Enemies::EnemyContent;
using Kav::Metagame::Enemies::e_AttackType;

TEST(EnemyContentTest, TheShippedRunContentLoadsAndItsTablesRollEnemyKinds)
{
    Kav::Gameplay::RunContent content;
    const std::string error = Kav::Gameplay::LoadRunContent(KAV_CONTENT_DIR, content);
    // An empty string means success. The assertion ends the test here because everything below
    // reads the loaded content.
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_GE(content.Progression.AllChapters.size(), 5u);
    for (const auto* name : {"Skeleton", "HellDog", "Spider"})
        EXPECT_NE(content.Enemies.Find(name), nullptr) << name;

    // Each flag turns true once a single kind matches, so the content needs at least one ranged
    // and one flying enemy, not necessarily the same one.
    bool ranged = false, air = false;
    for (const auto& kind : content.Enemies.Kinds) {
        ranged = ranged || kind->AttackType() == e_AttackType::Ranged;
        air = air || kind->MovementType == Kav::Metagame::Enemies::e_MovementType::Air;
    }
    EXPECT_TRUE(ranged);
    EXPECT_TRUE(air);
    for (const auto& chapter : content.Progression.AllChapters)
        for (const auto& entry : chapter.BossRollTable().GetItems()) {
            // The table hands out its items through a more general type. The cast gives null for
            // an entry that isn't enemy settings, and the assertion stops the test before boss is
            // used.
            const auto* boss = dynamic_cast<const Kav::Metagame::Enemies::EnemySettings*>(entry.GetItem());
            ASSERT_NE(boss, nullptr) << chapter.LevelID;
            EXPECT_EQ(boss->EnemyType, Kav::Metagame::Enemies::e_EnemyType::Boss) << chapter.LevelID;
        }
}

// One broken field: the path of the value to replace, the bad value, and the complete message
// expected, not just a part of it.
struct BadEnemyCase {
    const char* Name;
    const char* JsonPointer; // where the bad value goes
    nlohmann::json Value;
    const char* Error;
};

class BadEnemyContentTest : public testing::TestWithParam<BadEnemyCase> {};

TEST_P(BadEnemyContentTest, StopsWithOneLineNamingFileAndField)
{
    // Starts from content that loads, so the one value replaced below is the only possible cause
    // of the error.
    nlohmann::json json = nlohmann::json::parse(KavTest::FieldEnemies());
    // Indexing with a pointer creates an object key that isn't there. A mistyped path would add an
    // unknown field and leave the intended one intact, so the expected message would not appear.
    json[nlohmann::json::json_pointer(GetParam().JsonPointer)] = GetParam().Value;
    // The text comes from memory; the name is there for the message, and each expected error
    // begins with it.
    const auto loaded = Eng::LoadContentText<EnemyContent>(json.dump(), "content/enemies.json");
    ASSERT_FALSE(loaded.Ok());
    EXPECT_EQ(loaded.Error(), GetParam().Error);
    EXPECT_EQ(loaded.Error().find('\n'), std::string::npos);
}

// The paths count on the order in FieldEnemies: 0 is Walker, 1 is Archer, 2 is King. They also
// count on the order in EnemyController, where parameter 1 is Moving and clip 1 carries the attack
// event. Reordering either list makes a case break a different field. A duplicate name is reported
// at the later of the two enemies.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadEnemyContentTest,
    testing::Values(
        BadEnemyCase{"AttackType", "/Enemies/0/AttackType", "Magic",
                     "content/enemies.json: Enemies[0].AttackType: expected Melee or Ranged"},
        BadEnemyCase{"Speed", "/Enemies/1/RunCycleSpeed", 0,
                     "content/enemies.json: Enemies[1].RunCycleSpeed: expected a number greater than 0"},
        BadEnemyCase{"DuplicateName", "/Enemies/1/Name", "Walker",
                     "content/enemies.json: Enemies[1].Name: expected a Name used by no other enemy"},
        BadEnemyCase{"MissingParameter", "/Enemies/2/Animator/Parameters/1/Name", "Walking",
                     "content/enemies.json: Enemies[2].Animator.Parameters: expected a parameter Moving of type Bool"},
        BadEnemyCase{"NoAttackEvent", "/Enemies/0/Animator/Clips/1/Events/0/Name", "Swing",
                     "content/enemies.json: Enemies[0].Animator.Clips: expected a clip with the event "
                     "OnAttackAnimationEvent"},
        BadEnemyCase{"Curve", "/GeneralEnemySettings/ResetFrozenStateAfterSeconds", -1,
                     "content/enemies.json: GeneralEnemySettings.ResetFrozenStateAfterSeconds: expected a number of "
                     "0 or more"}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
