/*
 * Writes a list of InventoryData as a .NET binary formatter stream and reads the same narrow
 * layout back. BinarySerialize emits the header, one library record, one array record, then the
 * items in line and an end record. BinaryDeserialize checks the size and hands the bytes to
 * InventoryParser, which walks the records in the same sequence and compares names, types and ids
 * with what it expects. Class descriptions are written once and referred to by id afterwards, so
 * both sides keep track of ids. The output vector is replaced only when the whole stream has been
 * accepted.
 */
#include "metagame/data/nrbf/InventoryFile.h"

#include "metagame/data/nrbf/NrbfFormat.h"
#include "metagame/data/nrbf/NrbfReader.h"
#include "metagame/data/nrbf/NrbfWriter.h"

#include <array>
#include <span>
#include <unordered_map>
#include <unordered_set>

namespace Kav::Metagame::Items {

namespace {

using Nrbf::e_BinaryType;
using Nrbf::e_PrimitiveType;
using Nrbf::e_RecordType;
using Nrbf::NrbfReader;
using Nrbf::NrbfWriter;

constexpr int32_t ARRAY_ID = Nrbf::ROOT_ID;
constexpr int32_t LIBRARY_ID = 2;

// Writer and parser share this table, and its order is the order in which an item's values follow
// in the stream; changing it means changing BinarySerialize and Element as well.
constexpr std::array<std::string_view, 4> INVENTORY_MEMBERS = {"ItemID", "Level", "Rarity", "IsEquipped"};
// Pairs with INVENTORY_MEMBERS by position. Rarity is a class because the format stores an enum as
// an object with one number inside.
constexpr std::array<e_BinaryType, 4> INVENTORY_MEMBER_TYPES = {e_BinaryType::String, e_BinaryType::Primitive,
                                                                e_BinaryType::Class, e_BinaryType::Primitive};

uint8_t Number(e_BinaryType type) { return static_cast<uint8_t>(type); }
uint8_t Number(e_PrimitiveType type) { return static_cast<uint8_t>(type); }

// Ids in writing order after the array (1) and the library (2).
class IdCounter {
public:
    // The first call gives 3. With two items the ids run 3 (element), 4 (ItemID), 5 (rarity), then
    // 6, 7, 8.
    int32_t Next() { return m_Next++; }

private:
    int32_t m_Next = LIBRARY_ID + 1;
};

// Describes the class and stops before the member values, which BinarySerialize appends right
// after. The sequence is fixed: id, class name, member count, all names, all type bytes, extra
// type information, library id. InventoryLayout reads it in the same sequence.
void WriteInventoryClass(NrbfWriter& out, int32_t objectId)
{
    out.Record(e_RecordType::ClassWithMembersAndTypes);
    out.Int32(objectId);
    out.LengthPrefixedString(INVENTORY_DATA_TYPE_NAME);
    out.Int32(static_cast<int32_t>(INVENTORY_MEMBERS.size()));
    for (std::string_view name : INVENTORY_MEMBERS)
        out.LengthPrefixedString(name);
    for (e_BinaryType type : INVENTORY_MEMBER_TYPES)
        out.Byte(Number(type));
    // The extra type information of Level, Rarity and IsEquipped (a string needs none).
    out.Byte(Number(e_PrimitiveType::Int32));
    out.LengthPrefixedString(ITEM_RARITY_TYPE_NAME);
    out.Int32(LIBRARY_ID);
    out.Byte(Number(e_PrimitiveType::Boolean));
    out.Int32(LIBRARY_ID);
}

void WriteRarityClass(NrbfWriter& out, int32_t objectId)
{
    out.Record(e_RecordType::ClassWithMembersAndTypes);
    out.Int32(objectId);
    out.LengthPrefixedString(ITEM_RARITY_TYPE_NAME);
    out.Int32(1);
    out.LengthPrefixedString(ENUM_VALUE_MEMBER_NAME);
    out.Byte(Number(e_BinaryType::Primitive));
    out.Byte(Number(e_PrimitiveType::Int32));
    out.Int32(LIBRARY_ID);
}

// metadataId is the object id of the first record of that class, whose description applies again,
// so names and types need not be repeated.
void WriteClassReference(NrbfWriter& out, int32_t objectId, int32_t metadataId)
{
    out.Record(e_RecordType::ClassWithId);
    out.Int32(objectId);
    out.Int32(metadataId);
}

// The parse of one file; each step returns false once the reader has failed.
class InventoryParser {
public:
    explicit InventoryParser(std::string_view bytes) : m_In(bytes) {}

