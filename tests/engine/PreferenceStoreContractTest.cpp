// The behaviour every preference store shares, run against each of them so that the in-memory
// store of the tests cannot drift from the SQLite store of the game.

#include "engine/MemoryPreferenceStore.h"
#include "engine/SqlitePreferenceStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <variant>

namespace {

using namespace std::string_literals;

struct MemoryStoreMaker {
    std::unique_ptr<Platform::IPreferenceStore> Make() { return std::make_unique<Eng::MemoryPreferenceStore>(); }
};

// Keeps the temporary directory as a member, because the database file has to outlive Make and
// stay there while the store is used.
struct SqliteStoreMaker {
    KavTest::TempDir Dir;
    std::unique_ptr<Platform::IPreferenceStore> Make()
    {
        std::string error;
        auto store = Eng::SqlitePreferenceStore::Open(Dir / "prefs.sqlite3", error);
        // A failed open comes back as null with the reason in error; the check prints that reason,
        // and SetUp then ends the test.
        EXPECT_NE(store, nullptr) << error;
        return store;
    }
};

// Runs each typed test once per maker, with a new maker and a new store for each test, so no
// values carry over between tests.
template <class Maker>
class PreferenceStoreContractTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_Store = m_Maker.Make();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so Store never
        // dereferences a null pointer.
        ASSERT_NE(m_Store, nullptr);
    }
    Platform::IPreferenceStore& Store() { return *m_Store; }

private:
    // Declared before m_Store so that it is destroyed after it: the SQLite store goes first, while
    // its directory still exists.
    Maker m_Maker;
    std::unique_ptr<Platform::IPreferenceStore> m_Store;
};

using StoreMakers = testing::Types<MemoryStoreMaker, SqliteStoreMaker>;
class StoreMakerNames {
public:
    template <class T>
    static std::string GetName(int)
    {
        // Whatever is not the memory maker is named Sqlite, so a third maker needs a branch of its
        // own here.
        return std::is_same_v<T, MemoryStoreMaker> ? "Memory" : "Sqlite";
    }
};
TYPED_TEST_SUITE(PreferenceStoreContractTest, StoreMakers, StoreMakerNames);

using StoredValue = std::variant<int32_t, float, std::string>;

// The type held in Value decides which setter is used and which getter must give the value back.
struct ValueCase {
    const char* Name;
    std::string Key;
    StoredValue Value;
};

// Holds the extremes and oddities of each type. The s suffix matters: it keeps the length, so the
// EmbeddedNull text is 12 bytes (6 + 1 + 5), where a plain literal would be cut to "before".
const ValueCase VALUE_CASES[] = {
    {"Zero", "Gold_1", int32_t{0}},
    {"MinusOne", "Gold_1", int32_t{-1}},
    {"LargestInt", "Gold_1", std::numeric_limits<int32_t>::max()},
    {"SmallestInt", "Gold_1", std::numeric_limits<int32_t>::min()},
    {"Fraction", "Volume_1", 0.1f},
    {"NegativeZero", "Volume_1", -0.0f},
    {"LargestFloat", "Volume_1", std::numeric_limits<float>::max()},
    {"SmallestDenormal", "Volume_1", std::numeric_limits<float>::denorm_min()},
    {"Infinity", "Volume_1", std::numeric_limits<float>::infinity()},
    {"MinusInfinity", "Volume_1", -std::numeric_limits<float>::infinity()},
    {"NotANumber", "Volume_1", std::numeric_limits<float>::quiet_NaN()},
    {"EmptyString", "Name_1", ""s},
    {"Utf8", "Name_1", "T\xc3\xbcrm \xe2\x9a\x94"s},
    {"Quotes", "Name_1", "it's \"fine\"; DROP TABLE Preferences; --"s},
    {"EmbeddedNull", "Name_1", "before\0after"s},
    {"LongString", "Name_1", std::string(100'000, 'z')},
    {"EmptyKey", "", int32_t{3}},
    {"KeyWithQuotes", "it's \"a key\"", 1.5f},
};

// None of the three defaults occurs as a value in VALUE_CASES, so a default that comes back cannot
// be mistaken for a stored value.
constexpr int32_t INT_DEFAULT = -12345;
constexpr float FLOAT_DEFAULT = -0.5f;
const std::string STRING_DEFAULT = "default";

// Compares more strictly than ==, which calls NaN unequal to itself and -0.0f equal to 0.0f. Here
// two NaNs match whatever their bits, and zeros match only with the same sign.
bool SameFloat(float a, float b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

TYPED_TEST(PreferenceStoreContractTest, AValueReadsBackAsItsOwnTypeAndAsTheDefaultOtherwise)
{
    for (const ValueCase& item : VALUE_CASES) {
        SCOPED_TRACE(item.Name);
        auto& store = this->Store();
        // Several cases share a key such as Gold_1 in this one store, so a value left by the case
        // before could hide a write that failed.
        store.DeleteAll();
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, int32_t>)
                    store.SetInt(item.Key, value);
                else if constexpr (std::is_same_v<T, float>)
                    store.SetFloat(item.Key, value);
                else
                    store.SetString(item.Key, value);
            },
            item.Value);

        EXPECT_TRUE(store.HasKey(item.Key));
        // Each value is read through all three getters, and just the one of its own type may
        // return it. For the Zero case that gives 0, -0.5f and "default", so a stored zero is also
        // told apart from an absent key.
        const int32_t asInt = store.GetInt(item.Key, INT_DEFAULT);
        const float asFloat = store.GetFloat(item.Key, FLOAT_DEFAULT);
        const std::string asString = store.GetString(item.Key, STRING_DEFAULT);
        const auto* intValue = std::get_if<int32_t>(&item.Value);
        const auto* floatValue = std::get_if<float>(&item.Value);
        const auto* stringValue = std::get_if<std::string>(&item.Value);
        EXPECT_EQ(asInt, intValue ? *intValue : INT_DEFAULT);
        EXPECT_TRUE(SameFloat(asFloat, floatValue ? *floatValue : FLOAT_DEFAULT)) << asFloat;
        // Compared inside EXPECT_TRUE so that a failure prints the byte count instead of the
        // 100,000 characters of LongString.
        EXPECT_TRUE(asString == (stringValue ? *stringValue : STRING_DEFAULT))
            << "got " << asString.size() << " bytes";
    }
}

