/*
 * Turns the whole key/value store into one JSON text and back. Write walks the map and appends
 * each value to one growing string, tagging collections with their element types; Read lets
 * nlohmann::json parse the text, then rebuilds each value from its JSON type or, for an object,
 * from its tag. Both directions share the member names, the texts for non-finite reals and the
 * type names of SaveElement, so a change on one side needs the same change on the other. The
 * reading helpers throw ShapeError on a wrong shape, and Read turns that into its error result.
 */
#include "kit/save/SaveGameJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace KestrovaHelper {

namespace {

using Json = nlohmann::json;

constexpr std::string_view TYPE_MEMBER = "$type";
constexpr std::string_view VALUES_MEMBER = "$values";
constexpr std::string_view NAN_TEXT = "NaN";
constexpr std::string_view INFINITY_TEXT = "Infinity";
constexpr std::string_view NEGATIVE_INFINITY_TEXT = "-Infinity";

// Thrown inside Read only; the text of the failure becomes Read's error.
class ShapeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void WriteString(std::string& out, std::string_view text)
{
    // Invalid UTF-8 (a key or value set from raw bytes) is replaced rather than failing the save.
    out += Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Works on the value's own width, since the shortest text differs: 0.1f gives 0.1, but widened to
// double first it would give 0.10000000149011612.
template <class Real>
void WriteReal(std::string& out, Real value)
{
    // JSON has no number for these, and to_chars would give nan or inf, so they are handled before
    // it.
    if (std::isnan(value)) {
        WriteString(out, NAN_TEXT);
        return;
    }
    if (std::isinf(value)) {
        WriteString(out, value > 0 ? INFINITY_TEXT : NEGATIVE_INFINITY_TEXT);
        return;
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    out += text;
    // A real must read back as a real: "2" would come back as an integer.
    if (text.find_first_of(".e") == std::string_view::npos)
        out += ".0";
}

template <class Integer>
void WriteInteger(std::string& out, Integer value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, result.ptr);
}

// Picks the writer by the exact alternative held: an int32_t 2 becomes 2, a float 2 becomes 2.0.
// The last branch takes whatever is left, which is only std::string, so a new alternative of
// SaveScalar needs a branch of its own.
void WriteScalar(std::string& out, const SaveScalar& value)
{
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                out += v ? "true" : "false";
            else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>)
                WriteInteger(out, v);
            else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
                WriteReal(out, v);
            else
                WriteString(out, v);
        },
        value);
}

// Member names of a dictionary: integers as their text. A string key that starts with '$' gets
// one more '$', so that a key "$type" cannot be taken for the tag when read back.
void WriteDictionaryKey(std::string& out, const SaveScalar& key)
{
    // The key $type is written as $$type, and ReadDictionaryKey takes one $ off again.
    if (const auto* text = std::get_if<std::string>(&key)) {
        WriteString(out, !text->empty() && text->front() == '$' ? "$" + *text : *text);
        return;
    }
    // JSON member names must be strings, so the number is formed in its own buffer and then
    // quoted.
    std::string digits;
    WriteScalar(digits, key);
    WriteString(out, digits);
}

