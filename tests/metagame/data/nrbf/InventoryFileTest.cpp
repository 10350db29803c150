// The inventory file's bytes: a small inventory written exactly as worked out by hand from the
// binary object format's record layouts, round trips of empty, single and large inventories, and
// the reader's refusals of files it must not accept (each with one line).

#include "metagame/data/nrbf/InventoryFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using Kav::Metagame::Items::BinaryDeserialize;
using Kav::Metagame::Items::BinarySerialize;
using Kav::Metagame::Items::e_ItemRarity;
using Kav::Metagame::Items::InventoryData;

// Builds expected bytes from hand-written values: raw bytes, little-endian int32s and
// length-prefixed strings (one length byte below 128).
class Bytes {
public:
    Bytes& Raw(std::initializer_list<int> values)
    {
        for (int value : values)
            m_Bytes.push_back(static_cast<char>(value));
        return *this;
    }
    Bytes& Int(int32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_Bytes.push_back(static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF));
        return *this;
    }
    Bytes& Text(int length, const std::string& text)
    {
        m_Bytes.push_back(static_cast<char>(length));
        m_Bytes += text;
        return *this;
    }
    const std::string& Get() const { return m_Bytes; }

private:
    std::string m_Bytes;
};

std::vector<InventoryData> SmallInventory()
{
    return {{"Ring", 3, e_ItemRarity::Rare, true}, {"Bow", 1, e_ItemRarity::Common, false}};
}

// The two items above, record by record.
std::string SmallInventoryBytes()
{
    Bytes b;
    // SerializedStreamHeader: record 0, root id 1, header id -1, version 1.0.
    b.Raw({0x00}).Int(1).Int(-1).Int(1).Int(0);
    // BinaryLibrary: record 12, library id 2, "Assembly-CSharp" (15 bytes).
    b.Raw({0x0C}).Int(2).Text(15, "Assembly-CSharp");
    // BinaryArray: record 7, object id 1, shape 0 (single), rank 1, length 2, element type 4
    // (class) with its class info: the name (32 bytes) and library 2.
    b.Raw({0x07}).Int(1).Raw({0x00}).Int(1).Int(2).Raw({0x04});
    b.Text(32, "Kav.Metagame.Items.InventoryData").Int(2);

    // Element 1. ClassWithMembersAndTypes: record 5, object id 3, the class name, 4 members.
    b.Raw({0x05}).Int(3).Text(32, "Kav.Metagame.Items.InventoryData").Int(4);
    b.Text(6, "ItemID").Text(5, "Level").Text(6, "Rarity").Text(10, "IsEquipped");
    // Member types: string 1, primitive 0, class 4, primitive 0.
    b.Raw({0x01, 0x00, 0x04, 0x00});
    // Their extra infos: Level Int32 (8); Rarity's class (31 bytes) of library 2; IsEquipped
    // Boolean (1). Then the class's own library, 2.
    b.Raw({0x08}).Text(31, "Kav.Metagame.Items.e_ItemRarity").Int(2).Raw({0x01}).Int(2);
    // ItemID: BinaryObjectString, record 6, object id 4, "Ring".
    b.Raw({0x06}).Int(4).Text(4, "Ring");
    // Level 3.
    b.Int(3);
    // Rarity: ClassWithMembersAndTypes of the enumeration, object id 5, one member "value__" of
    // primitive type Int32, library 2; then its value 2 (Rare).
    b.Raw({0x05}).Int(5).Text(31, "Kav.Metagame.Items.e_ItemRarity").Int(1).Text(7, "value__");
    b.Raw({0x00, 0x08}).Int(2);
    b.Int(2);
    // IsEquipped: true.
    b.Raw({0x01});

    // Element 2. ClassWithId: record 1, object id 6, metadata of object 3.
    b.Raw({0x01}).Int(6).Int(3);
    // ItemID: string object 7, "Bow"; Level 1.
    b.Raw({0x06}).Int(7).Text(3, "Bow");
    b.Int(1);
    // Rarity: ClassWithId, object id 8, metadata of object 5; value 0 (Common).
    b.Raw({0x01}).Int(8).Int(5);
    b.Int(0);
    // IsEquipped: false.
    b.Raw({0x00});

    // MessageEnd: record 11.
    b.Raw({0x0B});
    return b.Get();
}

std::string Hex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
        out += ' ';
    }
    return out;
}

