/*
 * Checks how JsonDotNetHelper turns objects into JSON text and back. The sample classes in
 * JsonSample each have a static Describe that registers fields on a JsonClass, and that
 * description decides which members take part, under what name and in what order. Writing tests
 * compare whole strings, so order and number format matter. Reading tests look at the returned
 * optional, which is empty on failure, and at the log captured by the shared fixture. An invalid
 * description throws when writing, but when reading it is logged and gives an empty result.
 */
#include "kit/json/JsonDotNetHelper.h"
#include "kit/json/JsonDotNetHelperObject.h"
#include "kit/json/ScriptableObjectContractResolver.h"

#include "engine/Log.h"
#include "kit/InvalidOperationError.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace JsonSample {

using KestrovaHelper::JsonClass;
using KestrovaHelper::JsonEnumName;

// BigPear has the value 1, which is what a field writes unless its description asks for
// EnumerationAsString.
enum class e_Fruit { Apple, BigPear };

// The parameter has no name because only its type matters: it selects this table for e_Fruit. The
// array size has to grow with the enumeration.
constexpr std::array<JsonEnumName<e_Fruit>, 2> JsonEnumNames(e_Fruit)
{
    return {{{e_Fruit::Apple, "Apple"}, {e_Fruit::BigPear, "BigPear"}}};
}

struct Plain {
    int Level = 0;
    std::string Title;
    float Ratio = 0.0f;
    std::vector<int> Scores;
    std::map<std::string, double> Totals;
    std::optional<int> Maybe;
    e_Fruit Fruit = e_Fruit::Apple;

    // The order of these calls is the order of the members in the JSON text, so moving a line
    // changes the string that PlainValuesRoundTrip expects.
    static void Describe(JsonClass<Plain>& type)
    {
        type.TypeName("Plain");
        type.Field("Level", &Plain::Level);
        type.Field("Title", &Plain::Title);
        type.Field("Ratio", &Plain::Ratio);
        type.Field("Scores", &Plain::Scores);
        type.Field("Totals", &Plain::Totals);
        type.Field("Maybe", &Plain::Maybe);
        type.Field("Fruit", &Plain::Fruit);
    }
};

class Marked {
public:
    // The integer defaults all differ, so a written number shows which member it came from, and a
    // default that is still there after reading shows that the member was left alone.
    int Visible = 1;
    int Renamed = 2;
    e_Fruit Kind = e_Fruit::BigPear;
    e_Fruit Lower = e_Fruit::BigPear;
    int Skipped = 3;

    int Hidden() const { return m_Hidden; }
    int Included() const { return m_Included; }
    void SetPrivate(int hidden, int included)
    {
        m_Hidden = hidden;
        m_Included = included;
    }

    // As a static member, Describe may name the private fields, which code outside the class could
    // not do.
    static void Describe(JsonClass<Marked>& type)
    {
        type.TypeName("Marked");
        type.Field("Visible", &Marked::Visible);
        // The new name replaces the field's own name in both directions; the key "Renamed" then
        // means nothing to the reader.
        type.Field("Renamed", &Marked::Renamed).Name("renamed_value");
        type.Field("Kind", &Marked::Kind).EnumerationAsString();
        // The first argument is the JSON name and the second asks for lower case, so BigPear is
        // written as "fruit":"bigpear".
        type.Field("Lower", &Marked::Lower).EnumerationAsString("fruit", true);
        type.Field("Skipped", &Marked::Skipped).Ignore();
        // A NonPublic field takes part only when the caller passes true for private variables.
        // Include on the next field lifts that condition, so m_Included is written and read either
        // way.
        type.Field("m_Hidden", &Marked::m_Hidden).NonPublic();
        type.Field("m_Included", &Marked::m_Included).NonPublic().Include();
    }

private:
    int m_Hidden = 4;
    int m_Included = 5;
};

struct OptIn {
    int Chosen = 1;
    int Other = 2;
    int Named = 3;

    static void Describe(JsonClass<OptIn>& type)
    {
        // With OptIn a field needs Include or a Name of its own to take part. Other has neither
        // and stays out even when private variables are asked for, leaving {"Chosen":1,"n":3}.
        type.TypeName("OptIn").OptIn();
        type.Field("Chosen", &OptIn::Chosen).Include();
        type.Field("Other", &OptIn::Other);
        type.Field("Named", &OptIn::Named).Name("n");
    }
};