    // The steps depend on each other: Library sets the id that later references are compared with,
    // and Array sets m_Length. Items are collected in a local vector, so out stays as it was when
    // a step fails.
    bool Parse(std::vector<InventoryData>& out)
    {
        if (!Header() || !Library() || !Array())
            return false;
        std::vector<InventoryData> items;
        // Array has already held m_Length against the bytes left, so a short file cannot ask for a
        // huge reservation.
        items.reserve(m_Length);
        for (int32_t i = 0; i < m_Length; ++i) {
            InventoryData item;
            if (!Element(item))
                return false;
            items.push_back(std::move(item));
        }
        const std::size_t at = m_In.Offset();
        uint8_t record = 0;
        if (!m_In.Byte(record))
            return false;
        if (record != static_cast<uint8_t>(e_RecordType::MessageEnd))
            return m_In.FailAt(at, Found(record) + " where the end record was expected");
        if (!m_In.AtEnd())
            return m_In.Fail(std::to_string(m_In.Remaining()) + " bytes after the end record");
        out = std::move(items);
        return true;
    }

    const std::string& Error() const { return m_In.Error(); }

private:
    static std::string Found(uint8_t record) { return "record type " + std::to_string(record); }

    bool Record(e_RecordType expected, std::string_view what)
    {
        const std::size_t at = m_In.Offset();
        uint8_t record = 0;
        if (!m_In.Byte(record))
            return false;
        if (record != static_cast<uint8_t>(expected))
            return m_In.FailAt(at, Found(record) + " where " + std::string(what) + " was expected");
        return true;
    }

    // Fails without a new message if the reader has failed already, which keeps the first error.
    // Bytes and int32_t values both come through here, as a byte widens to int32_t without loss.
    bool Expect(int32_t value, int32_t expected, std::size_t at, std::string_view what)
    {
        if (m_In.Failed())
            return false;
        if (value != expected)
            return m_In.FailAt(at, std::string(what) + " " + std::to_string(value) + " (expected " +
                                       std::to_string(expected) + ")");
        return true;
    }

    bool ExpectText(std::string_view text, std::string_view expected, std::size_t at, std::string_view what)
    {
        if (m_In.Failed())
            return false;
        if (text != expected)
            return m_In.FailAt(at, std::string(what) + " \"" + Printable(text) + "\" (expected \"" +
                                       std::string(expected) + "\")");
        return true;
    }

    // Long or odd names from a file stay short and on one line in a message.
    static std::string Printable(std::string_view text)
    {
        std::string shown;
        // The cast makes bytes from 0x80 up compare as large numbers; with a signed char they
        // would be negative and turn into '?'. A name of 70 characters shows its first 60 and then
        // three dots.
        for (char c : text.substr(0, 60))
            shown.push_back(static_cast<unsigned char>(c) < 0x20 || c == '"' ? '?' : c);
        if (text.size() > 60)
            shown += "...";
        return shown;
    }

    // Reports where the value starts, for use by a following check. Callers join the two with &&,
    // which guarantees that at is set before the check reads it.
    bool Int32(int32_t& out, std::size_t& at)
    {
        at = m_In.Offset();
        return m_In.Int32(out);
    }

    bool String(std::string& out, std::size_t& at)
    {
        at = m_In.Offset();
        return m_In.LengthPrefixedString(out);
    }

    // A fresh object id: not 0 (null), not the library's, not one seen before.
    bool NewId(int32_t id, std::size_t at)
    {
        if (m_In.Failed())
            return false;
        // The insert comes last, so an id is recorded only after the other two tests pass; its
        // second result is false for an id already present.
        if (id == 0 || id == m_LibraryId || !m_Ids.insert(id).second)
            return m_In.FailAt(at, "object id " + std::to_string(id) + " that is null or already used");
        return true;
    }

