// The art as content: every picture the shipped art.json names exists and is read by SDL_image at
// the sizes the atlas asks for, every enemy kind and every scenery of the game content has its
// pictures, and a broken picture or entry stops the loading (and kav's start-up) with one line
// naming the file.

#include "app/desktop/ArtCatalog.h"
#include "app/desktop/SvgPicture.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

namespace DesktopTest {
namespace {

using namespace Kav::App::Desktop;
namespace fs = std::filesystem;

// The shipped content itself. Tests that damage something work on a copy in a temporary folder.
const fs::path CONTENT = KAV_CONTENT_DIR;

// A file that cannot be opened reads as empty input, on which parse throws, so a missing file
// fails the test instead of passing as empty content.
nlohmann::json ReadJson(const fs::path& file)
{
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// The catalog is loaded once for the whole suite and then only read. A load error is kept in
// s_Error, so the tests assert that it is empty before they look at the catalog.
class ShippedArtTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_Error = LoadArtCatalog(CONTENT / "art", s_Catalog); }
    static inline ArtCatalog s_Catalog;
    static inline std::string s_Error;
};

TEST_F(ShippedArtTest, EveryNamedPictureExistsAndIsReadAtTheAtlasSizes)
{
    ASSERT_EQ(s_Error, "");
    ASSERT_FALSE(s_Catalog.Pictures.empty());
    for (const Picture& picture : s_Catalog.Pictures) {
        SCOPED_TRACE(picture.File);
        EXPECT_TRUE(fs::exists(picture.Path));
        EXPECT_GT(picture.Aspect, 0.0f);
        // The smallest and the largest window's sizes.
        for (const float scale : {0.2f, 1.0f}) {
            std::string error;
            const std::string text = ReadSvgText(picture.Path, error);
            // Small pictures are held at 4 pixels or more: a reference size of 10 at scale 0.2
            // would give 2 and is drawn at 4.
            const int pixels = std::max(4, static_cast<int>(picture.ReferencePixels * scale));
            // The caller owns the returned surface and has to free it.
            SDL_Surface* surface = RasterizeSvg(text, picture.File, pixels, pixels, error);
            ASSERT_NE(surface, nullptr) << error;
            EXPECT_EQ(surface->w, pixels);
            SDL_FreeSurface(surface);
        }
    }
    // Field runs parallel to FIELD_ART_KEYS, so the index gives both the picture and the name to
    // report.
    for (std::size_t i = 0; i < std::size(FIELD_ART_KEYS); ++i)
        EXPECT_NE(s_Catalog.Field[i], NO_PICTURE) << FIELD_ART_KEYS[i];
}

TEST_F(ShippedArtTest, EveryEnemyKindAndEverySceneryOfTheGameHasItsPictures)
{
    ASSERT_EQ(s_Error, "");
    // Kept in locals: a range over a member of a temporary would outlive the temporary.
    const nlohmann::json enemies = ReadJson(CONTENT / "enemies.json");
    for (const auto& kind : enemies.at("Enemies")) {
        const std::string name = kind.at("Name");
        const EnemyArt* art = s_Catalog.Enemy(name);
        ASSERT_NE(art, nullptr) << name;
        // Air and ground kinds are told apart on the field.
        EXPECT_EQ(art->Flying, kind.at("MovementType") == "Air") << name;
    }
    const nlohmann::json environments = ReadJson(CONTENT / "environments.json");
    for (const auto& environment : environments.at("Environments")) {
        const std::string name = environment.at("Name");
        const SceneryArt* scenery = s_Catalog.Scenery(name);
        ASSERT_NE(scenery, nullptr) << name;
        EXPECT_FALSE(scenery->Marks.empty()) << name;
        // Trees are asked for only where the environment lists them; the marks above are needed in
        // any case.
        if (environment.contains("Trees")) {
            EXPECT_FALSE(scenery->Trees.empty()) << name;
        }
        // This holds in both directions: a moving environment needs a tile picture, and one of
        // another kind must not have one.
        EXPECT_EQ(scenery->Tile != NO_PICTURE, environment.at("Kind") == "Moving") << name;
    }
    // The chapters' icons on the level strip and in the book.
    const nlohmann::json chapters = ReadJson(CONTENT / "chapters.json");
    for (const auto& chapter : chapters.at("Chapters"))
        EXPECT_NE(s_Catalog.SpritePicture(chapter.at("LevelIcon").get<std::string>()), NO_PICTURE) << chapter.at("LevelIcon");
}

// Sprite names of a layout: the values of keys naming a sprite ("Sprite", "DefaultButtonSprite")
// and of maps of sprites ("Sprites", "ChestSprites").
void CollectSprites(const nlohmann::json& node, bool inSpriteMap, std::set<std::string>& into)
{
    // Walks the layout recursively, with inSpriteMap saying that the parent key ended in
    // "Sprites". In {"ChestSprites": {"Big": "X"}} the key "Big" says nothing about sprites, but
    // the flag makes X count.
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            // Strings under other keys fall to the recursive call, which ignores them because they
            // are neither object nor array. The flag is worked out anew for each key, so it
            // reaches just one object deep.
            if (value.is_string() && (inSpriteMap || key.find("Sprite") != std::string::npos))
                into.insert(value.get<std::string>());
            else
                CollectSprites(value, key.ends_with("Sprites"), into);
        }
    } else if (node.is_array()) {
        // An array passes the flag on unchanged, so objects listed under a sprite map are still
        // read as maps.
        for (const auto& value : node)
            CollectSprites(value, inSpriteMap, into);
    }
}

