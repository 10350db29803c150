// Content loading: a small asset with nested objects, arrays and an enumeration, the one line each
// kind of fault produces, and the warnings for fields that nothing reads.

#include "engine/Content.h"
#include "engine/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Eng::ContentReader;

// Files give these values by name only. The text 2 is refused even though Epic has that underlying
// value, as the EnumAsNumber case shows.
enum class e_Rarity { Common, Rare, Epic };

// The fault cases expect these names in this order in the text "expected Common, Rare or Epic", so
// adding, renaming or reordering an entry means changing those lines too. Matching is exact:
// "epic" is refused.
constexpr Eng::ContentEnumName<e_Rarity> RARITY_NAMES[] = {
    {"Common", e_Rarity::Common},
    {"Rare", e_Rarity::Rare},
    {"Epic", e_Rarity::Epic},
};

struct LevelData {
    int32_t Cost = 0;
    // The default has to differ from the 0.5 given in the valid deck, so that a test can tell an
    // absent field from one that was read.
    float Value = 0.25f;
};

struct CardData {
    std::string Name;
    e_Rarity Rarity = e_Rarity::Common;
    // Stands when the file leaves the field out, and then also serves as the limit that the number
    // of Levels is checked against.
    int32_t MaxLevel = 10;
    bool Active = false;
    std::vector<LevelData> Levels;
};

struct EngineData {
    int32_t TargetFrameRate = 0;
};

struct DeckData {
    EngineData Engine;
    std::vector<CardData> Cards;
    std::vector<e_Rarity> DropOrder;
    float Speed = 1.0f;
    double Version = 1.0;
};

// Content.h is included above this overload, so its templates can find it only by
// argument-dependent lookup. It must stay in the same namespace as LevelData, and the same holds
// for the other Read overloads.
void Read(ContentReader& reader, LevelData& level)
{
    // The wording of the error depends on the value: -5 gives "a whole number of 0 or more", while
    // 2147483648, which does not fit int32_t, gives the full range from 0 to 2147483647.
    reader.Required("Cost", level.Cost, Eng::AtLeast(0));
    // Both ends belong to the range: the root array test reads a Value of 1, and 1.5 is a fault.
    reader.Optional("Value", level.Value, Eng::Between(0, 1));
}

void Read(ContentReader& reader, CardData& card)
{
    reader.Required("Name", card.Name);
    reader.Required("Rarity", card.Rarity, RARITY_NAMES);
    reader.Optional("MaxLevel", card.MaxLevel, Eng::AtLeast(1));
    reader.Optional("Active", card.Active);
    reader.Required("Levels", card.Levels);
    // Must come after both fields are read, because it compares them. AtLeast(1) keeps MaxLevel
    // positive, so the cast cannot turn a negative number into a huge limit. With Arrow's two
    // levels and MaxLevel 1, 2 > 1 fails and the error is placed at Cards[0].Levels.
    if (card.Levels.size() > static_cast<std::size_t>(card.MaxLevel))
        reader.Field("Levels").Fail("no more elements than MaxLevel (" + std::to_string(card.MaxLevel) + ")");
}

void Read(ContentReader& reader, DeckData& deck)
{
    // A nested object can be read by a function given on the spot instead of a Read overload. The
    // function gets a reader of its own for the nested object, and faults in it carry the outer
    // name, as in Engine.TargetFrameRate.
    reader.Required("Engine", deck.Engine, [](ContentReader& engine, EngineData& data) {
        engine.Required("TargetFrameRate", data.TargetFrameRate, Eng::GreaterThan(0));
    });
    reader.Required("Cards", deck.Cards);
    reader.Optional("DropOrder", deck.DropOrder, RARITY_NAMES);
    // The float type adds an upper bound to the one written here: 1e39 is above zero but is still
    // refused as too large for single precision.
    reader.Optional("Speed", deck.Speed, Eng::GreaterThan(0));
    reader.Optional("Version", deck.Version);
    // Marks the field as known without reading it. Without this the valid deck would give an
    // unknown field warning, and the test that expects none would fail.
    reader.Ignore("Comment");
}

// Only a label for the tests that load from text. It opens the error and warning lines, and
// nothing is read from that path.
constexpr const char* FILE_NAME = "content/cards.json";

