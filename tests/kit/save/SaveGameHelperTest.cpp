/*
 * Exercises the save game helper from a setter call to the text in the preference store and back.
 * The helper keeps its values in static memory and writes them as one JSON text under a single
 * key, at the end of a frame, on pause, on quit or on Save. Tests therefore change values, let one
 * of those moments pass, and then read the raw text or play out a new launch over the same store.
 * The later tests cover imports, saved text that cannot be read, and use without an engine.
 */
#include "kit/save/PauseHelper.h"
#include "kit/save/SaveGameHelper.h"

#include "engine/Engine.h"
#include "kit/InvalidOperationError.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using KestrovaHelper::e_SaveGameValueError;
using KestrovaHelper::PauseHelper;
using KestrovaHelper::SaveGameHelper;
using KestrovaHelper::SaveGameValueError;

const std::string SAVE_KEY(SaveGameHelper::SAVE_GAME_KEY);

class SaveGameHelperTest : public KavTest::EngineFixture {
protected:
    void SetUp() override { ResetKit(); }
    void TearDown() override { ResetKit(); }

    // Both helpers are static, so their state would leak between tests. The reset clears what is
    // in memory but leaves the preference store alone, which Restart relies on.
    static void ResetKit()
    {
        SaveGameHelper::ResetForTests();
        PauseHelper::ResetForTests();
    }

    Eng::MemoryPreferenceStore& Store() { return Headless.Store(); }
    std::string Persisted() { return Store().GetString(SAVE_KEY, "<absent>"); }
    void Pause() { Engine().NotifyApplicationPause(true); }
    void Resume() { Engine().NotifyApplicationPause(false); }

    // A new launch over the same preference store: the old notifier goes, the store loads again.
    void Restart()
    {
        // Destroyed before the reset and given a frame to go, so the next launch makes its own
        // notifier instead of meeting the old one.
        if (Eng::GameObject* notifier = Engine().Find(PauseHelper::OBJECT_NAME))
            Engine().Destroy(notifier);
        Frames(1);
        ResetKit();
    }

    // Passes only if the read throws this type with this reason. Returning normally is reported as
    // a failure, and an exception of another type escapes to the test framework.
    void ExpectValueError(e_SaveGameValueError reason, const std::function<void()>& read)
    {
        try {
            read();
            ADD_FAILURE() << "expected a SaveGameValueError";
        } catch (const SaveGameValueError& error) {
            EXPECT_EQ(error.Reason(), reason) << error.what();
        }
    }
};

// Reading a default must not count as a change: neither the pause nor the explicit Save writes the
// key. The notifier object exists at the end although the test never activates it, so using the
// save helper sets it up.
TEST_F(SaveGameHelperTest, FreshInstallReadsDefaultsAndWritesNothing)
{
    EXPECT_FALSE(SaveGameHelper::GetBoolean("KestrovaPrivacyHelperGdprComplete", false));
    EXPECT_FALSE(SaveGameHelper::HasKey("KestrovaPrivacyHelperGdprComplete"));
    Pause();
    SaveGameHelper::Save();
    EXPECT_FALSE(Store().HasKey(SAVE_KEY));
    EXPECT_EQ(Log().Count(Eng::e_LogLevel::Exception), 0u);
    EXPECT_NE(Engine().Find(PauseHelper::OBJECT_NAME), nullptr);
}

TEST_F(SaveGameHelperTest, IntegerComesBackAs64BitAfterRestart)
{
    SaveGameHelper::SetInt("Ravelkit_SurveySeenDay", 5);
    EXPECT_EQ(Persisted(), "<absent>") << "nothing is written before a pause";
    Pause();
    EXPECT_EQ(Persisted(), R"({"Ravelkit_SurveySeenDay":5})");

    Restart();
    EXPECT_EQ(SaveGameHelper::GetInt("Ravelkit_SurveySeenDay", 0), 5);
    EXPECT_EQ(SaveGameHelper::GetLong("Ravelkit_SurveySeenDay", 0), 5) << "read back as a 64-bit integer";
    // The saved 5 returns as a 64-bit integer. The integer getters accept it, but the float getter
    // does not convert: it gives the default 1.0 and logs one warning.
    EXPECT_EQ(SaveGameHelper::GetFloat("Ravelkit_SurveySeenDay", 1.0f), 1.0f);
    EXPECT_EQ(Log().Lines(Eng::e_LogLevel::Warning),
              std::vector<std::string>{"Get: Ravelkit_SurveySeenDay: Reading float from a key of type: Int64"});
}