TEST_F(ShippedArtTest, EverySpriteOfTheScreensAndOfTheContentsIconsHasAPicture)
{
    ASSERT_EQ(s_Error, "");
    std::set<std::string> sprites;
    for (const auto& file : fs::directory_iterator(CONTENT / "layouts"))
        if (file.path().extension() == ".json")
            CollectSprites(ReadJson(file.path()), false, sprites);
    // Cards', perks', quests' and the store's icons are named by their content.
    std::function<void(const nlohmann::json&)> icons = [&](const nlohmann::json& node) {
        // The walker is a std::function captured by reference because a plain lambda has no name
        // by which to call itself.
        if (node.is_object()) {
            for (const auto& [key, value] : node.items())
                if (key == "Icon" && value.is_string())
                    sprites.insert(value.get<std::string>());
                else
                    icons(value);
        } else if (node.is_array()) {
            for (const auto& value : node)
                icons(value);
        }
    };
    // This iterator does not go into subfolders, so layouts and art are not searched for icons
    // here.
    for (const auto& file : fs::directory_iterator(CONTENT))
        if (file.path().extension() == ".json")
            icons(ReadJson(file.path()));
    sprites.erase("");
    // Guards the loop below, which would pass without checking anything if the keys were renamed
    // and the search came back nearly empty.
    ASSERT_GT(sprites.size(), 50u);
    for (const std::string& sprite : sprites)
        EXPECT_NE(s_Catalog.SpritePicture(sprite), NO_PICTURE) << sprite;
}

TEST_F(ShippedArtTest, PanelsAndButtonsAreSlicedAndIconsAreNot)
{
    ASSERT_EQ(s_Error, "");
    // A sprite without a picture counts as not sliced, so a panel that lost its entry fails the
    // first loop rather than indexing with NO_PICTURE.
    const auto sliced = [&](std::string_view sprite) {
        const PictureId id = s_Catalog.SpritePicture(sprite);
        return id != NO_PICTURE && s_Catalog.Pictures[static_cast<std::size_t>(id)].Sliced;
    };
    for (const char* panel : {"PopupWindow", "GreenButton", "QuestRow", "CardBarFill", "White"})
        EXPECT_TRUE(sliced(panel)) << panel;
    for (const char* icon : {"GoldIcon", "CardBomb", "QuestKillIcon", "CloseButton"})
        EXPECT_FALSE(sliced(icon)) << icon;
}

// One fault made in a copy of the art folder, and the line it must give.
struct BrokenArtCase {
    // Becomes part of the GoogleTest test name, so it must be unique and made of letters and
    // digits only.
    const char* Name;
    std::function<void(const fs::path& art)> Break;
    // Only the beginning of the expected line; whatever detail follows it is left open.
    const char* Expected;
};

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// the loader reads it.
void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::trunc) << text; }

// Changes one entry and writes the rest back as it was, so the edit is the only fault the loader
// can meet.
void EditCatalog(const fs::path& art, const std::function<void(nlohmann::json&)>& edit)
{
    nlohmann::json root = ReadJson(art / "art.json");
    edit(root);
    Write(art / "art.json", root.dump(2));
}

class BrokenArtTest : public ::testing::TestWithParam<BrokenArtCase> {};