// The fault cases address values in this text by position, such as /Cards/0/Levels/1/Cost, so
// moving a card or a level breaks them. Fields are left out on purpose to show the defaults:
// MaxLevel of Arrow, Active of Frost, Value of the second level, and Speed. The second Cost is the
// largest int32_t.
const char* const VALID_DECK_TEXT = R"({
  "Comment": "allowed and not read",
  "Engine": { "TargetFrameRate": 60 },
  "Cards": [
    { "Name": "Arrow", "Rarity": "Rare", "Active": true,
      "Levels": [ { "Cost": 0, "Value": 0.5 }, { "Cost": 2147483647 } ] },
    { "Name": "Frost", "Rarity": "Epic", "MaxLevel": 3, "Levels": [] }
  ],
  "DropOrder": ["Epic", "Common", "Rare"],
  "Version": 2
})";

TEST(ContentTest, AValidFileIsReadWithDefaultsForAbsentOptionalFields)
{
    Eng::CaptureLogSink log;
    // Installed before the load so that its warnings are captured. It is declared after log, so it
    // is destroyed first, while the sink still exists.
    Eng::ScopedLogSink scoped(log);
    const auto result = Eng::LoadContentText<DeckData>(VALID_DECK_TEXT, FILE_NAME);
    // An ASSERT and not an EXPECT, because the lines below go on to use the value of the result.
    ASSERT_TRUE(result.Ok()) << result.Error();
    EXPECT_TRUE(result.Error().empty());
    const DeckData& deck = result.Value();
    EXPECT_EQ(deck.Engine.TargetFrameRate, 60);
    ASSERT_EQ(deck.Cards.size(), 2u);
    EXPECT_EQ(deck.Cards[0].Name, "Arrow");
    EXPECT_EQ(deck.Cards[0].Rarity, e_Rarity::Rare);
    EXPECT_TRUE(deck.Cards[0].Active);
    EXPECT_EQ(deck.Cards[0].MaxLevel, 10);
    ASSERT_EQ(deck.Cards[0].Levels.size(), 2u);
    // Exact comparison works here because 0.5 and 0.25 have exact binary forms.
    EXPECT_EQ(deck.Cards[0].Levels[0].Value, 0.5f);
    EXPECT_EQ(deck.Cards[0].Levels[1].Cost, 2147483647);
    EXPECT_EQ(deck.Cards[0].Levels[1].Value, 0.25f);
    EXPECT_EQ(deck.Cards[1].Rarity, e_Rarity::Epic);
    EXPECT_FALSE(deck.Cards[1].Active);
    EXPECT_EQ(deck.Cards[1].MaxLevel, 3);
    EXPECT_TRUE(deck.Cards[1].Levels.empty());
    EXPECT_EQ(deck.DropOrder, (std::vector<e_Rarity>{e_Rarity::Epic, e_Rarity::Common, e_Rarity::Rare}));
    EXPECT_EQ(deck.Speed, 1.0f);
    // The file holds the whole number 2, which is accepted for a double. The reverse does not
    // hold: 2.0 is refused for an integer, as WholeNumberWrittenAsFloat shows.
    EXPECT_EQ(deck.Version, 2.0);
    EXPECT_EQ(log.Count(Eng::e_LogLevel::Warning), 0u);
}

// One fault put into the valid deck: the value at Pointer replaced by Value (or removed when
// Value is null), and the line the load must give.
struct FaultCase {
    // Becomes part of the GoogleTest test name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* Name;
    // A JSON pointer into the valid deck, with array elements counted from 0. The expected line
    // writes the same place as a path: /Cards/1/Rarity becomes Cards[1].Rarity.
    const char* Pointer;
    // JSON text that gets parsed, so a string needs its own quotes inside the raw literal. A null
    // pointer removes the field, while the text "null" puts a JSON null there, which counts as a
    // wrong type and not as missing.
    const char* Value;
    const char* Expected;
};