struct WrittenFormCase {
    const char* Name;
    std::function<void()> Set;
    const char* Expected;
};

class SaveGameWrittenFormTest : public SaveGameHelperTest, public testing::WithParamInterface<WrittenFormCase> {};

TEST_P(SaveGameWrittenFormTest, WritesTheValueAsItsJsonText)
{
    GetParam().Set();
    SaveGameHelper::Save();
    EXPECT_EQ(Persisted(), GetParam().Expected);
    EXPECT_EQ(SaveGameHelper::Export(), GetParam().Expected);
}

// A whole real is written as 2.0, since a plain 2 would be read back as an integer. JSON has no
// NaN or infinities, so those become strings. Collections carry a $type and come out sorted:
// entries b and a are written as a, b, and the set of 1.0 and 0.5 as 0.5, 1.0.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SaveGameWrittenFormTest,
    testing::Values(
        WrittenFormCase{"WholeDouble", [] { SaveGameHelper::SetDouble("k", 2.0); }, R"({"k":2.0})"},
        WrittenFormCase{"NegativeZero", [] { SaveGameHelper::SetDouble("k", -0.0); }, R"({"k":-0.0})"},
        WrittenFormCase{"ShortestFloat", [] { SaveGameHelper::SetFloat("k", 0.1f); }, R"({"k":0.1})"},
        WrittenFormCase{"ShortestDouble", [] { SaveGameHelper::SetDouble("k", 0.1); }, R"({"k":0.1})"},
        WrittenFormCase{"Exponent", [] { SaveGameHelper::SetDouble("k", 1e20); }, R"({"k":1e+20})"},
        WrittenFormCase{"NaN", [] { SaveGameHelper::SetDouble("k", std::nan("")); }, R"({"k":"NaN"})"},
        WrittenFormCase{"Infinity", [] { SaveGameHelper::SetFloat("k", INFINITY); }, R"({"k":"Infinity"})"},
        WrittenFormCase{"NegativeInfinity", [] { SaveGameHelper::SetDouble("k", -INFINITY); },
                        R"({"k":"-Infinity"})"},
        WrittenFormCase{"Long", [] { SaveGameHelper::SetLong("k", std::numeric_limits<int64_t>::min()); },
                        R"({"k":-9223372036854775808})"},
        WrittenFormCase{"Booleans",
                        [] {
                            SaveGameHelper::SetBoolean("a", true);
                            SaveGameHelper::SetBoolean("b", false);
                        },
                        R"({"a":true,"b":false})"},
        WrittenFormCase{"EscapedString", [] { SaveGameHelper::SetString("k", "say \"hi\"\n"); },
                        R"({"k":"say \"hi\"\n"})"},
        WrittenFormCase{"Dictionary",
                        [] { SaveGameHelper::SetDictionary<std::string, int32_t>("k", {{"b", 2}, {"a", 1}}); },
                        R"({"k":{"$type":"Dictionary<String,Int32>","a":1,"b":2}})"},
        WrittenFormCase{"Set", [] { SaveGameHelper::SetHashSet<double>("k", {1.0, 0.5}); },
                        R"({"k":{"$type":"HashSet<Double>","$values":[0.5,1.0]}})"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SaveGameHelperTest, RealsKeepTheirKindUntilWrittenAndComeBackAs64Bit)
{
    SaveGameHelper::SetFloat("f", 0.1f);
    SaveGameHelper::SetDouble("d", 2.0);
    EXPECT_EQ(SaveGameHelper::GetFloat("f", 0.0f), 0.1f);
    // Before the save the value is still a float, and GetDouble refuses it rather than widening
    // it.
    ExpectValueError(e_SaveGameValueError::e_TypeMismatch, [] { SaveGameHelper::GetDouble("f", 0.0); });
    Pause();

    Restart();
    // The text 0.1 now loads as a double. GetFloat accepts that and narrows it back to 0.1f, while
    // GetDouble gives 0.1 and not the slightly different value that 0.1f would widen to.
    EXPECT_EQ(SaveGameHelper::GetFloat("f", 0.0f), 0.1f);
    EXPECT_EQ(SaveGameHelper::GetDouble("f", 0.0), 0.1) << "the shortest text of 0.1f reads back as 0.1";
    EXPECT_EQ(SaveGameHelper::GetDouble("d", 0.0), 2.0);
    EXPECT_EQ(SaveGameHelper::GetInt("d", 7), 7);
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Warning, "Get: d: Reading integer from a key of type: Double"));
}