void WriteValue(std::string& out, const SaveValue& value)
{
    if (std::holds_alternative<std::monostate>(value)) {
        out += "null";
    } else if (const auto* dictionary = std::get_if<SaveDictionary>(&value)) {
        // The tag goes first, so every entry can start with a comma without a first-element check,
        // and an empty dictionary still carries its types.
        out += "{";
        WriteString(out, TYPE_MEMBER);
        out += ":";
        WriteString(out, SaveGameJson::DictionaryTypeTag(dictionary->KeyType, dictionary->ValueType));
        for (const auto& [key, element] : dictionary->Entries) {
            out += ",";
            WriteDictionaryKey(out, key);
            out += ":";
            WriteScalar(out, element);
        }
        out += "}";
    } else if (const auto* elements = std::get_if<SaveHashSet>(&value)) {
        out += "{";
        WriteString(out, TYPE_MEMBER);
        out += ":";
        WriteString(out, SaveGameJson::HashSetTypeTag(elements->ElementType));
        out += ",";
        WriteString(out, VALUES_MEMBER);
        out += ":[";
        bool first = true;
        for (const auto& element : elements->Elements) {
            if (!first)
                out += ",";
            first = false;
            WriteScalar(out, element);
        }
        out += "]}";
    } else {
        std::visit(
            [&out](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // std::visit compiles this lambda for null and both collections too, though they
                // were handled above; the test drops the call for kinds SaveScalar cannot hold.
                // Naming T in the constructor keeps the alternative the value was set with.
                if constexpr (std::is_constructible_v<SaveScalar, std::in_place_type_t<T>, const T&>)
                    WriteScalar(out, SaveScalar(std::in_place_type<T>, v));
            },
            value);
    }
}

