#pragma once
// What a serialisable type says about one of its members: its own name, whether it is public, the
// marker flags the member-selection policy reads (include, JSON name, enumeration as text,
// ignore), a custom converter, and type-erased access used by the reader and writer. Built by
// JsonClass<T>::Field from a type's Describe; owned by that type's JsonClassInfo for the process.

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace KestrovaHelper {

// Ordered, so members are written in the order their type describes them and "$type" leads.
using JsonNode = nlohmann::ordered_json;

class JsonContext;
struct JsonProperty;

// A member's own conversion, replacing the usual one. `Name` shows in the policy's messages.
struct JsonConverter {
    std::string Name;
    std::function<JsonNode(const void* member)> Write;
    std::function<void(const JsonNode& json, void* member)> Read;
};

struct JsonEnumerationAsString {
    std::string PropertyName; // empty: keep the member's JSON name
    bool ForceLowerCase = false;
};

struct JsonMember {
    std::string Name;
    bool Public = true;

    // Marker flags.
    bool Include = false;
    std::optional<std::string> PropertyName;
    std::optional<JsonEnumerationAsString> EnumerationAsString;
    bool Ignore = false;

    std::optional<JsonConverter> Converter;
    // Whether the member's type can be written as text (an enumeration with known names).
    bool IsEnumeration = false;

    // `object` is the described object. Write fills `out` with the member's value.
    std::function<void(JsonNode& out, const void* object, const JsonProperty& property, JsonContext& context)> Write;
    std::function<void(const JsonNode& in, void* object, const JsonProperty& property, JsonContext& context)> Read;

    bool HasIncludeMarker() const { return Include || PropertyName.has_value() || EnumerationAsString.has_value(); }
};

// The policy's decision for one member that is written and read.
struct JsonProperty {
    const JsonMember* Member = nullptr;
    std::string JsonName;
    const JsonConverter* Converter = nullptr;
    // Set when the value is written as the enumeration's name.
    std::optional<bool> EnumerationAsTextLowerCase;
};

} // namespace KestrovaHelper