TEST_F(SaveGameHelperTest, NonFiniteRealsReadBackAsReals)
{
    SaveGameHelper::SetDouble("nan", std::nan(""));
    SaveGameHelper::SetDouble("up", INFINITY);
    SaveGameHelper::SetFloat("down", -INFINITY);
    Pause();
    Restart();
    EXPECT_TRUE(std::isnan(SaveGameHelper::GetDouble("nan", 0.0)));
    EXPECT_EQ(SaveGameHelper::GetDouble("up", 0.0), INFINITY);
    EXPECT_EQ(SaveGameHelper::GetFloat("down", 0.0f), -INFINITY);
    // These values are written as strings, so the count shows that none was taken for text on the
    // way back, which would be a value of the wrong kind.
    EXPECT_EQ(Log().Count(Eng::e_LogLevel::Warning), 0u);
}

// A missing key is stored and returned; a present one wins over the offered value, also after a
// restart, so B and C never replace A.
TEST_F(SaveGameHelperTest, GetOrSetStoresOnlyTheFirstValue)
{
    EXPECT_EQ(SaveGameHelper::GetOrSetString("PlayerIdHelper_PlayerId", "A"), "A");
    EXPECT_EQ(SaveGameHelper::GetOrSetString("PlayerIdHelper_PlayerId", "B"), "A");
    EXPECT_EQ(SaveGameHelper::GetOrSetInt("n", 3), 3);
    EXPECT_EQ(SaveGameHelper::GetOrSetInt("n", 4), 3);
    EXPECT_TRUE(SaveGameHelper::GetOrSetBoolen("b", true));
    EXPECT_TRUE(SaveGameHelper::GetOrSetBoolen("b", false));
    EXPECT_EQ(SaveGameHelper::GetOrSetDouble("d", 1.5), 1.5);
    EXPECT_EQ(SaveGameHelper::GetOrSetDouble("d", 2.5), 1.5);
    Pause();
    Restart();
    EXPECT_EQ(SaveGameHelper::GetOrSetString("PlayerIdHelper_PlayerId", "C"), "A");
    EXPECT_EQ(SaveGameHelper::GetOrSetInt("n", 5), 3) << "a 64-bit value read back serves GetOrSetInt";
}