    bool Header()
    {
        int32_t rootId = 0;
        int32_t headerId = 0;
        int32_t major = 0;
        int32_t minor = 0;
        std::size_t at = 0;
        if (!Record(e_RecordType::SerializedStreamHeader, "the stream header"))
            return false;
        return Int32(rootId, at) && Expect(rootId, ARRAY_ID, at, "root id") && Int32(headerId, at) &&
               Expect(headerId, Nrbf::HEADER_ID, at, "header id") && Int32(major, at) &&
               Expect(major, Nrbf::MAJOR_VERSION, at, "major version") && Int32(minor, at) &&
               Expect(minor, Nrbf::MINOR_VERSION, at, "minor version");
    }

    bool Library()
    {
        std::size_t at = 0;
        std::string name;
        if (!Record(e_RecordType::BinaryLibrary, "the library record") || !Int32(m_LibraryId, at))
            return false;
        // The id need not be the 2 the writer uses; another value is remembered and compared
        // later. The library's id is not put into m_Ids, so the clash with the array is tested
        // here and the clash with later objects in NewId.
        if (m_LibraryId == 0 || m_LibraryId == ARRAY_ID)
            return m_In.FailAt(at, "library id " + std::to_string(m_LibraryId) + " that is null or the array's");
        if (!String(name, at))
            return false;
        // Either of the two names passes. ExpectText is called only when neither matched, so it
        // returns false here and serves to build the message.
        if (name != INVENTORY_LIBRARY_NAME && name != INVENTORY_LIBRARY_DISPLAY_NAME)
            return ExpectText(name, INVENTORY_LIBRARY_NAME, at, "library");
        return true;
    }

    bool LibraryReference()
    {
        std::size_t at = 0;
        int32_t library = 0;
        return Int32(library, at) && Expect(library, m_LibraryId, at, "library id");
    }

    bool Array()
    {
        std::size_t at = 0;
        int32_t id = 0;
        int32_t rank = 0;
        uint8_t shape = 0;
        uint8_t elementType = 0;
        std::string typeName;
        // NewId is called on top of the fixed value so that the array's id lands in m_Ids and no
        // later object can take it.
        if (!Record(e_RecordType::BinaryArray, "the array of " + std::string(INVENTORY_DATA_TYPE_NAME)) ||
            !Int32(id, at) || !Expect(id, ARRAY_ID, at, "array id") || !NewId(id, at))
            return false;
        at = m_In.Offset();
        if (!m_In.Byte(shape) || !Expect(shape, static_cast<int32_t>(Nrbf::e_BinaryArrayType::Single), at, "array shape"))
            return false;
        if (!Int32(rank, at) || !Expect(rank, 1, at, "array rank") || !Int32(m_Length, at))
            return false;
        if (m_Length < 0)
            return m_In.FailAt(at, "array length " + std::to_string(m_Length));
        // The elements and the end record must fit in what is left.
        if (static_cast<std::size_t>(m_Length) > m_In.Remaining() / MIN_INVENTORY_ELEMENT_BYTES)
            return m_In.FailAt(at, "array length " + std::to_string(m_Length) + " that " +
                                       std::to_string(m_In.Remaining()) + " bytes cannot hold");
        at = m_In.Offset();
        if (!m_In.Byte(elementType) || !Expect(elementType, Number(e_BinaryType::Class), at, "array element type"))
            return false;
        return String(typeName, at) && ExpectText(typeName, INVENTORY_DATA_TYPE_NAME, at, "array element class") &&
               LibraryReference();
    }