struct NotAnEnumeration {
    int Count = 0;
    static void Describe(JsonClass<NotAnEnumeration>& type)
    {
        // Asking for enumeration names on an int compiles, and is refused only when the
        // description is used at run time.
        type.Field("Count", &NotAnEnumeration::Count).EnumerationAsString();
    }
};

struct ConvertedEnumeration {
    e_Fruit Fruit = e_Fruit::Apple;
    static void Describe(JsonClass<ConvertedEnumeration>& type)
    {
        // The field gets a converter first and then asks for enumeration names, which would
        // replace it. That conflict is an error, and its message names the converter, so the
        // string "FruitConverter" must match the expected text.
        type.Field("Fruit", &ConvertedEnumeration::Fruit)
            .Converter(
                "FruitConverter", [](const e_Fruit&) { return KestrovaHelper::JsonNode("fruit"); },
                [](const KestrovaHelper::JsonNode&) { return e_Fruit::Apple; })
            .EnumerationAsString();
    }
};

struct SameName {
    int A = 0;
    int B = 0;
    static void Describe(JsonClass<SameName>& type)
    {
        type.TypeName("SameName");
        type.Field("A", &SameName::A);
        // Renaming B to "A" collides with the field registered just above, as two members cannot
        // share one JSON name.
        type.Field("B", &SameName::B).Name("A");
    }
};

// The virtual destructor lets a unique_ptr<Animal> delete a Dog correctly and makes the type
// polymorphic, which the dynamic_cast checks in the tests need.
struct Animal {
    virtual ~Animal() = default;
    std::string Name;
    // Only declared here; the body follows Dog, so that Derived<Dog>() sees a complete type.
    static void Describe(JsonClass<Animal>& type);
};

struct Dog : Animal {
    int Legs = 4;
    static void Describe(JsonClass<Dog>& type)
    {
        // Base<Animal>() brings in the fields of Animal ahead of Dog's own, so a dog is written
        // with Name before Legs.
        type.TypeName("Dog").Base<Animal>();
        type.Field("Legs", &Dog::Legs);
    }
};

void Animal::Describe(JsonClass<Animal>& type)
{
    // Listing Dog here is what lets a "$type" of "Dog" be accepted where an Animal is declared. A
    // tag that is not listed, such as "Cat", is refused.
    type.TypeName("Animal").Derived<Dog>();
    type.Field("Name", &Animal::Name);
}

// Star is declared as Animal but may hold a Dog, which is the case type tags exist for. The
// unique_ptr also makes Zoo movable but not copyable.
struct Zoo {
    std::unique_ptr<Animal> Star;
    std::vector<int> Ids;
    static void Describe(JsonClass<Zoo>& type)
    {
        type.TypeName("Zoo");
        type.Field("Star", &Zoo::Star);
        type.Field("Ids", &Zoo::Ids);
    }
};

// A type that contains itself, so its JSON can be nested to any depth.
struct Node {
    std::vector<Node> Children;
    static void Describe(JsonClass<Node>& type) { type.TypeName("Node").Field("Children", &Node::Children); }
};

// The fields name and hideFlags are left out under ScriptableObjectContractResolver and written
// under the default policy, while Power is written under both.
struct Asset {
    std::string name = "engine";
    int hideFlags = 1;
    int Power = 2;
    static void Describe(JsonClass<Asset>& type)
    {
        type.TypeName("Asset");
        type.Field("name", &Asset::name);
        type.Field("hideFlags", &Asset::hideFlags);
        type.Field("Power", &Asset::Power);
    }
};

} // namespace JsonSample

namespace {

using KestrovaHelper::JsonDotNetHelper;
using KestrovaHelper::JsonTypeHandling;
using namespace JsonSample;

class JsonDotNetHelperTest : public testing::Test {
protected:
    Eng::CaptureLogSink Log;
    // Declared after Log because it is constructed from it; members are destroyed in reverse
    // order, so the scope ends while the sink still exists.
    Eng::ScopedLogSink Scope{Log};
};

TEST_F(JsonDotNetHelperTest, PlainValuesRoundTrip)
{
    Plain plain;
    plain.Level = -3;
    plain.Title = "T\"1";
    // A float has to be written in its short form, 0.1, and not with the digits it gains as a
    // double, yet still read back to the identical float.
    plain.Ratio = 0.1f;
    plain.Scores = {1, 2};
    // JSON has no number for NaN, so it is written as the string "NaN". The map sorts its keys,
    // which puts "nan" before "x", and 2.0 keeps its decimal so that it still looks like a
    // floating-point value.
    plain.Totals = {{"x", 2.0}, {"nan", std::nan("")}};
    plain.Maybe = 7;
    plain.Fruit = e_Fruit::BigPear;
    const std::string json = JsonDotNetHelper::SerialiseObject(plain);
    EXPECT_EQ(json, R"({"Level":-3,"Title":"T\"1","Ratio":0.1,"Scores":[1,2],"Totals":{"nan":"NaN","x":2.0},)"
                    R"("Maybe":7,"Fruit":1})");