TEST_F(SaveGameHelperTest, NullableFormsRemoveTheKeyForAnEmptyValue)
{
    EXPECT_EQ(SaveGameHelper::GetNullableInt("n"), std::nullopt);
    SaveGameHelper::SetNullableInt("n", 0);
    EXPECT_EQ(SaveGameHelper::GetNullableInt("n"), 0) << "zero is a value, not an empty one";
    SaveGameHelper::SetNullableInt("n", std::nullopt);
    EXPECT_FALSE(SaveGameHelper::HasKey("n"));
    EXPECT_EQ(SaveGameHelper::GetNullableInt("n"), std::nullopt);

    SaveGameHelper::SetNullableBoolean("b", false);
    SaveGameHelper::SetNullableDouble("d", 0.25);
    SaveGameHelper::SetNullableLong("l", -3);
    SaveGameHelper::SetNullableFloat("f", 1.5f);
    Pause();
    Restart();
    EXPECT_EQ(SaveGameHelper::GetNullableBoolean("b"), false);
    EXPECT_EQ(SaveGameHelper::GetNullableDouble("d"), 0.25);
    EXPECT_EQ(SaveGameHelper::GetNullableLong("l"), -3);
    EXPECT_EQ(SaveGameHelper::GetNullableFloat("f"), 1.5f);
    EXPECT_EQ(SaveGameHelper::GetNullableDouble("absent"), std::nullopt);
}

TEST_F(SaveGameHelperTest, DisableSavingBlocksSettersButNotDeletion)
{
    SaveGameHelper::SetBoolean("kept", true);
    SaveGameHelper::SetBoolean("gone", true);
    SaveGameHelper::Save();
    ASSERT_FALSE(SaveGameHelper::IsDirty());

    SaveGameHelper::DisableSaving();
    SaveGameHelper::SetBoolean("kept", false);
    SaveGameHelper::SetBoolean("new", true);
    // Removing a key through a nullable setter counts as a set and is blocked, unlike DeleteKey
    // below.
    SaveGameHelper::SetNullableBoolean("kept", std::nullopt);
    EXPECT_FALSE(SaveGameHelper::IsDirty());
    EXPECT_TRUE(SaveGameHelper::GetBoolean("kept", false));
    EXPECT_FALSE(SaveGameHelper::HasKey("new"));
    EXPECT_EQ(SaveGameHelper::GetOrSetInt("n", 9), 9) << "the value is returned even though nothing is stored";
    EXPECT_FALSE(SaveGameHelper::HasKey("n"));

    // Deletion still marks the store dirty and is written at the pause: the deleted key leaves the
    // text, while the other holds its true from before saving was disabled.
    SaveGameHelper::DeleteKey("gone");
    EXPECT_FALSE(SaveGameHelper::HasKey("gone"));
    EXPECT_TRUE(SaveGameHelper::IsDirty());
    Pause();
    EXPECT_EQ(Persisted(), R"({"kept":true})");
}

// A killed process loses at most its last frame's changes; all of a frame's changes are one write.
TEST_F(SaveGameHelperTest, ChangesReachThePreferenceStoreAtTheEndOfTheirFrame)
{
    SaveGameHelper::SetInt("n", 1);
    SaveGameHelper::SetBoolean("b", true);
    EXPECT_EQ(Persisted(), "<absent>") << "written once, when the frame ends";
    Frames(1);
    EXPECT_EQ(Persisted(), R"({"b":true,"n":1})");
    EXPECT_FALSE(SaveGameHelper::IsDirty());
    // Planted text reveals an unwanted write: a helper that saved on every frame would replace it.
    Store().SetString(SAVE_KEY, "written by someone else");
    Frames(1);
    EXPECT_EQ(Persisted(), "written by someone else") << "a frame without changes writes nothing";
    SaveGameHelper::DeleteKey("b");
    Frames(1);
    EXPECT_EQ(Persisted(), R"({"n":1})");
}

TEST_F(SaveGameHelperTest, ChangesAreWrittenAtOnceWhilePausedAndAtQuit)
{
    SaveGameHelper::SetInt("n", 1);
    Pause();
    EXPECT_EQ(Persisted(), R"({"n":1})");
    SaveGameHelper::SetInt("n", 2);
    EXPECT_EQ(Persisted(), R"({"n":2})") << "while paused a change is written at once";
    // Resuming goes back to waiting for the frame's end, so the 3 stays in memory until the quit
    // writes it.
    Resume();
    SaveGameHelper::SetInt("n", 3);
    EXPECT_EQ(Persisted(), R"({"n":2})");
    Engine().NotifyApplicationQuit();
    EXPECT_EQ(Persisted(), R"({"n":3})");
}