TYPED_TEST(PreferenceStoreContractTest, AnAbsentKeyGivesEachDefault)
{
    auto& store = this->Store();
    EXPECT_FALSE(store.HasKey("Absent_1"));
    // Without a default argument the getters fall back to 0, 0.0f and the empty string.
    EXPECT_EQ(store.GetInt("Absent_1"), 0);
    EXPECT_EQ(store.GetInt("Absent_1", 7), 7);
    EXPECT_EQ(store.GetFloat("Absent_1"), 0.0f);
    EXPECT_EQ(store.GetFloat("Absent_1", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("Absent_1"), "");
    EXPECT_EQ(store.GetString("Absent_1", "none"), "none");
}

TYPED_TEST(PreferenceStoreContractTest, SettingAnotherTypeReplacesTheValue)
{
    auto& store = this->Store();
    store.SetInt("Speed_1", 3);
    store.SetFloat("Speed_1", 2.5f);
    // The key now holds a float, so the earlier 3 must be gone and 2.5 must not be converted to an
    // int.
    EXPECT_EQ(store.GetInt("Speed_1", INT_DEFAULT), INT_DEFAULT);
    EXPECT_EQ(store.GetFloat("Speed_1"), 2.5f);
    store.SetString("Speed_1", "fast");
    EXPECT_EQ(store.GetFloat("Speed_1", FLOAT_DEFAULT), FLOAT_DEFAULT);
    EXPECT_EQ(store.GetString("Speed_1"), "fast");
    store.SetInt("Speed_1", 4);
    EXPECT_EQ(store.GetString("Speed_1", STRING_DEFAULT), STRING_DEFAULT);
    EXPECT_EQ(store.GetInt("Speed_1"), 4);
}

TYPED_TEST(PreferenceStoreContractTest, KeysAreExactBytes)
{
    auto& store = this->Store();
    store.SetInt("Gold_1", 1);
    store.SetInt("gold_1", 2);
    store.SetInt("Gold_1 ", 3);
    // The s suffix keeps the null byte and the x after it. A store that cut keys at the null would
    // write 4 over the 1 under Gold_1.
    store.SetInt("Gold_1\0x"s, 4);
    EXPECT_EQ(store.GetInt("Gold_1"), 1);
    EXPECT_EQ(store.GetInt("gold_1"), 2);
    EXPECT_EQ(store.GetInt("Gold_1 "), 3);
    EXPECT_EQ(store.GetInt("Gold_1\0x"s), 4);
    EXPECT_FALSE(store.HasKey("Gold"));
}

TYPED_TEST(PreferenceStoreContractTest, DeleteKeyRemovesOnlyThatKey)
{
    auto& store = this->Store();
    store.SetInt("A_1", 1);
    store.SetString("B_1", "b");
    store.DeleteKey("A_1");
    // Deleting a key that was never set is allowed and must leave B_1 alone.
    store.DeleteKey("Absent_1");
    EXPECT_FALSE(store.HasKey("A_1"));
    EXPECT_EQ(store.GetInt("A_1", INT_DEFAULT), INT_DEFAULT);
    EXPECT_EQ(store.GetString("B_1"), "b");
    store.SetFloat("A_1", 1.0f);
    EXPECT_EQ(store.GetFloat("A_1"), 1.0f);
}

TYPED_TEST(PreferenceStoreContractTest, DeleteAllEmptiesTheStoreWhichStaysUsable)
{
    auto& store = this->Store();
    store.SetInt("A_1", 1);
    store.SetFloat("B_1", 2.0f);
    store.SetString("C_1", "c");
    // Saving first means that DeleteAll has to clear values already saved, not just recent ones.
    store.Save();
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("A_1"));
    EXPECT_FALSE(store.HasKey("B_1"));
    EXPECT_FALSE(store.HasKey("C_1"));
    store.SetInt("A_1", 5);
    store.Save();
    EXPECT_EQ(store.GetInt("A_1"), 5);
}

} // namespace