    // The class record of an element or of a rarity: a full description the first time (or again,
    // identical), else a reference to one already read of the same class.
    bool ClassRecord(bool inventory)
    {
        const std::size_t at = m_In.Offset();
        uint8_t record = 0;
        if (!m_In.Byte(record))
            return false;
        // Each class has its own set of described ids, so a rarity cannot refer to an inventory
        // description or the other way round.
        std::unordered_set<int32_t>& described = inventory ? m_InventoryClasses : m_RarityClasses;
        const std::string what = inventory ? "an element of the array" : "a rarity";
        std::size_t idAt = 0;
        int32_t id = 0;
        if (record == static_cast<uint8_t>(e_RecordType::ClassWithId)) {
            int32_t metadata = 0;
            if (!Int32(id, idAt) || !NewId(id, idAt) || !Int32(metadata, idAt))
                return false;
            // Only records with a full description are in the set. With elements 3 (described) and
            // 6 (referring to 3), a third element may refer to 3 but not to 6.
            if (!described.contains(metadata))
                return m_In.FailAt(idAt, "class reference " + std::to_string(metadata) + " that is not a " +
                                             std::string(inventory ? INVENTORY_DATA_TYPE_NAME : ITEM_RARITY_TYPE_NAME) +
                                             " read before");
            return true;
        }
        if (record != static_cast<uint8_t>(e_RecordType::ClassWithMembersAndTypes))
            return m_In.FailAt(at, Found(record) + " where " + what + " was expected");
        if (!Int32(id, idAt) || !NewId(id, idAt))
            return false;
        if (!(inventory ? InventoryLayout() : RarityLayout()))
            return false;
        // Added after the layout has been verified, so whatever is in the set has exactly the
        // expected members.
        described.insert(id);
        return true;
    }

    bool MemberNames(std::span<const std::string_view> names)
    {
        std::size_t at = 0;
        int32_t count = 0;
        if (!Int32(count, at) || !Expect(count, static_cast<int32_t>(names.size()), at, "member count"))
            return false;
        for (std::string_view expected : names) {
            std::string name;
            if (!String(name, at) || !ExpectText(name, expected, at, "member"))
                return false;
        }
        return true;
    }

    bool MemberType(e_BinaryType expected)
    {
        const std::size_t at = m_In.Offset();
        uint8_t type = 0;
        return m_In.Byte(type) && Expect(type, Number(expected), at, "member type");
    }

    bool PrimitiveInfo(e_PrimitiveType expected)
    {
        const std::size_t at = m_In.Offset();
        uint8_t type = 0;
        return m_In.Byte(type) && Expect(type, Number(expected), at, "primitive type");
    }

    bool InventoryLayout()
    {
        std::size_t at = 0;
        std::string name;
        if (!String(name, at) || !ExpectText(name, INVENTORY_DATA_TYPE_NAME, at, "class") ||
            !MemberNames(INVENTORY_MEMBERS))
            return false;
        for (e_BinaryType type : INVENTORY_MEMBER_TYPES)
            if (!MemberType(type))
                return false;
        std::string rarity;
        return PrimitiveInfo(e_PrimitiveType::Int32) && String(rarity, at) &&
               ExpectText(rarity, ITEM_RARITY_TYPE_NAME, at, "Rarity's class") && LibraryReference() &&
               PrimitiveInfo(e_PrimitiveType::Boolean) && LibraryReference();
    }

    bool RarityLayout()
    {
        static constexpr std::array<std::string_view, 1> MEMBERS = {ENUM_VALUE_MEMBER_NAME};
        std::size_t at = 0;
        std::string name;
        return String(name, at) && ExpectText(name, ITEM_RARITY_TYPE_NAME, at, "class") && MemberNames(MEMBERS) &&
               MemberType(e_BinaryType::Primitive) && PrimitiveInfo(e_PrimitiveType::Int32) && LibraryReference();
    }

    // A string record, a reference to one read before, or null (read as empty).
    bool ItemId(std::string& out)
    {
        const std::size_t at = m_In.Offset();
        uint8_t record = 0;
        if (!m_In.Byte(record))
            return false;
        std::size_t idAt = 0;
        int32_t id = 0;
        switch (static_cast<e_RecordType>(record)) {
        case e_RecordType::BinaryObjectString:
            if (!Int32(id, idAt) || !NewId(id, idAt) || !String(out, idAt))
                return false;
            // The text is copied, so a later reference still finds it after the item has been
            // moved into the list.
            m_Strings.emplace(id, out);
            return true;
        case e_RecordType::MemberReference: {
            if (!Int32(id, idAt))
                return false;
            const auto found = m_Strings.find(id);
            if (found == m_Strings.end())
                return m_In.FailAt(idAt, "reference " + std::to_string(id) + " that is not a string read before");
            out = found->second;
            return true;
        }
        case e_RecordType::ObjectNull: out.clear(); return true;
        default: return m_In.FailAt(at, Found(record) + " where the ItemID string was expected");
        }
    }