TEST_F(SaveGameHelperTest, ExactKindGettersRaiseOnAnotherKind)
{
    // Import supplies a null next to ordinary values. Its integers are held as 64-bit, so the
    // 3000000000 loads, but it is above the 32-bit limit of 2147483647 and GetInt must raise
    // instead of wrapping.
    ASSERT_TRUE(SaveGameHelper::Import(R"({"i":1,"s":"x","null":null,"big":3000000000,"b":true})"));
    ExpectValueError(e_SaveGameValueError::e_TypeMismatch, [] { SaveGameHelper::GetBoolean("s", false); });
    ExpectValueError(e_SaveGameValueError::e_TypeMismatch, [] { SaveGameHelper::GetString("i"); });
    ExpectValueError(e_SaveGameValueError::e_TypeMismatch, [] { SaveGameHelper::GetDouble("i", 0.0); });
    ExpectValueError(e_SaveGameValueError::e_TypeMismatch, [] { SaveGameHelper::GetLong("b", 0); });
    ExpectValueError(e_SaveGameValueError::e_NullValue, [] { SaveGameHelper::GetBoolean("null", true); });
    ExpectValueError(e_SaveGameValueError::e_NullValue, [] { SaveGameHelper::GetLong("null", 0); });
    ExpectValueError(e_SaveGameValueError::e_Overflow, [] { SaveGameHelper::GetInt("big", 0); });
    // A stored null is not a missing key, so GetString gives an empty text and not the default.
    EXPECT_EQ(SaveGameHelper::GetString("null", "default"), "");
    // On another kind GetInt and GetFloat give the default and warn instead of throwing.
    EXPECT_EQ(SaveGameHelper::GetInt("s", 4), 4);
    EXPECT_EQ(SaveGameHelper::GetFloat("null", 2.0f), 2.0f);
    EXPECT_EQ(Log().Lines(Eng::e_LogLevel::Warning),
              (std::vector<std::string>{"Get: s: Reading integer from a key of type: String",
                                        "Get: null: Reading float from a key of type: Null"}));
    EXPECT_EQ(SaveGameHelper::GetLong("big", 0), 3000000000);
}

TEST_F(SaveGameHelperTest, CollectionsAndEnumerationsRoundTrip)
{
    enum class e_Mode : uint8_t { e_A, e_B, e_C };
    // The keys $type and $values are also the names the written form uses for its own marks, so
    // entries with these names must not be mixed up with them.
    const std::map<std::string, double> totals{{"$type", 1.5}, {"$values", -2.0}, {"plain", 0.0}};
    // JSON names are text, so these keys have to be turned back into integers; -4 tests the sign
    // and 10000000000 a value beyond 32 bits.
    const std::map<int64_t, bool> flags{{-4, true}, {10000000000, false}};
    const std::set<std::string> names{"x", "y"};
    SaveGameHelper::SetDictionary("totals", totals);
    SaveGameHelper::SetDictionary("flags", flags);
    SaveGameHelper::SetHashSet("names", names);
    SaveGameHelper::SetEnumeration("mode", e_Mode::e_C);
    Pause();
    Restart();
    EXPECT_EQ((SaveGameHelper::GetDictionary<std::string, double>("totals")), totals);
    EXPECT_EQ((SaveGameHelper::GetDictionary<int64_t, bool>("flags")), flags);
    EXPECT_EQ(SaveGameHelper::GetHashSet<std::string>("names"), names);
    EXPECT_EQ(SaveGameHelper::GetEnumeration("mode", e_Mode::e_A), e_Mode::e_C);
    EXPECT_EQ(SaveGameHelper::GetNullableEnumeration<e_Mode>("absent"), std::nullopt);
    // Collections are read with their exact element types: Double does not serve as float, nor
    // String as int32_t.
    ExpectValueError(e_SaveGameValueError::e_TypeMismatch,
                     [] { SaveGameHelper::GetDictionary<std::string, float>("totals"); });
    ExpectValueError(e_SaveGameValueError::e_TypeMismatch, [] { SaveGameHelper::GetHashSet<int32_t>("names"); });

    // The enumeration is based on uint8_t, whose largest value is 255, so 300 must raise and not
    // be cut down to 44.
    SaveGameHelper::SetInt("wide", 300);
    ExpectValueError(e_SaveGameValueError::e_Overflow, [] { SaveGameHelper::GetEnumeration<e_Mode>("wide"); });
}