TEST(InventoryFileTest, ASmallInventoryIsWrittenRecordByRecord)
{
    const std::string expected = SmallInventoryBytes();
    EXPECT_EQ(Hex(BinarySerialize(SmallInventory())), Hex(expected));

    std::vector<InventoryData> read;
    std::string error;
    ASSERT_TRUE(BinaryDeserialize(expected, read, error)) << error;
    EXPECT_EQ(read, SmallInventory());
}

TEST(InventoryFileTest, InventoriesOfAnySizeComeBackUnchanged)
{
    std::vector<InventoryData> many;
    for (int32_t i = 0; i < 500; ++i)
        many.push_back({"Item " + std::to_string(i) + " \xC3\xA9", i - 3, static_cast<e_ItemRarity>(i % 5), i % 7 == 0});
    // A name of 200 bytes takes two length bytes.
    many.push_back({std::string(200, 'x'), INT32_MAX, e_ItemRarity::Legendary, true});
    const std::vector<std::vector<InventoryData>> cases = {{}, {{"Cloak", 12, e_ItemRarity::Epic, false}}, many};
    for (const auto& inventory : cases) {
        std::vector<InventoryData> read = {{"left over", 1, e_ItemRarity::Common, false}};
        std::string error;
        ASSERT_TRUE(BinaryDeserialize(BinarySerialize(inventory), read, error)) << error;
        EXPECT_EQ(read, inventory);
    }
}

TEST(InventoryFileTest, EveryTruncationIsRefusedWithOneLine)
{
    const std::string whole = SmallInventoryBytes();
    for (std::size_t size = 0; size < whole.size(); ++size) {
        std::vector<InventoryData> read = SmallInventory();
        std::string error;
        EXPECT_FALSE(BinaryDeserialize(whole.substr(0, size), read, error)) << size;
        EXPECT_FALSE(error.empty()) << size;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(read, SmallInventory()) << "a refused file leaves the output alone";
    }
}

// Replaces the bytes at an offset of the small file.
std::string Patched(std::size_t offset, const std::string& bytes)
{
    std::string file = SmallInventoryBytes();
    file.replace(offset, bytes.size(), bytes);
    return file;
}

constexpr std::size_t LIBRARY_NAME_AT = 17 + 6;
constexpr std::size_t ARRAY_AT = 17 + 21;
constexpr std::size_t ARRAY_LENGTH_AT = ARRAY_AT + 10;
constexpr std::size_t FIRST_CLASS_AT = ARRAY_AT + 1 + 4 + 1 + 4 + 4 + 1 + 33 + 4;
constexpr std::size_t FIRST_MEMBER_NAME_AT = FIRST_CLASS_AT + 1 + 4 + 33 + 4 + 1;

TEST(InventoryFileTest, FilesOfAnotherShapeAreRefusedWithOneLine)
{
    const std::string whole = SmallInventoryBytes();
    std::string trailing = whole + "x";
    std::string hugeFile = whole;
    hugeFile.resize((1u << 20) + 1, '\0');
    struct Case {
        const char* Name;
        std::string File;
        const char* Message;
    };
    const std::vector<Case> cases = {
        {"not a stream", "hello", "record type 104 where the stream header was expected at byte 0"},
        {"another library", Patched(LIBRARY_NAME_AT, "Assembly-CSharq"), "library \"Assembly-CSharq\""},
        {"an array of objects", Patched(ARRAY_AT, "\x10"), "record type 16 where the array of"},
        {"an array that promises more than the file holds", Patched(ARRAY_LENGTH_AT, std::string("\xFF\xFF\xFF\x7F", 4)),
         "array length 2147483647 that"},
        {"a negative array length", Patched(ARRAY_LENGTH_AT, std::string("\xFF\xFF\xFF\xFF", 4)), "array length -1"},
        {"another element class", Patched(ARRAY_AT + 16, "Kav.Metagame.Items.InventoryDatb"),
         "array element class \"Kav.Metagame.Items.InventoryDatb\""},
        {"members in another order", Patched(FIRST_MEMBER_NAME_AT, "ItemIX"), "member \"ItemIX\""},
        {"a string past the end", Patched(FIRST_MEMBER_NAME_AT - 1, "\xFF\x7F"), "a string of 16383 bytes with only"},
        {"a null record for an element", Patched(FIRST_CLASS_AT, "\x0A"), "record type 10 where an element"},
        {"bytes after the end", trailing, "1 bytes after the end record"},
        {"a file larger than any inventory", hugeFile, "more than the 1048576 bytes"},
    };
    for (const Case& c : cases) {
        std::vector<InventoryData> read;
        std::string error;
        EXPECT_FALSE(BinaryDeserialize(c.File, read, error)) << c.Name;
        EXPECT_NE(error.find(c.Message), std::string::npos) << c.Name << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.Name;
    }
}