// An absent field gives the same text as a wrong value plus " (missing)". HugeInt is the largest
// unsigned 64-bit number, which would turn into -1 if it were cast to a signed type before the
// range check. The limit in FloatBeyondSinglePrecision is the largest float written out as a
// double.
const FaultCase FAULT_CASES[] = {
    {"WrongType", "/Engine/TargetFrameRate", R"("sixty")",
     "content/cards.json: Engine.TargetFrameRate: expected a whole number greater than 0"},
    {"MissingField", "/Engine/TargetFrameRate", nullptr,
     "content/cards.json: Engine.TargetFrameRate: expected a whole number greater than 0 (missing)"},
    {"MissingObject", "/Engine", nullptr, "content/cards.json: Engine: expected an object (missing)"},
    {"ObjectOfWrongType", "/Engine", "60", "content/cards.json: Engine: expected an object"},
    {"ZeroWhereAboveZeroIsRequired", "/Engine/TargetFrameRate", "0",
     "content/cards.json: Engine.TargetFrameRate: expected a whole number greater than 0"},
    {"BadEnumName", "/Cards/1/Rarity", R"("Legendary")", "content/cards.json: Cards[1].Rarity: expected Common, Rare or Epic"},
    {"EnumNamesAreCaseSensitive", "/Cards/1/Rarity", R"("epic")",
     "content/cards.json: Cards[1].Rarity: expected Common, Rare or Epic"},
    {"EnumAsNumber", "/Cards/1/Rarity", "2", "content/cards.json: Cards[1].Rarity: expected Common, Rare or Epic"},
    {"MissingEnum", "/Cards/1/Rarity", nullptr,
     "content/cards.json: Cards[1].Rarity: expected Common, Rare or Epic (missing)"},
    {"IntBeyond32Bits", "/Cards/0/Levels/1/Cost", "2147483648",
     "content/cards.json: Cards[0].Levels[1].Cost: expected a whole number from 0 to 2147483647"},
    {"HugeInt", "/Cards/0/Levels/1/Cost", "18446744073709551615",
     "content/cards.json: Cards[0].Levels[1].Cost: expected a whole number from 0 to 2147483647"},
    {"NegativeWhereAtLeastZeroIsRequired", "/Cards/0/Levels/0/Cost", "-5",
     "content/cards.json: Cards[0].Levels[0].Cost: expected a whole number of 0 or more"},
    {"Fraction", "/Cards/0/Levels/0/Cost", "2.5",
     "content/cards.json: Cards[0].Levels[0].Cost: expected a whole number of 0 or more"},
    {"WholeNumberWrittenAsFloat", "/Cards/0/Levels/0/Cost", "2.0",
     "content/cards.json: Cards[0].Levels[0].Cost: expected a whole number of 0 or more"},
    {"FloatAboveItsRange", "/Cards/0/Levels/0/Value", "1.5",
     "content/cards.json: Cards[0].Levels[0].Value: expected a number from 0 to 1"},
    {"FloatAsString", "/Cards/0/Levels/0/Value", R"("0.5")",
     "content/cards.json: Cards[0].Levels[0].Value: expected a number from 0 to 1"},
    {"FloatBeyondSinglePrecision", "/Speed", "1e39",
     "content/cards.json: Speed: expected a number greater than 0 and at most 3.4028234663852886e+38"},
    {"BoolAsNumber", "/Cards/0/Active", "1", "content/cards.json: Cards[0].Active: expected true or false"},
    {"NullString", "/Cards/0/Name", "null", "content/cards.json: Cards[0].Name: expected a string"},
    {"ObjectInPlaceOfArray", "/Cards", "{}", "content/cards.json: Cards: expected an array"},
    {"WrongElementInArray", "/Cards/1", "5", "content/cards.json: Cards[1]: expected an object"},
    {"BadEnumInArray", "/DropOrder/2", R"("Mythic")", "content/cards.json: DropOrder[2]: expected Common, Rare or Epic"},
    {"CheckAcrossFields", "/Cards/0/MaxLevel", "1",
     "content/cards.json: Cards[0].Levels: expected no more elements than MaxLevel (1)"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FaultCase. It makes the test output show the case's name instead of the raw bytes of the struct.
void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.Name; }

class ContentFaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(ContentFaultTest, GivesOneLineNamingTheFileTheFieldAndWhatWasExpected)
{
    const FaultCase& fault = GetParam();
    // Parsed afresh for each case, so one fault never carries over into the next.
    nlohmann::json deck = nlohmann::json::parse(VALID_DECK_TEXT);
    const nlohmann::json::json_pointer pointer(fault.Pointer);
    // Removal goes through the parent: for /Cards/1/Rarity the parent is /Cards/1 and the key is
    // Rarity. Erasing by key works on objects only, so a case without a Value must name an
    // object's field and not an array element.
    if (fault.Value)
        deck[pointer] = nlohmann::json::parse(fault.Value);
    else
        deck[pointer.parent_pointer()].erase(pointer.back());

    // The edited deck is turned back into text so that the load goes through parsing as well, as
    // it would for a file.
    const auto result = Eng::LoadContentText<DeckData>(deck.dump(2), FILE_NAME);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.Error(), fault.Expected);
}