TEST_F(SaveGameHelperTest, ImportReplacesTheStoreAndWritesTheTextThrough)
{
    SaveGameHelper::SetBoolean("old", true);
    // Spacing, a repeated 2 and a $type placed after $values are all accepted. The store keeps
    // this text as given, while Export builds its own from memory: compact, with $type first and
    // the 2 only once.
    const std::string text = R"({ "n": 1, "r": 2.5, "s": "t", "set": {"$values": [1, 2, 2], "$type": "HashSet<Int32>"} })";
    EXPECT_TRUE(SaveGameHelper::Import(text));
    EXPECT_EQ(Persisted(), text) << "the imported text is stored unchanged";
    EXPECT_FALSE(SaveGameHelper::HasKey("old"));
    EXPECT_EQ(SaveGameHelper::GetLong("n", 0), 1);
    EXPECT_EQ(SaveGameHelper::GetDouble("r", 0), 2.5);
    EXPECT_EQ(SaveGameHelper::GetHashSet<int32_t>("set"), (std::set<int32_t>{1, 2}));
    EXPECT_EQ(SaveGameHelper::Export(),
              R"({"n":1,"r":2.5,"s":"t","set":{"$type":"HashSet<Int32>","$values":[1,2]}})");
}

class SaveGameImportRejectTest : public SaveGameHelperTest, public testing::WithParamInterface<const char*> {};

TEST_P(SaveGameImportRejectTest, LeavesTheStoreAsItWas)
{
    SaveGameHelper::SetInt("kept", 5);
    Pause();
    Resume();
    const std::string before = Persisted();

    EXPECT_FALSE(SaveGameHelper::Import(GetParam()));
    EXPECT_EQ(SaveGameHelper::GetInt("kept", 0), 5);
    EXPECT_EQ(Persisted(), before);
    EXPECT_EQ(Log().Count(Eng::e_LogLevel::Exception), 1u);
}

// Refused are texts that are not a complete JSON object, arrays and objects without a $type, an
// unknown element type, and entries that do not fit the declared one, such as key x for Int32 or
// 3000000000 in a set of Int32. The last number, 18446744073709551615, is above the signed 64-bit
// limit of 9223372036854775807.
INSTANTIATE_TEST_SUITE_P(Texts, SaveGameImportRejectTest,
                         testing::Values("not json", "{\"a\":1", "[1,2]", "5", "\"text\"", "null",
                                         R"({"a":[1]})", R"({"a":{"b":1}})",
                                         R"({"a":{"$type":"Dictionary<String,Int32>","x":"y"}})",
                                         R"({"a":{"$type":"Dictionary<Int32,Int32>","x":1}})",
                                         R"({"a":{"$type":"HashSet<Int32>","$values":[3000000000]}})",
                                         R"({"a":{"$type":"HashSet<Thing>","$values":[]}})",
                                         R"({"a":18446744073709551615})"));

const std::string BACKUP_KEY(SaveGameHelper::DAMAGED_BACKUP_KEY);

TEST_F(SaveGameHelperTest, UnreadableSavedTextIsMovedToTheBackupBeforeItIsWrittenOver)
{
    Store().SetString(SAVE_KEY, "{broken");
    EXPECT_EQ(SaveGameHelper::GetInt("n", 7), 7);
    EXPECT_EQ(Log().Count(Eng::e_LogLevel::Exception), 1u);
    Frames(2);
    EXPECT_EQ(Persisted(), "{broken") << "nothing changed yet: nothing is written";
    // The first change causes a write, and the damaged text must be in the backup by then, as the
    // write replaces the copy under the main key.
    SaveGameHelper::SetInt("n", 1);
    Frames(1);
    EXPECT_EQ(Store().GetString(BACKUP_KEY, "<absent>"), "{broken");
    EXPECT_EQ(Persisted(), R"({"n":1})");
    EXPECT_FALSE(SaveGameHelper::IsMemoryOnly());
}