    // The rarity sits inside the element: its class record comes between Level and IsEquipped, and
    // its number follows directly. The left-to-right order of this chain is therefore the stream's
    // layout.
    bool Element(InventoryData& item)
    {
        std::size_t at = 0;
        int32_t rarity = 0;
        if (!ClassRecord(true) || !ItemId(item.ItemID) || !Int32(item.Level, at) || !ClassRecord(false) ||
            !Int32(rarity, at) || !m_In.Boolean(item.IsEquipped))
            return false;
        item.Rarity = static_cast<e_ItemRarity>(rarity);
        return true;
    }

    NrbfReader m_In;
    int32_t m_LibraryId = 0;
    int32_t m_Length = 0;
    std::unordered_set<int32_t> m_Ids;
    std::unordered_set<int32_t> m_InventoryClasses;
    std::unordered_set<int32_t> m_RarityClasses;
    std::unordered_map<int32_t, std::string> m_Strings;
};

} // namespace

// An empty inventory gives an array of length 0 with no class records. For two items with ids 3 to
// 8, records 3 and 5 carry the descriptions, while 6 refers to 3 and 8 refers to 5.
std::string BinarySerialize(const std::vector<InventoryData>& inventory)
{
    NrbfWriter out;
    out.StreamHeader();
    out.BinaryLibrary(LIBRARY_ID, INVENTORY_LIBRARY_NAME);

    out.Record(e_RecordType::BinaryArray);
    out.Int32(ARRAY_ID);
    out.Byte(static_cast<uint8_t>(Nrbf::e_BinaryArrayType::Single));
    out.Int32(1); // rank
    out.Int32(static_cast<int32_t>(inventory.size()));
    out.Byte(Number(e_BinaryType::Class));
    out.LengthPrefixedString(INVENTORY_DATA_TYPE_NAME);
    out.Int32(LIBRARY_ID);

    IdCounter ids;
    // Zero means that the class has not been described yet; ids start at 3, so no real id collides
    // with it.
    int32_t inventoryClass = 0;
    int32_t rarityClass = 0;
    for (const InventoryData& item : inventory) {
        const int32_t elementId = ids.Next();
        if (inventoryClass == 0) {
            inventoryClass = elementId;
            WriteInventoryClass(out, elementId);
        } else {
            WriteClassReference(out, elementId, inventoryClass);
        }
        // Each item writes its own string under a new id, even when two ItemIDs are equal, though
        // the parser also accepts references to earlier strings.
        out.BinaryObjectString(ids.Next(), item.ItemID);
        out.Int32(item.Level);
        const int32_t rarityId = ids.Next();
        if (rarityClass == 0) {
            rarityClass = rarityId;
            WriteRarityClass(out, rarityId);
        } else {
            WriteClassReference(out, rarityId, rarityClass);
        }
        out.Int32(static_cast<int32_t>(item.Rarity));
        out.Boolean(item.IsEquipped);
    }
    out.MessageEnd();
    return out.TakeBytes();
}

bool BinaryDeserialize(std::string_view bytes, std::vector<InventoryData>& out, std::string& error)
{
    // The caller's error text is touched only on failure, either here or from the parser after
    // Parse returns false.
    if (bytes.size() > MAX_INVENTORY_FILE_BYTES) {
        error = std::to_string(bytes.size()) + " bytes, more than the " + std::to_string(MAX_INVENTORY_FILE_BYTES) +
                " bytes an inventory file may have";
        return false;
    }
    InventoryParser parser(bytes);
    if (parser.Parse(out))
        return true;
    error = parser.Error();
    return false;
}

} // namespace Kav::Metagame::Items