std::optional<double> NonFiniteFromText(std::string_view text)
{
    if (text == NAN_TEXT)
        return std::numeric_limits<double>::quiet_NaN();
    if (text == INFINITY_TEXT)
        return std::numeric_limits<double>::infinity();
    if (text == NEGATIVE_INFINITY_TEXT)
        return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

int64_t ReadInt64(const Json& json, std::string_view where)
{
    if (json.is_number_integer() && !json.is_number_unsigned())
        return json.get<int64_t>();
    // The parser keeps an integer without a minus sign as unsigned, so 5 comes through here and -5
    // through the branch above. 9223372036854775808 is one past the int64_t range and is refused
    // rather than wrapped to a negative number.
    if (json.is_number_unsigned()) {
        const uint64_t value = json.get<uint64_t>();
        if (value <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return static_cast<int64_t>(value);
        throw ShapeError(std::string(where) + ": integer out of range");
    }
    throw ShapeError(std::string(where) + ": expected an integer");
}

double ReadDouble(const Json& json, std::string_view where)
{
    if (json.is_number_float())
        return json.get<double>();
    if (json.is_number_integer())
        return static_cast<double>(ReadInt64(json, where));
    if (json.is_string())
        if (const auto special = NonFiniteFromText(json.get_ref<const std::string&>()))
            return *special;
    throw ShapeError(std::string(where) + ": expected a real");
}

// Reads one element as the type its tag names, not as the JSON suggests: 2 can become an int32_t,
// an int64_t, a float or a double. The type must have passed IsElementType, because anything not
// matched earlier is read as a string.
SaveScalar ReadElement(const Json& json, std::string_view type, std::string_view where)
{
    if (type == SaveElement<bool>::TYPE_NAME) {
        if (!json.is_boolean())
            throw ShapeError(std::string(where) + ": expected a boolean");
        return SaveScalar(std::in_place_type<bool>, json.get<bool>());
    }
    if (type == SaveElement<int32_t>::TYPE_NAME) {
        const int64_t value = ReadInt64(json, where);
        // Reading 64 bits first makes the overflow visible: 2147483648 is refused instead of
        // wrapping.
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
            throw ShapeError(std::string(where) + ": integer out of range");
        return SaveScalar(std::in_place_type<int32_t>, static_cast<int32_t>(value));
    }
    if (type == SaveElement<int64_t>::TYPE_NAME)
        return SaveScalar(std::in_place_type<int64_t>, ReadInt64(json, where));
    if (type == SaveElement<float>::TYPE_NAME) {
        const double value = ReadDouble(json, where);
        // Infinity exceeds the largest float but has a float form, so only finite values are held
        // to the range; 1e39 is refused.
        if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
            throw ShapeError(std::string(where) + ": real out of range");
        return SaveScalar(std::in_place_type<float>, static_cast<float>(value));
    }
    if (type == SaveElement<double>::TYPE_NAME)
        return SaveScalar(std::in_place_type<double>, ReadDouble(json, where));
    if (!json.is_string())
        throw ShapeError(std::string(where) + ": expected a string");
    return SaveScalar(std::in_place_type<std::string>, json.get<std::string>());
}

// Undoes WriteDictionaryKey. The type must have passed IsKeyType, as whatever is neither String
// nor Int32 is read as Int64.
SaveScalar ReadDictionaryKey(std::string_view text, std::string_view type, std::string_view where)
{
    if (type == SaveElement<std::string>::TYPE_NAME) {
        if (text.size() >= 2 && text[0] == '$' && text[1] == '$')
            text.remove_prefix(1);
        return SaveScalar(std::in_place_type<std::string>, std::string(text));
    }
    int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer must be reached, or 12x would pass as 12. A value outside int64_t sets the
    // error code and lands here too.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || text.empty())
        throw ShapeError(std::string(where) + ": key '" + std::string(text) + "' is not an integer");
    if (type == SaveElement<int32_t>::TYPE_NAME) {
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
            throw ShapeError(std::string(where) + ": key out of range");
        return SaveScalar(std::in_place_type<int32_t>, static_cast<int32_t>(value));
    }
    return SaveScalar(std::in_place_type<int64_t>, value);
}

bool IsElementType(std::string_view name)
{
    return name == SaveElement<bool>::TYPE_NAME || name == SaveElement<int32_t>::TYPE_NAME ||
           name == SaveElement<int64_t>::TYPE_NAME || name == SaveElement<float>::TYPE_NAME ||
           name == SaveElement<double>::TYPE_NAME || name == SaveElement<std::string>::TYPE_NAME;
}

bool IsKeyType(std::string_view name)
{
    return name == SaveElement<std::string>::TYPE_NAME || name == SaveElement<int32_t>::TYPE_NAME ||
           name == SaveElement<int64_t>::TYPE_NAME;
}

// "Dictionary<K,V>" gives K and V; "HashSet<T>" gives T.
bool ParseTag(std::string_view tag, std::string_view prefix, std::string_view& first, std::string_view& second)
{
    if (tag.size() <= prefix.size() + 1 || tag.substr(0, prefix.size()) != prefix || tag.back() != '>')
        return false;
    // For Dictionary<String,Int32> this is String,Int32, split at the comma into its two names;
    // without a comma, as in HashSet<Int64>, `second` is empty. Both results are views into `tag`
    // and live no longer than its text.
    const std::string_view inner = tag.substr(prefix.size(), tag.size() - prefix.size() - 1);
    const auto comma = inner.find(',');
    first = inner.substr(0, comma);
    second = comma == std::string_view::npos ? std::string_view() : inner.substr(comma + 1);
    return true;
}

SaveValue ReadCollection(const Json& object, const std::string& where)
{
    const auto tagMember = object.find(TYPE_MEMBER);
    if (tagMember == object.end() || !tagMember->is_string())
        throw ShapeError(where + ": an object without a type tag");
    const std::string& tag = tagMember->get_ref<const std::string&>();
    std::string_view first;
    std::string_view second;

    if (ParseTag(tag, "Dictionary<", first, second) && IsKeyType(first) && IsElementType(second)) {
        // The parser hands members over sorted by name, with "10" ahead of "2"; this map sorts by
        // the typed key again, giving 2, 10, the order ToSaveDictionary produces. Names that mean
        // the same key, such as "07" and "7", collapse into one entry, the later one winning.
        std::map<SaveScalar, SaveScalar> entries;
        for (const auto& [name, element] : object.items()) {
            if (name == TYPE_MEMBER)
                continue;
            const std::string at = where + "." + name;
            entries.insert_or_assign(ReadDictionaryKey(name, first, at), ReadElement(element, second, at));
        }
        SaveDictionary dictionary{std::string(first), std::string(second), {}};
        dictionary.Entries.assign(entries.begin(), entries.end());
        return dictionary;
    }
    if (ParseTag(tag, "HashSet<", first, second) && second.empty() && IsElementType(first)) {
        const auto values = object.find(VALUES_MEMBER);
        if (values == object.end() || !values->is_array())
            throw ShapeError(where + ": a set without " + std::string(VALUES_MEMBER));
        // A set has just its tag and its values. A dictionary has no such test, since each member
        // but the tag is an entry.
        if (object.size() != 2)
            throw ShapeError(where + ": unexpected members in a set");
        SaveHashSet elements{std::string(first), {}};
        for (const auto& element : *values) {
            SaveScalar read = ReadElement(element, first, where);
            // A set holds each element once, as its C++ form does.
            if (std::find(elements.Elements.begin(), elements.Elements.end(), read) == elements.Elements.end())
                elements.Elements.push_back(std::move(read));
        }
        return elements;
    }
    throw ShapeError(where + ": unknown type tag '" + tag + "'");
}

// Untagged numbers take the widest kind: 5 comes back as int64_t even if it was set as int32_t,
// and 0.5 as double. The text "NaN" stays a string here; only elements under a Single or Double
// tag turn it into a real.
SaveValue ReadValue(const Json& json, const std::string& where)
{
    switch (json.type()) {
    case Json::value_t::null:
        return std::monostate{};
    case Json::value_t::boolean:
        return json.get<bool>();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return ReadInt64(json, where);
    case Json::value_t::number_float:
        return json.get<double>();
    case Json::value_t::string:
        return json.get<std::string>();
    case Json::value_t::object:
        return ReadCollection(json, where);
    // Arrays arrive here, as they are accepted only under the $values of a set.
    default:
        throw ShapeError(where + ": not a value the store holds");
    }
}

} // namespace

// ParseTag splits at the comma and the names are compared exactly, so the text must have no
// spaces.
std::string SaveGameJson::DictionaryTypeTag(std::string_view keyType, std::string_view valueType)
{
    return "Dictionary<" + std::string(keyType) + "," + std::string(valueType) + ">";
}

std::string SaveGameJson::HashSetTypeTag(std::string_view elementType)
{
    return "HashSet<" + std::string(elementType) + ">";
}

std::string SaveGameJson::Write(const SaveMap& map)
{
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : map) {
        if (!first)
            out += ",";
        first = false;
        WriteString(out, key);
        out += ":";
        WriteValue(out, value);
    }
    out += "}";
    return out;
}