// The backup holds one text and is not written over. With it taken, moving the new damage there
// would lose the older one and saving would lose the newer one, so neither key is written at the
// frame's end, the pause or the quit.
TEST_F(SaveGameHelperTest, UnreadableTextIsLeftAloneWhenTheBackupHoldsAnotherOne)
{
    Store().SetString(BACKUP_KEY, "{older damage");
    Store().SetString(SAVE_KEY, "{newer damage");
    SaveGameHelper::SetBoolean("KestrovaPrivacyHelperGdprComplete", true);
    Frames(1);
    Pause();
    Engine().NotifyApplicationQuit();
    EXPECT_EQ(Persisted(), "{newer damage");
    EXPECT_EQ(Store().GetString(BACKUP_KEY, ""), "{older damage");
    EXPECT_TRUE(SaveGameHelper::IsMemoryOnly());
    EXPECT_TRUE(SaveGameHelper::GetBoolean("KestrovaPrivacyHelperGdprComplete")) << "the kit runs on in memory";
    EXPECT_EQ(Log().Count(Eng::e_LogLevel::Error), 1u);
}

// The key of the store holding a number (another program, an old build): reading it as text gives
// nothing, and writing text would replace the number for good.
TEST_F(SaveGameHelperTest, AKeyOfAnotherTypeIsLoggedAndLeftUntouched)
{
    Store().SetInt(SAVE_KEY, 42);
    // This first read loads the store and already switches the helper to memory only; the later
    // set, frame, pause and quit must all leave the number 42 in place.
    EXPECT_EQ(SaveGameHelper::GetString("AbHelperMode", "none"), "none");
    EXPECT_EQ(Log().Count(Eng::e_LogLevel::Error), 1u);
    EXPECT_TRUE(SaveGameHelper::IsMemoryOnly());
    SaveGameHelper::SetString("AbHelperMode", "Default Pool");
    Frames(1);
    Pause();
    Engine().NotifyApplicationQuit();
    EXPECT_EQ(Store().GetInt(SAVE_KEY, 0), 42);
    EXPECT_FALSE(Store().HasKey(BACKUP_KEY));
    EXPECT_EQ(SaveGameHelper::GetString("AbHelperMode"), "Default Pool");
}

// The counterpart of the damage tests: readable text is replaced without a backup and without an
// error or exception in the log.
TEST_F(SaveGameHelperTest, AReadableStoreIsWrittenOverAsUsual)
{
    Store().SetString(SAVE_KEY, R"({"n":1})");
    SaveGameHelper::SetInt("n", 2);
    Frames(1);
    EXPECT_EQ(Persisted(), R"({"n":2})");
    EXPECT_FALSE(Store().HasKey(BACKUP_KEY));
    EXPECT_EQ(Log().Count(Eng::e_LogLevel::Error) + Log().Count(Eng::e_LogLevel::Exception), 0u);
}

// A plain TEST, as the fixture would bring up an engine. The assertion makes sure that no engine
// is current, since both throws depend on it, and the resets before it must work without one.
TEST(SaveGameHelperWithoutEngine, ThrowsInvalidOperation)
{
    SaveGameHelper::ResetForTests();
    PauseHelper::ResetForTests();
    ASSERT_FALSE(Eng::Engine::HasCurrent());
    EXPECT_THROW(SaveGameHelper::GetInt("n", 0), Kestrova::InvalidOperationError);
    EXPECT_THROW(PauseHelper::Activate(), Kestrova::InvalidOperationError);
}

} // namespace