    const auto read = JsonDotNetHelper::DeserialiseObject<Plain>(json);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Level, -3);
    EXPECT_EQ(read->Title, "T\"1");
    EXPECT_EQ(read->Ratio, 0.1f);
    EXPECT_EQ(read->Scores, plain.Scores);
    // NaN is unequal to itself, so this entry needs isnan and the map cannot be compared as a
    // whole.
    EXPECT_TRUE(std::isnan(read->Totals.at("nan")));
    EXPECT_EQ(read->Maybe, 7);
    EXPECT_EQ(read->Fruit, e_Fruit::BigPear);
    // The last argument asks for indented text: the brace stands at position 0, so the line break
    // and the two spaces before "Level" start at position 1.
    EXPECT_EQ(JsonDotNetHelper::SerialiseObject(plain, false, JsonTypeHandling::Off, true).find("\n  \"Level\""), 1u);
}

// Write is a function so that the serialising call runs inside the test body, under the fixture's
// log sink, and not while the parameters are being set up.
struct PolicyCase {
    const char* Name;
    std::function<std::string()> Write;
    const char* Expected;
};

class JsonMemberPolicyTest : public JsonDotNetHelperTest, public testing::WithParamInterface<PolicyCase> {};

TEST_P(JsonMemberPolicyTest, WritesTheChosenMembers) { EXPECT_EQ(GetParam().Write(), GetParam().Expected); }