bool SaveGameJson::Read(std::string_view text, SaveMap& map, std::string& error)
{
    try {
        const Json root = Json::parse(text.begin(), text.end());
        if (!root.is_object())
            throw ShapeError("the save game is not a JSON object");
        // Values collect in a local map and move to the caller's only after the last one has been
        // read, so a failure halfway changes nothing there.
        SaveMap read;
        for (const auto& [key, value] : root.items())
            read.insert_or_assign(key, ReadValue(value, key));
        map = std::move(read);
        return true;
    } catch (const std::exception& failure) {
        // The parser's errors and ShapeError both derive from std::exception, so malformed text,
        // empty text included, and a wrong shape end here alike.
        error = failure.what();
        return false;
    }
}

std::string SaveValueTypeName(const SaveValue& value)
{
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return "Null";
            else if constexpr (std::is_same_v<T, SaveDictionary>)
                return SaveGameJson::DictionaryTypeTag(v.KeyType, v.ValueType);
            else if constexpr (std::is_same_v<T, SaveHashSet>)
                return SaveGameJson::HashSetTypeTag(v.ElementType);
            else
                return std::string(SaveElement<T>::TYPE_NAME);
        },
        value);
}

// Needs no branches, because each alternative of SaveScalar has a SaveElement; one added without
// it would not compile here.
std::string SaveScalarTypeName(const SaveScalar& value)
{
    return std::visit([](const auto& v) { return std::string(SaveElement<std::decay_t<decltype(v)>>::TYPE_NAME); },
                      value);
}

} // namespace KestrovaHelper
