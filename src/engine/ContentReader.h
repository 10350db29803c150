#pragma once
// Typed, validating reads of one JSON value of a content file. A data asset's loader is a function
// `void Read(Eng::ContentReader& reader, MyAsset& asset)` (found by argument-dependent lookup) or a
// lambda of that shape; it names each field once:
//
//     reader.Required("Name", card.Name);
//     reader.Required("Rarity", card.Rarity, CARD_RARITY_NAMES);   // enumeration by name
//     reader.Optional("MaxLevel", card.MaxLevel, Eng::AtLeast(1)); // absent: keeps the struct's default
//     reader.Required("Levels", card.Levels);                     // array of objects with their Read
//
// A failed read throws ContentError carrying the one line that the loader reports; LoadContentFile
// and LoadContentText (Content.h) catch it, so nothing throws out of a load. Error lines read
//     <file>: <path>: expected <what>
// where path is the field path with dots and [index] ("cards[3].Rarity") and what is one of
//     true or false | a whole number | a number | a string | an object | an array |
//     the enumeration's names ("Uncommon, Rare, Epic or Legendary")
// followed by the range when there is one ("a whole number of 0 or more", "a number greater than 0",
// "a number from 0 to 1"). A required field that is absent adds " (missing)". Whole numbers are
// JSON integers (2.0 is refused) within 32 bits; numbers are finite and, for float fields, within
// single precision. null is a wrong type, not an absent field.
//
// Fields of an object that its Read never named are reported as warnings (Eng::Log::Warning)
//     <file>: <path>: unknown field (ignored)
// since a misspelled optional field would otherwise be silently left at its default. Call Ignore
// for a field that is allowed but not read.

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Eng {

// The one error line of a failed content read.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One (name, value) pair of an enumeration written by name; names compare exactly.
template <class E>
struct ContentEnumName {
    std::string_view Name;
    E Value;
};

// Bounds for a number; both inclusive unless MinExclusive.
struct ContentRange {
    double Min = -std::numeric_limits<double>::infinity();
    double Max = std::numeric_limits<double>::infinity();
    bool MinExclusive = false;
};

constexpr ContentRange AtLeast(double min) { return {min, std::numeric_limits<double>::infinity(), false}; }
constexpr ContentRange GreaterThan(double min) { return {min, std::numeric_limits<double>::infinity(), true}; }
constexpr ContentRange AtMost(double max) { return {-std::numeric_limits<double>::infinity(), max, false}; }
constexpr ContentRange Between(double min, double max) { return {min, max, false}; }

// The refusals every loader shares (docs/reliability.md): a game built from content must not
// stall on a free price, divide by a zero interval or overflow the whole numbers it turns amounts
// into, so amounts, prices, stats and curve values stay within CONTENT_NUMBER_LIMIT (well inside
// 32 bits, with room for the multipliers that cards and effects put on them) and levels within
// CONTENT_LEVEL_LIMIT.
inline constexpr double CONTENT_NUMBER_LIMIT = 1e9;
inline constexpr double CONTENT_LEVEL_LIMIT = 1e6;
// Above 0: prices, health, intervals, speeds, sizes.
constexpr ContentRange Positive() { return {0.0, CONTENT_NUMBER_LIMIT, true}; }
// 0 or more: rewards, base stats, delays, counts.
constexpr ContentRange NonNegative() { return {0.0, CONTENT_NUMBER_LIMIT, false}; }
// Either sign, bounded: growth per level, offsets.
constexpr ContentRange Bounded() { return {-CONTENT_NUMBER_LIMIT, CONTENT_NUMBER_LIMIT, false}; }
// A level or a level cap: 1 or more.
constexpr ContentRange LevelRange() { return {1.0, CONTENT_LEVEL_LIMIT, false}; }
// A whole-number range, e.g. IntRange(0, 31) for a physics layer.
constexpr ContentRange IntRange(int32_t min, int32_t max) { return {double(min), double(max), false}; }

class ContentReader;

template <class T>
concept ContentReadable = requires(ContentReader& reader, T& value) { Read(reader, value); };

class ContentReader {
public:
    // Reads value, which lives in file (the name used in messages) at path ("" for the root).
    // value and file must outlive the reader and every reader made from it.
    ContentReader(const nlohmann::json& value, std::string_view file, std::string path = {});

    const nlohmann::json& Json() const { return *m_Value; }
    std::string_view File() const { return m_File; }
    const std::string& Path() const { return m_Path; }

    // Whether the object has the field; counts as naming it.
    bool Has(std::string_view field);
    // Allows the field without reading it.
    void Ignore(std::string_view field);
    // The reader of a field; of an absent field, a reader whose reads fail with " (missing)".
    ContentReader Field(std::string_view field);
    // The number of elements of an array, or fails with "expected an array".
    std::size_t ArraySize() const;
    ContentReader Element(std::size_t index) const;

    template <class T, class... Extra>
    void Required(std::string_view field, T& out, Extra&&... extra)
    {
        Field(field).Get(out, std::forward<Extra>(extra)...);
    }
    // Leaves out as it was when the field is absent; returns whether it was present.
    template <class T, class... Extra>
    bool Optional(std::string_view field, T& out, Extra&&... extra)
    {
        if (!Has(field))
            return false;
        Field(field).Get(out, std::forward<Extra>(extra)...);
        return true;
    }

    // Reads this reader's own value.
    void Get(bool& out);
    void Get(int32_t& out, const ContentRange& range = {});
    void Get(float& out, const ContentRange& range = {});
    void Get(double& out, const ContentRange& range = {});
    void Get(std::string& out);

    template <class E, std::size_t N>
        requires std::is_enum_v<E>
    void Get(E& out, const ContentEnumName<E> (&names)[N])
    {
        std::array<std::string_view, N> plain;
        for (std::size_t i = 0; i < N; ++i)
            plain[i] = names[i].Name;
        out = names[NameIndex(plain.data(), N)].Value;
    }

    // An array; each element is read as a T with the same extra arguments.
    template <class T, class... Extra>
    void Get(std::vector<T>& out, Extra&&... extra)
    {
        static_assert(!std::is_same_v<T, bool>, "use std::vector<char> or a struct: std::vector<bool> has no bool&");
        const std::size_t size = ArraySize();
        std::vector<T> values(size);
        for (std::size_t i = 0; i < size; ++i)
            Element(i).Get(values[i], extra...);
        out = std::move(values);
    }

    // A nested object read by the given function, e.g. a lambda [](ContentReader&, Asset&).
    template <class T, class F>
        requires std::invocable<F&, ContentReader&, T&>
    void Get(T& out, F&& read)
    {
        ExpectObject();
        read(*this, out);
        WarnUnknownFields();
    }

    // A nested object read by its Read(ContentReader&, T&).
    template <ContentReadable T>
    void Get(T& out)
    {
        ExpectObject();
        Read(*this, out);
        WarnUnknownFields();
    }

    // Throws the error line "<file>: <path>: expected <what>" (with " (missing)" for an absent field).
    // Loaders use it for checks across fields.
    [[noreturn]] void Fail(std::string_view what) const;
    // A check across fields: unless condition holds, fails at field with what
    // ("<file>: <path>.<field>: expected <what>").
    void Check(bool condition, std::string_view field, std::string_view what);

private:
    ContentReader(const nlohmann::json& value, std::string_view file, std::string path, bool missing);

    void ExpectObject() const;
    // The index of the string value among names, or fails listing them.
    std::size_t NameIndex(const std::string_view* names, std::size_t count) const;
    void WarnUnknownFields() const;
    std::string ChildPath(std::string_view field) const;

    const nlohmann::json* m_Value;
    std::string_view m_File;
    std::string m_Path;
    bool m_Missing = false;
    std::vector<std::string> m_NamedFields;
};

} // namespace Eng