// The two Marked cases differ only in m_Hidden, which appears in its described place before
// m_Included once private variables are asked for; Skipped is absent from both. Asset is written
// under both policies to show that the resolver, not the description, drops its two fields. Name
// becomes part of the test name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Members, JsonMemberPolicyTest,
    testing::Values(
        PolicyCase{"PublicAndIncluded", [] { return JsonDotNetHelper::SerialiseObject(Marked{}); },
                   R"({"Visible":1,"renamed_value":2,"Kind":"BigPear","fruit":"bigpear","m_Included":5})"},
        PolicyCase{"WithPrivate", [] { return JsonDotNetHelper::SerialiseObject(Marked{}, true); },
                   R"({"Visible":1,"renamed_value":2,"Kind":"BigPear","fruit":"bigpear","m_Hidden":4,"m_Included":5})"},
        PolicyCase{"OptInClass", [] { return JsonDotNetHelper::SerialiseObject(OptIn{}, true); },
                   R"({"Chosen":1,"n":3})"},
        PolicyCase{"SettingsAsset",
                   [] { return JsonDotNetHelper::SerialiseObject(Asset{}, KestrovaHelper::ScriptableObjectContractResolver::Default()); },
                   R"({"Power":2})"},
        PolicyCase{"AssetWithDefaultPolicy", [] { return JsonDotNetHelper::SerialiseObject(Asset{}); },
                   R"({"name":"engine","hideFlags":1,"Power":2})"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(JsonDotNetHelperTest, MarkedMembersReadBackUnderTheirNames)
{
    // "Renamed" is an unknown key here and is passed over without failing the read. Kind accepts
    // "apple" although it is written as "Apple", so names are matched without regard to case.
    const auto read = JsonDotNetHelper::DeserialiseObject<Marked>(
        R"({"Visible":10,"Renamed":99,"renamed_value":20,"Kind":"apple","fruit":"bigpear","Skipped":30,"m_Hidden":40,"m_Included":50})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Visible, 10);
    EXPECT_EQ(read->Renamed, 20) << "only the JSON name counts";
    EXPECT_EQ(read->Kind, e_Fruit::Apple);
    EXPECT_EQ(read->Lower, e_Fruit::BigPear);
    EXPECT_EQ(read->Skipped, 3) << "ignored";
    EXPECT_EQ(read->Hidden(), 4) << "not public and private variables not asked for";
    EXPECT_EQ(read->Included(), 50);

    const auto withPrivate = JsonDotNetHelper::DeserialiseObject<Marked>(R"({"m_Hidden":40})", true);
    ASSERT_TRUE(withPrivate);
    EXPECT_EQ(withPrivate->Hidden(), 40);
}

// Read returns a bool because each case reads a different type; has_value() reduces them to one
// signature.
struct InvalidDescriptionCase {
    const char* Name;
    std::function<std::string()> Write;
    std::function<bool()> Read;
    const char* Message;
};

class JsonInvalidDescriptionTest : public JsonDotNetHelperTest,
                                   public testing::WithParamInterface<InvalidDescriptionCase> {};

TEST_P(JsonInvalidDescriptionTest, WritingThrowsAndReadingLogs)
{
    try {
        // The next line is reached only if Write does not throw, so a description that is wrongly
        // accepted fails the test.
        GetParam().Write();
        ADD_FAILURE() << "expected an invalid-operation error";
    } catch (const Kestrova::InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), GetParam().Message);
    }
    // Reading must not let the error escape: it returns an empty optional and logs the same
    // message that writing throws.
    EXPECT_FALSE(GetParam().Read());
    EXPECT_TRUE(Log.Contains(Eng::e_LogLevel::Exception, GetParam().Message));
}

// The text read is "{}", which is valid and has no members, so the failure can come only from the
// description. It is therefore checked even when no field is met in the text.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, JsonInvalidDescriptionTest,
    testing::Values(
        InvalidDescriptionCase{"NotAnEnumeration",
                               [] { return JsonDotNetHelper::SerialiseObject(NotAnEnumeration{}); },
                               [] { return JsonDotNetHelper::DeserialiseObject<NotAnEnumeration>("{}").has_value(); },
                               "Cannot convert: Count: with StringEnumConverter"},
        InvalidDescriptionCase{
            "ConverterAlready", [] { return JsonDotNetHelper::SerialiseObject(ConvertedEnumeration{}); },
            [] { return JsonDotNetHelper::DeserialiseObject<ConvertedEnumeration>("{}").has_value(); },
            "Would override custom propery converter: FruitConverter: because of attribute: SerialiseEnumerationAsString"},
        InvalidDescriptionCase{"DuplicateName", [] { return JsonDotNetHelper::SerialiseObject(SameName{}); },
                               [] { return JsonDotNetHelper::DeserialiseObject<SameName>("{}").has_value(); },
                               "A member with the name 'A' already exists on 'SameName'"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Builds a zoo whose star is a Dog behind an Animal pointer. It returns a fresh object on each
// call, as a Zoo cannot be copied.
Zoo DogZoo()
{
    Zoo zoo;
    auto dog = std::make_unique<Dog>();
    dog->Name = "Rex";
    zoo.Star = std::move(dog);
    zoo.Ids = {1};
    return zoo;
}

struct TagCase {
    const char* Name;
    JsonTypeHandling Handling;
    bool Derived;
    const char* Expected;
};

class JsonTypeTagTest : public JsonDotNetHelperTest, public testing::WithParamInterface<TagCase> {};

TEST_P(JsonTypeTagTest, WritesTagsWhereTheHandlingAsks)
{
    Zoo zoo = DogZoo();
    // Without Derived the star is a plain Animal, so its actual and declared types agree.
    if (!GetParam().Derived) {
        zoo.Star = std::make_unique<Animal>();
        zoo.Star->Name = "Generic";
    }
    EXPECT_EQ(JsonDotNetHelper::SerialiseObject(zoo, false, GetParam().Handling), GetParam().Expected);
}

// Auto adds "$type" only where the actual type differs from the declared one: a Dog in Star is
// tagged, an Animal is not. On also tags the root and the list, and since an array has no place
// for a tag, [1] becomes an object with "$type" and "$values".
INSTANTIATE_TEST_SUITE_P(
    Handling, JsonTypeTagTest,
    testing::Values(TagCase{"OffDerived", JsonTypeHandling::Off, true, R"({"Star":{"Name":"Rex","Legs":4},"Ids":[1]})"},
                    TagCase{"AutoDerived", JsonTypeHandling::Auto, true,
                            R"({"Star":{"$type":"Dog","Name":"Rex","Legs":4},"Ids":[1]})"},
                    TagCase{"AutoDeclared", JsonTypeHandling::Auto, false, R"({"Star":{"Name":"Generic"},"Ids":[1]})"},
                    TagCase{"OnDeclared", JsonTypeHandling::On, false,
                            R"({"$type":"Zoo","Star":{"$type":"Animal","Name":"Generic"},)"
                            R"("Ids":{"$type":"List<Int32>","$values":[1]}})"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(JsonDotNetHelperTest, TagsRestoreTheDerivedTypeWhereverTheyStand)
{
    // The tags stand last on purpose: "Legs" comes before the reader has met "Dog", and "$values"
    // before the list's type. The reader must find the tag before it chooses which type to create.
    const char* json = R"({"Ids":{"$values":[5],"$type":"List<Int32>"},"Star":{"Legs":3,"Name":"Rex","$type":"Dog"}})";
    const auto read = JsonDotNetHelper::DeserialiseObject<Zoo>(json);
    ASSERT_TRUE(read);
    const auto* dog = dynamic_cast<const Dog*>(read->Star.get());
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->Legs, 3);
    EXPECT_EQ(dog->Name, "Rex");
    EXPECT_EQ(read->Ids, std::vector<int>{5});

    // With Off the "Dog" tag has no effect, and "Legs", which Animal does not describe, does not
    // make the read fail.
    const auto untagged = JsonDotNetHelper::DeserialiseObject<Zoo>(R"({"Star":{"Legs":3,"$type":"Dog"}})", false,
                                                                   JsonTypeHandling::Off);
    ASSERT_TRUE(untagged);
    EXPECT_EQ(dynamic_cast<const Dog*>(untagged->Star.get()), nullptr) << "Off reads no tags";
}

struct BadTextCase {
    const char* Name;
    const char* Json;
    const char* Logged;
};

class JsonBadTextTest : public JsonDotNetHelperTest, public testing::WithParamInterface<BadTextCase> {};

TEST_P(JsonBadTextTest, LogsAndGivesNothing)
{
    EXPECT_EQ(JsonDotNetHelper::DeserialiseObject<Zoo>(GetParam().Json), std::nullopt);
    // Asserted and not merely expected, because the next check prints the first logged line and
    // needs it to exist.
    ASSERT_EQ(Log.Count(Eng::e_LogLevel::Exception), 1u);
    EXPECT_TRUE(Log.Contains(Eng::e_LogLevel::Exception, GetParam().Logged)) << Log.Lines(Eng::e_LogLevel::Exception)[0];
}

// RootTag uses a type that is known but unrelated to Zoo, while UnknownTag uses one that Animal
// does not list. In OutOfRange, 3000000000 is a valid integer but above the Int32 maximum of
// 2147483647, so it must be refused and not wrapped.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonBadTextTest,
    testing::Values(BadTextCase{"NotJson", "not json", "cannot read the JSON text"},
                    BadTextCase{"UnknownTag", R"({"Star":{"$type":"Cat"}})",
                                "Type specified in JSON 'Cat' is not compatible with 'Animal'"},
                    BadTextCase{"RootTag", R"({"$type":"Dog"})", "Type specified in JSON 'Dog' is not compatible with 'Zoo'"},
                    BadTextCase{"WrongKind", R"({"Ids":["x"]})", "Zoo.Ids: Expected an integer"},
                    BadTextCase{"OutOfRange", R"({"Ids":[3000000000]})", "Expected a value in the range of Int32"},
                    BadTextCase{"NotAnObject", "[]", "Expected an object for Zoo"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The text is well formed, with each opening matched by its closing, so depth is the only thing
// wrong with it. The limit of 64 levels has to stop the reader long before recursion through 10000
// nodes could exhaust the stack.
TEST_F(JsonDotNetHelperTest, DeepNestingIsAnErrorNotACrash)
{
    std::string json;
    for (int i = 0; i < 10000; ++i)
        json += R"({"Children":[)";
    for (int i = 0; i < 10000; ++i)
        json += "]}";
    EXPECT_EQ(JsonDotNetHelper::DeserialiseObject<Node>(json), std::nullopt);
    EXPECT_TRUE(Log.Contains(Eng::e_LogLevel::Exception, "nested deeper than 64 levels"));
}

TEST_F(JsonDotNetHelperTest, HelperObjectForwardsToTheStaticCalls)
{
    KestrovaHelper::JsonDotNetHelperObject helper;
    KestrovaHelper::IJsonHelperObject& json = helper;
    const std::string text = json.SerialiseObject(DogZoo(), false, JsonTypeHandling::Auto, false);
    // The static call leaves out the handling and still has to match text written with Auto, so
    // its default tags the Dog too.
    EXPECT_EQ(text, JsonDotNetHelper::SerialiseObject(DogZoo()));
    const auto read = json.DeserialiseObject<Zoo>(text, false, JsonTypeHandling::Auto);
    ASSERT_TRUE(read);
    EXPECT_NE(dynamic_cast<const Dog*>(read->Star.get()), nullptr);
    EXPECT_EQ(json.DeserialiseObject<Zoo>("{", false, JsonTypeHandling::Auto), std::nullopt);
}

} // namespace