// The prefix is left empty, and the lambda names each test after its case, so a failure shows as,
// for example, WrongType instead of an index.
INSTANTIATE_TEST_SUITE_P(, ContentFaultTest, testing::ValuesIn(FAULT_CASES),
                         [](const testing::TestParamInfo<FaultCase>& info) { return info.param.Name; });

// Holds whole texts, for faults that cannot be made by editing one value of a parsed deck: a root
// of the wrong type and text that does not parse.
struct TextCase {
    const char* Name;
    const char* Text;
    const char* Expected;
};

const TextCase TEXT_CASES[] = {
    {"RootNotAnObject", "[]", "content/cards.json: expected an object"},
    {"MissingComma", "{\n  \"Engine\": {\"TargetFrameRate\": 60}\n  \"Cards\": []\n}",
     "content/cards.json: line 3, column 9: malformed JSON (syntax error while parsing object - unexpected string "
     "literal; expected '}')"},
    {"TrailingComma", "{\"Cards\": [1,]}",
     "content/cards.json: line 1, column 14: malformed JSON (syntax error while parsing value - unexpected ']'; "
     "expected '[', '{', or a literal)"},
    {"Empty", "",
     "content/cards.json: line 1, column 1: malformed JSON (syntax error while parsing value - unexpected end of "
     "input; expected '[', '{', or a literal)"},
};

void PrintTo(const TextCase& text, std::ostream* out) { *out << text.Name; }

class ContentTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(ContentTextTest, GivesOneLineNamingTheFile)
{
    const auto result = Eng::LoadContentText<DeckData>(GetParam().Text, FILE_NAME);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.Error(), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(, ContentTextTest, testing::ValuesIn(TEXT_CASES),
                         [](const testing::TestParamInfo<TextCase>& info) { return info.param.Name; });

TEST(ContentTest, FieldsThatNothingReadsAreWarnedAboutAndTheLoadSucceeds)
{
    nlohmann::json deck = nlohmann::json::parse(VALID_DECK_TEXT);
    // Goes in beside the correct MaxLevel of 3, so the check for 3 below proves that the misspelt
    // field's 4 was not used.
    deck["Cards"][1]["MaxLevle"] = 4;
    deck["Speeed"] = 2;
    Eng::CaptureLogSink log;
    Eng::ScopedLogSink scoped(log);

    const auto result = Eng::LoadContentText<DeckData>(deck.dump(), FILE_NAME);

    ASSERT_TRUE(result.Ok()) << result.Error();
    EXPECT_EQ(result.Value().Cards[1].MaxLevel, 3);
    // Compares the whole list, so an extra warning or a different order fails too. The nested
    // field comes before the one at the root.
    EXPECT_EQ(log.Lines(Eng::e_LogLevel::Warning),
              (std::vector<std::string>{"content/cards.json: Cards[1].MaxLevle: unknown field (ignored)",
                                        "content/cards.json: Speeed: unknown field (ignored)"}));
}

// A root array has no field name to begin a path with, so the path in an error starts with the
// index, as in [1].Cost. The elements are read by the same Read overload as the levels in a deck.
TEST(ContentTest, ARootArrayIsReadElementByElement)
{
    const auto good = Eng::LoadContentText<std::vector<LevelData>>(R"([{"Cost": 1}, {"Cost": 2, "Value": 1}])",
                                                                   "content/levels.json");
    ASSERT_TRUE(good.Ok()) << good.Error();
    ASSERT_EQ(good.Value().size(), 2u);
    EXPECT_EQ(good.Value()[1].Cost, 2);
    EXPECT_EQ(good.Value()[1].Value, 1.0f);

    const auto bad = Eng::LoadContentText<std::vector<LevelData>>(R"([{"Cost": 1}, {}])", "content/levels.json");
    EXPECT_EQ(bad.Error(), "content/levels.json: [1].Cost: expected a whole number of 0 or more (missing)");
}

TEST(ContentTest, FilesAreNamedRelativeToTheContentFolder)
{
    KavTest::TempDir root;
    root.WriteFile("decks/cards.json", VALID_DECK_TEXT);
    root.WriteFile("decks/broken.json", R"({"Engine": {"TargetFrameRate": -1}, "Cards": []})");
    // A folder whose name looks like a file's. It exists but cannot be read as a file, so it must
    // give another reason than the missing one.
    std::filesystem::create_directories(root / "decks" / "folder.json");

    // The file is found under the temporary folder, but the lines below name it as content/ plus
    // the relative path, so the real location does not appear in an error.
    const auto good = Eng::LoadContentFile<DeckData>(root.Path(), "decks/cards.json");
    ASSERT_TRUE(good.Ok()) << good.Error();
    EXPECT_EQ(good.Value().Cards.size(), 2u);

    EXPECT_EQ(Eng::LoadContentFile<DeckData>(root.Path(), "decks/broken.json").Error(),
              "content/decks/broken.json: Engine.TargetFrameRate: expected a whole number greater than 0");
    EXPECT_EQ(Eng::LoadContentFile<DeckData>(root.Path(), "decks/missing.json").Error(),
              "content/decks/missing.json: cannot read the file (not found)");
    EXPECT_EQ(Eng::LoadContentFile<DeckData>(root.Path(), "decks/folder.json").Error(),
              "content/decks/folder.json: cannot read the file (not a regular file)");
}

// A loader that uses the JSON library directly still cannot throw out of a load.
TEST(ContentTest, AnExceptionFromTheJsonLibraryBecomesTheErrorLine)
{
    // int32_t has no Read overload here, so the function that reads it is passed along.
    const auto result = Eng::LoadContentText<int32_t>(R"({"Count": "three"})", "content/count.json",
                                                      [](ContentReader& reader, int32_t& count) {
                                                          // Access through Json() tells the reader nothing, so
                                                          // the field is marked as known by hand.
                                                          reader.Ignore("Count");
                                                          // The field exists but holds a string, so get throws
                                                          // the library's type error. The load has to catch it
                                                          // and turn it into a failed result.
                                                          count = reader.Json().at("Count").get<int32_t>();
                                                      });
    EXPECT_FALSE(result.Ok());
    // Finding the prefix at position 0 means the line starts with it. The rest is the library's
    // message, so only its being a single line is checked.
    EXPECT_EQ(result.Error().rfind("content/count.json: ", 0), 0u) << result.Error();
    EXPECT_EQ(result.Error().find('\n'), std::string::npos);
}

// A host run with --content DIR names the file under DIR that is wrong, not the shipped one.
TEST(ContentFileTest, AFolderNamedByTheHostIsNamedInTheLines)
{
    KavTest::TempDir first;
    KavTest::TempDir second;
    first.WriteFile("count.json", "{ \"Count\": -1 }");
    second.WriteFile("count.json", "{ \"Count\": -1 }");
    // Shared by the three loads, so that only the folder differs between them.
    const auto read = [](Eng::ContentReader& reader, int32_t& count) {
        reader.Required("Count", count, Eng::AtLeast(0));
    };
    // Has no slash at the end, since the expected line below joins it to the file name with one.
    const std::string named = (first.Path() / "mine").string();
    std::filesystem::create_directory(named);
    // Has to exist for the path x/../mine used below to be resolved by the file system.
    std::filesystem::create_directory(first.Path() / "x");
    std::filesystem::copy_file(first.Path() / "count.json", std::filesystem::path(named) / "count.json");
    // Must come before the loads whose lines it is to change. It affects this one folder only: the
    // last load, from the second folder, still says content/.
    Eng::NameContentRoot(named);

    const auto mine = Eng::LoadContentFile<int32_t>(named, "count.json", read);
    EXPECT_EQ(mine.Error(), named + "/count.json: Count: expected a whole number of 0 or more");
    // The same folder written another way is the same folder.
    const auto again = Eng::LoadContentFile<int32_t>(first.Path() / "x" / ".." / "mine", "count.json", read);
    EXPECT_EQ(again.Error(), mine.Error());
    // Folders nobody named keep the shipped content's name.
    const auto other = Eng::LoadContentFile<int32_t>(second.Path(), "count.json", read);
    EXPECT_EQ(other.Error(), "content/count.json: Count: expected a whole number of 0 or more");
}

} // namespace
