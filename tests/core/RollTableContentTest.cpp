/*
 * Checks that JSON text becomes a roll table, and that bad text gives an error naming the exact
 * path and what was expected there. The fixture's resolver turns item names into rollable objects,
 * and Load runs the reader on text in memory with that resolver. The error cases share one fixture
 * and compare whole messages, so a change of wording in the reader must be repeated here. Unknown
 * fields are the exception: they produce warnings and loading still succeeds.
 */
#include "core/rolltables/RollTableContent.h"

#include "engine/Content.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Kav::Core::RollTables::IRollable;
using Kav::Core::RollTables::ReadRollTable;
using Kav::Core::RollTables::RollItemResolver;
using Kav::Core::RollTables::RollTable;

class Leaf final : public IRollable {
public:
    IRollable* Roll(int32_t, std::vector<int32_t>*) override { return this; }
    IRollable* RollWithSeed(int32_t, const std::vector<int32_t>&, int32_t) override { return this; }
    bool CanBeRolled() const override { return true; }
};

class RollTableContent : public testing::Test {
protected:
    // The returned function captures the fixture and must not outlive it. A null result means the
    // name is unknown, which the reader reports as an error.
    RollItemResolver Resolver()
    {
        return [this](std::string_view name) -> IRollable* {
            // The map is keyed by std::string and has no lookup by string_view, hence the
            // temporary string.
            const auto found = m_Assets.find(std::string(name));
            return found == m_Assets.end() ? nullptr : found->second;
        };
    }

    Eng::ContentResult<RollTable> Load(const std::string& text, RollItemResolver resolver)
    {
        // The path is a label for messages, since the text comes from the argument. TABLE_PATH
        // repeats it, so the two must change together.
        return Eng::LoadContentText<RollTable>(text, "content/chapters.json",
                                               [&](Eng::ContentReader& reader, RollTable& table) {
                                                   ReadRollTable(reader, resolver, table);
                                               });
    }

    Leaf m_Goblin, m_Bat;
    RollTable m_Nested;
    // The map stores addresses of the members above and owns nothing. Flyers maps to a table, so a
    // nested table is resolved by name just like a leaf.
    std::map<std::string, IRollable*> m_Assets{{"Goblin", &m_Goblin}, {"Bat", &m_Bat}, {"Flyers", &m_Nested}};
};

TEST_F(RollTableContent, ReadsNameAndEntriesInOrder)
{
    // The values sit at the edges of what is accepted: a frequency of 0, an upper rank of -1 and a
    // fractional lower rank of 5.5.
    const auto loaded = Load(R"({"Name": "Chapter1", "Items": [
        {"Item": "Goblin", "Frequency": 3, "RankRange": [1, -1]},
        {"Item": "Flyers", "Frequency": 0, "RankRange": [5.5, 20]}]})",
                             Resolver());
    // The assertion ends the test on failure, so Value() is not reached on a result that holds an
    // error.
    ASSERT_TRUE(loaded) << loaded.Error();
    const RollTable& table = loaded.Value();
    EXPECT_EQ(table.Name, "Chapter1");
    ASSERT_EQ(table.GetItems().size(), 2u);
    EXPECT_EQ(table.GetItems()[0].GetItem(), &m_Goblin);
    EXPECT_EQ(table.GetItems()[0].GetFrequency(), 3);
    EXPECT_EQ(table.GetItems()[0].GetRanks(), Eng::Vector2(1, -1));
    EXPECT_EQ(table.GetItems()[1].GetItem(), &m_Nested);
    EXPECT_EQ(table.GetItems()[1].GetFrequency(), 0);
    EXPECT_EQ(table.GetItems()[1].GetRanks(), Eng::Vector2(5.5f, 20));
}

struct ErrorCase {
    // Both fields are plain pointers, so the text they refer to must live as long as the
    // registered cases.
    const char* Json;
    const char* Message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.Json; }

// The base fixture already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would add a second testing::Test base.
class RollTableContentErrors : public RollTableContent, public testing::WithParamInterface<ErrorCase> {};

TEST_P(RollTableContentErrors, NamesThePathAndWhatWasExpected)
{
    const auto loaded = Load(GetParam().Json, Resolver());
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.Error(), GetParam().Message);
}

// These are macros because adjacent string literals are joined at compile time, which does not
// work with a constexpr pointer.
#define TABLE_PATH "content/chapters.json: "
#define ENTRY_PATH TABLE_PATH "Items[1]"
// This entry loads without error, so a failure in the cases below must come from the entry placed
// after it, at index 1.
constexpr const char* GOOD_ENTRY = R"({"Item": "Goblin", "Frequency": 1, "RankRange": [0, -1]})";

// The entry is pasted in unquoted and may be any JSON value. The last case passes a bare string to
// get an array element that is not an object.
std::string WithSecondEntry(const char* entry)
{
    return std::string(R"({"Name": "T", "Items": [)") + GOOD_ENTRY + ", " + entry + "]}";
}