TEST_P(BrokenArtTest, StopsTheLoadWithOneLineNamingTheFile)
{
    KavTest::TempDir dir;
    // Each case gets a fresh copy, so a fault neither reaches the shipped art nor adds to that of
    // another case.
    fs::copy(CONTENT / "art", dir / "art", fs::copy_options::recursive);
    GetParam().Break(dir / "art");
    ArtCatalog catalog;
    const std::string error = LoadArtCatalog(dir / "art", catalog);
    // rfind with position 0 matches only at the very start, which makes this a prefix test.
    EXPECT_EQ(error.rfind(GetParam().Expected, 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// The cases damage either a picture, where the line names the .svg file, or the catalog, where it
// names art.json and the path of the entry, such as Sprites.PopupWindow.Slice.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenArtTest,
    ::testing::Values(
        BrokenArtCase{"MissingPicture", [](const fs::path& art) { fs::remove(art / "coin.svg"); },
                      "art/coin.svg: cannot read the picture: no such file"},
        BrokenArtCase{"NotAPicture", [](const fs::path& art) { Write(art / "coin.svg", "GIF89a not an svg"); },
                      "art/coin.svg: cannot read the picture"},
        BrokenArtCase{"TruncatedPicture",
                      [](const fs::path& art) { Write(art / "tower_keep.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewB"); },
                      "art/tower_keep.svg: cannot read the picture"},
        BrokenArtCase{"PictureThatDrawsNothing",
                      [](const fs::path& art) {
                          // This is well-formed SVG with a size but no shapes, so it is refused
                          // for its empty result and not for its syntax.
                          Write(art / "gem.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"></svg>");
                      },
                      "art/gem.svg: cannot read the picture: it draws nothing"},
        BrokenArtCase{"UnknownFile",
                      [](const fs::path& art) { EditCatalog(art, [](nlohmann::json& r) { r["Sprites"]["GoldIcon"] = "gold.svg"; }); },
                      "art/gold.svg: cannot read the picture: no such file"},
        BrokenArtCase{"NotAnSvgName",
                      [](const fs::path& art) { EditCatalog(art, [](nlohmann::json& r) { r["Sprites"]["GoldIcon"] = "../coin.png"; }); },
                      "art/art.json: Sprites.GoldIcon: expected the name of an .svg file"},
        BrokenArtCase{"MissingFieldThing",
                      [](const fs::path& art) { EditCatalog(art, [](nlohmann::json& r) { r["Field"].erase("Bow"); }); },
                      "art/art.json: Field.Bow: expected a file name or an object (missing)"},
        BrokenArtCase{"BadGround",
                      [](const fs::path& art) {
                          // The braces make a JSON array of two numbers, one short of the three a
                          // ground needs.
                          EditCatalog(art, [](nlohmann::json& r) { r["Sceneries"]["Meadow"]["Ground"] = {1, 2}; });
                      },
                      "art/art.json: Sceneries.Meadow.Ground: expected an array of three"},
        BrokenArtCase{"SliceOverHalf",
                      [](const fs::path& art) {
                          // Here the braces make an object, because each inner pair starts with a
                          // string. The slice of 0.5 is the first value outside the permitted
                          // range.
                          EditCatalog(art, [](nlohmann::json& r) {
                              r["Sprites"]["PopupWindow"] = {{"File", "panel_dark.svg"}, {"Slice", 0.5}};
                          });
                      },
                      "art/art.json: Sprites.PopupWindow.Slice: expected a number from 0 to less than 0.5"},
        BrokenArtCase{"NotJson", [](const fs::path& art) { Write(art / "art.json", "{ \"Sprites\": "); },
                      "art/art.json: not valid JSON"}),
    [](const ::testing::TestParamInfo<BrokenArtCase>& info) { return info.param.Name; });

TEST(ArtStartUpTest, ABrokenPictureStopsKavWithItsLine)
{
    KavTest::TempDir dir;
    // The program reads its whole content folder, so all of it is copied and only one picture is
    // then damaged.
    fs::copy(CONTENT, dir / "content", fs::copy_options::recursive);
    Write(dir / "content" / "art" / "enemy_spider.svg", "<svg>broken");
    // The dummy drivers let SDL start without a display or sound device. One frame ends the run
    // soon even if the broken picture is wrongly accepted, and 2>&1 brings the error stream into
    // Output.
    const KavTest::ProgramRun run = KavTest::RunProgram(
        std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy KAV_REGION=JP '") + KAV_DESKTOP_PATH + "' --data-dir '" +
        (dir / "save").string() + "' --content '" + (dir / "content").string() + "' --frames 1 2>&1");
    EXPECT_EQ(run.ExitCode, 1) << run.Output;
    EXPECT_NE(run.Output.find("kav: art/enemy_spider.svg: cannot read the picture"), std::string::npos) << run.Output;
    // It stopped before the save was opened.
    EXPECT_FALSE(fs::exists(dir / "save" / "prefs.sqlite3"));
}

} // namespace
} // namespace DesktopTest