TEST(InventoryFileTest, StringsMayBeSharedByReferenceOrNull)
{
    // A writer that shares one string between two elements refers back to it (record 9), and a
    // null ItemID (record 10) reads as an empty name.
    Bytes b;
    b.Raw({0x00}).Int(1).Int(-1).Int(1).Int(0);
    b.Raw({0x0C}).Int(2).Text(15, "Assembly-CSharp");
    b.Raw({0x07}).Int(1).Raw({0x00}).Int(1).Int(3).Raw({0x04}).Text(32, "Kav.Metagame.Items.InventoryData").Int(2);
    b.Raw({0x05}).Int(3).Text(32, "Kav.Metagame.Items.InventoryData").Int(4);
    b.Text(6, "ItemID").Text(5, "Level").Text(6, "Rarity").Text(10, "IsEquipped");
    b.Raw({0x01, 0x00, 0x04, 0x00, 0x08}).Text(31, "Kav.Metagame.Items.e_ItemRarity").Int(2).Raw({0x01}).Int(2);
    b.Raw({0x06}).Int(4).Text(4, "Ring").Int(1);
    b.Raw({0x05}).Int(5).Text(31, "Kav.Metagame.Items.e_ItemRarity").Int(1).Text(7, "value__").Raw({0x00, 0x08}).Int(2);
    b.Int(1).Raw({0x00});
    b.Raw({0x01}).Int(6).Int(3).Raw({0x09}).Int(4).Int(2).Raw({0x01}).Int(7).Int(5).Int(4).Raw({0x01});
    b.Raw({0x01}).Int(8).Int(3).Raw({0x0A}).Int(5).Raw({0x01}).Int(9).Int(5).Int(0).Raw({0x00});
    b.Raw({0x0B});

    std::vector<InventoryData> read;
    std::string error;
    ASSERT_TRUE(BinaryDeserialize(b.Get(), read, error)) << error;
    const std::vector<InventoryData> expected = {{"Ring", 1, e_ItemRarity::Uncommon, false},
                                                 {"Ring", 2, e_ItemRarity::Legendary, true},
                                                 {"", 5, e_ItemRarity::Common, false}};
    EXPECT_EQ(read, expected);

    // A reference to something that is not a string read before is refused.
    std::string dangling = b.Get();
    const std::size_t reference = dangling.find(std::string("\x09\x04\x00\x00\x00", 5));
    ASSERT_NE(reference, std::string::npos);
    dangling[reference + 1] = 0x05;
    EXPECT_FALSE(BinaryDeserialize(dangling, read, error));
    EXPECT_NE(error.find("reference 5 that is not a string read before"), std::string::npos) << error;
}

TEST(InventoryFileTest, IdsAndBooleansAreChecked)
{
    const std::string whole = SmallInventoryBytes();
    std::vector<InventoryData> read;
    std::string error;
    // The second element's ClassWithId reuses object id 3.
    const std::size_t second = whole.find(std::string("\x01\x06\x00\x00\x00\x03", 6));
    ASSERT_NE(second, std::string::npos);
    std::string reused = whole;
    reused[second + 1] = 0x03;
    EXPECT_FALSE(BinaryDeserialize(reused, read, error));
    EXPECT_NE(error.find("object id 3 that is null or already used"), std::string::npos) << error;

    // IsEquipped of 2.
    std::string boolean = whole;
    boolean[boolean.size() - 2] = 0x02;
    EXPECT_FALSE(BinaryDeserialize(boolean, read, error));
    EXPECT_NE(error.find("a boolean of 2"), std::string::npos) << error;

    // The second element's class reference names the rarity class instead.
    std::string crossed = whole;
    crossed[second + 5] = 0x05;
    EXPECT_FALSE(BinaryDeserialize(crossed, read, error));
    EXPECT_NE(error.find("class reference 5 that is not a Kav.Metagame.Items.InventoryData"), std::string::npos)
        << error;
}

} // namespace