// Kept alive for the parameter table, which stores pointers.
const std::string SECOND_ENTRY_CASES[] = {
    WithSecondEntry(R"({"Item": "Gobln", "Frequency": 1, "RankRange": [0, -1]})"),
    WithSecondEntry(R"({"Item": 7, "Frequency": 1, "RankRange": [0, -1]})"),
    WithSecondEntry(R"({"Frequency": 1, "RankRange": [0, -1]})"),
    WithSecondEntry(R"({"Item": "Bat", "Frequency": -1, "RankRange": [0, -1]})"),
    WithSecondEntry(R"({"Item": "Bat", "Frequency": 1.5, "RankRange": [0, -1]})"),
    WithSecondEntry(R"({"Item": "Bat", "RankRange": [0, -1]})"),
    WithSecondEntry(R"({"Item": "Bat", "Frequency": 1, "RankRange": [1]})"),
    WithSecondEntry(R"({"Item": "Bat", "Frequency": 1})"),
    WithSecondEntry(R"({"Item": "Bat", "Frequency": 1, "RankRange": [1, "x"]})"),
    WithSecondEntry(R"({"Item": "Bat", "Frequency": 4000000000, "RankRange": [0, -1]})"),
    WithSecondEntry(R"("Bat")"),
};

// The index into SECOND_ENTRY_CASES ties each message to its JSON, so inserting an entry there
// shifts the ones after it. A missing field adds "(missing)" to the message, while a wrong type
// does not. The two range errors also differ: -1 and 1.5 are not whole numbers of 0 or more,
// whereas 4000000000 is one but exceeds the int32_t limit of 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Cases, RollTableContentErrors,
    testing::Values(
        ErrorCase{R"([])", TABLE_PATH "expected an object"},
        ErrorCase{R"({"Items": []})", TABLE_PATH "Name: expected a string (missing)"},
        ErrorCase{R"({"Name": 3, "Items": []})", TABLE_PATH "Name: expected a string"},
        ErrorCase{R"({"Name": "T"})", TABLE_PATH "Items: expected an array (missing)"},
        ErrorCase{R"({"Name": "T", "Items": {}})", TABLE_PATH "Items: expected an array"},
        ErrorCase{SECOND_ENTRY_CASES[0].c_str(),
                  ENTRY_PATH ".Item: expected the name of a rollable asset (enemy, card, quest or roll table); "
                             "\"Gobln\" is unknown"},
        ErrorCase{SECOND_ENTRY_CASES[1].c_str(), ENTRY_PATH ".Item: expected a string"},
        ErrorCase{SECOND_ENTRY_CASES[2].c_str(), ENTRY_PATH ".Item: expected a string (missing)"},
        ErrorCase{SECOND_ENTRY_CASES[3].c_str(), ENTRY_PATH ".Frequency: expected a whole number of 0 or more"},
        ErrorCase{SECOND_ENTRY_CASES[4].c_str(), ENTRY_PATH ".Frequency: expected a whole number of 0 or more"},
        ErrorCase{SECOND_ENTRY_CASES[5].c_str(),
                  ENTRY_PATH ".Frequency: expected a whole number of 0 or more (missing)"},
        ErrorCase{SECOND_ENTRY_CASES[6].c_str(),
                  ENTRY_PATH ".RankRange: expected [x, y] (two numbers; y = -1 for no upper bound)"},
        ErrorCase{SECOND_ENTRY_CASES[7].c_str(), ENTRY_PATH ".RankRange: expected an array (missing)"},
        ErrorCase{SECOND_ENTRY_CASES[8].c_str(), ENTRY_PATH ".RankRange[1]: expected a number"},
        ErrorCase{SECOND_ENTRY_CASES[9].c_str(),
                  ENTRY_PATH ".Frequency: expected a whole number from 0 to 2147483647"},
        ErrorCase{SECOND_ENTRY_CASES[10].c_str(), ENTRY_PATH ": expected an object"}));

TEST_F(RollTableContent, UnknownFieldsAreWarnedAboutAndIgnored)
{
    // The sink is declared before the scope that uses it, so it is destroyed after it.
    Eng::CaptureLogSink log;
    Eng::ScopedLogSink scope(log);
    const auto loaded = Load(R"({"Name": "T", "Rows": 1,
        "Items": [{"Item": "Bat", "Frequency": 2, "RankRange": [0, -1], "Weight": 3}]})",
                             Resolver());
    ASSERT_TRUE(loaded) << loaded.Error();
    ASSERT_EQ(loaded.Value().GetItems().size(), 1u);
    EXPECT_EQ(loaded.Value().GetItems()[0].GetFrequency(), 2);
    // The order follows the reading and not the text: Rows stands first in the JSON, but the
    // entry's own fields are reported before those of the table around it.
    EXPECT_EQ(log.Lines(Eng::e_LogLevel::Warning),
              (std::vector<std::string>{"content/chapters.json: Items[0].Weight: unknown field (ignored)",
                                        "content/chapters.json: Rows: unknown field (ignored)"}));
}

TEST_F(RollTableContent, WithoutResolverEveryItemIsUnknown)
{
    // Goblin is a name the fixture's resolver would find, so the failure comes from the empty
    // resolver alone.
    const auto loaded = Load(std::string(R"({"Name": "T", "Items": [)") + GOOD_ENTRY + "]}", RollItemResolver{});
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.Error().find("Items[0].Item: expected the name of a rollable asset"), std::string::npos);
}

} // namespace
