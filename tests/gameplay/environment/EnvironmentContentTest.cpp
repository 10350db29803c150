/*
 * Checks the environment content from both sides. The shipped files must fit together, each
 * chapter naming a layout that exists and is of the kind its gameplay needs. The loader must turn
 * a broken field into one exact error line, which is tried by damaging the valid test content in
 * one place at a time.
 */
#include "gameplay/environment/EnvironmentRunFixture.h"

#include "engine/Content.h"
#include "gameplay/environment/EnvironmentContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

using Kav::Gameplay::Progression::e_EnvironmentKind;
using Kav::Gameplay::Progression::EnvironmentContent;

TEST(EnvironmentContent, EveryChapterShippedPlaysInALayoutOfItsKind)
{
    const std::filesystem::path contentDir(KAV_CONTENT_DIR);
    const auto environments = Kav::Gameplay::Progression::LoadEnvironmentContent(contentDir);
    ASSERT_TRUE(environments.Ok()) << environments.Error();

    std::ifstream chaptersFile(contentDir / "chapters.json");
    const nlohmann::json chapters = nlohmann::json::parse(chaptersFile);
    for (const auto& chapter : chapters.at("Chapters")) {
        const std::string id = chapter.at("LevelID");
        ASSERT_TRUE(chapter.contains("Environment")) << id;
        const std::string name = chapter.at("Environment").at("Name");
        const auto* layout = environments.Value().Find(name);
        ASSERT_NE(layout, nullptr) << id << " names " << name;
        // A chapter without a GameplayType counts as "Tower" and needs a static layout; any other
        // value needs a moving one.
        const bool moving = chapter.value("GameplayType", std::string("Tower")) != "Tower";
        EXPECT_EQ(layout->Kind, moving ? e_EnvironmentKind::Moving : e_EnvironmentKind::Static) << name;
    }
}

struct BadFieldCase {
    const char* What;
    // Changes the parsed content in place, and in one field only, so that the expected error can
    // have just one cause.
    std::function<void(nlohmann::json&)> Break;
    const char* Error;
};

TEST(EnvironmentContent, ABadFieldIsOneLineNamingFileAndField)
{
    // Index 0 is "Field" and index 1 is "Road". The limit in the SwitchGroundIndex error follows
    // from the content: two waypoints allow 0 to 1. A duplicate name is reported at the later
    // entry. A braced list of numbers such as {1, 2} becomes a JSON array.
    const BadFieldCase cases[] = {
        {"unknown kind", [](nlohmann::json& j) { j["Environments"][0]["Kind"] = "Flying"; },
         "environments.json: Environments[0].Kind: expected Static or Moving"},
        {"standing world", [](nlohmann::json& j) { j["Environments"][1]["MoveDuration"] = 0; },
         "environments.json: Environments[1].MoveDuration: expected a number greater than 0"},
        {"switch beyond the waypoints", [](nlohmann::json& j) { j["Environments"][1]["SwitchGroundIndex"] = 2; },
         "environments.json: Environments[1].SwitchGroundIndex: expected a whole number from 0 to 1"},
        {"flat tree", [](nlohmann::json& j) { j["Environments"][0]["Trees"][1] = {1, 2}; },
         "environments.json: Environments[0].Trees[1]: expected an array of 3 numbers"},
        {"no waypoints", [](nlohmann::json& j) { j["Environments"][1].erase("WayPoints"); },
         "environments.json: Environments[1].WayPoints: expected an array (missing)"},
        {"same name twice", [](nlohmann::json& j) { j["Environments"][1]["Name"] = "Field"; },
         "environments.json: Environments[1].Name: expected a Name used by no other environment"},
        {"upside-down range", [](nlohmann::json& j) { j["RunCameras"]["TowerRange"] = {20, 8}; },
         "environments.json: RunCameras.TowerRange: expected an interval [low, high] with high above low"},
        {"backwards blend", [](nlohmann::json& j) { j["MenuCameras"]["BlendSeconds"] = -1; },
         "environments.json: MenuCameras.BlendSeconds: expected a number of 0 or more"},
    };
    for (const BadFieldCase& bad : cases) {
        // Parsed anew for each case, so the damage of one does not carry over to the next. The
        // whole message is compared, so rewording an error in the loader means changing it here
        // too.
        nlohmann::json json = nlohmann::json::parse(KavTest::TEST_ENVIRONMENTS);
        bad.Break(json);
        const auto result = Eng::LoadContentText<EnvironmentContent>(json.dump(), "environments.json");
        ASSERT_FALSE(result.Ok()) << bad.What;
        EXPECT_EQ(result.Error(), bad.Error) << bad.What;
    }
}

} // namespace
