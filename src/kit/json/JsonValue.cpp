/*
 * Holds the non-template half of the JSON conversion: range checks, type tags, error texts and the
 * loops that write and read a described object's members. Writing and reading share one
 * JsonContext, which caches the members chosen for each type and counts nesting depth. The member
 * loops hand each value to its type-erased accessor, and a failure travels up as
 * JsonSerialisationError, gaining the member's path on the way.
 */
#include "kit/json/JsonValue.h"

#include "kit/json/IContractResolver.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace KestrovaHelper {

std::string JsonDefaultTypeName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so it must be released with free, not delete. If
    // it fails, the raw type name is used instead.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                          &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

JsonContext::JsonContext(const JsonSerializerSettings& settings) : m_Settings(settings) {}

// Asks the policy once per type and context, keyed by the address of the JsonClassInfo. Nested
// objects can add entries while a caller still loops over a returned list, so the container must
// not move its elements on insertion. ContractResolver must be set by this point.
const std::vector<JsonProperty>& JsonContext::Properties(const JsonClassInfo& type)
{
    auto found = m_Properties.find(&type);
    if (found == m_Properties.end())
        found = m_Properties.emplace(&type, m_Settings.ContractResolver->ResolveProperties(
                                                type, m_Settings.IncludePrivateVariables))
                    .first;
    return found->second;
}

JsonContext::Level::Level(JsonContext& context) : m_Context(context)
{
    if (++m_Context.m_Depth > MAX_DEPTH) {
        // A constructor that throws gets no destructor call, so the count is taken back by hand.
        --m_Context.m_Depth;
        throw JsonSerialisationError("The value is nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
    }
}

namespace JsonDetail {

namespace {

constexpr std::string_view NAN_TEXT = "NaN";
constexpr std::string_view INFINITY_TEXT = "Infinity";
constexpr std::string_view NEGATIVE_INFINITY_TEXT = "-Infinity";

std::string Describe(const JsonNode& found)
{
    // With the default error handler, dump would throw its own exception on invalid UTF-8 and hide
    // the error being reported.
    std::string text = found.dump(-1, ' ', false, JsonNode::error_handler_t::replace);
    constexpr std::size_t LIMIT_CHARS = 40;
    if (text.size() > LIMIT_CHARS)
        text = text.substr(0, LIMIT_CHARS) + "...";
    return text;
}

} // namespace

void ThrowUnexpected(std::string_view expected, const JsonNode& found)
{
    throw JsonSerialisationError("Expected " + std::string(expected) + ", found " + Describe(found));
}

void WriteReal(JsonNode& out, double value, bool single)
{
    // JSON has no literal for these values, and the library would print them as null, so they go
    // out as text that ReadReal turns back.
    if (std::isnan(value)) {
        out = std::string(NAN_TEXT);
    } else if (std::isinf(value)) {
        out = std::string(value > 0 ? INFINITY_TEXT : NEGATIVE_INFINITY_TEXT);
    } else if (single) {
        // The double whose shortest text is the float's shortest text: 0.1f is written as 0.1.
        char buffer[32];
        // Widening 0.1f directly would give 0.10000000149011612. Printing it as a float gives
        // "0.1", which is then parsed as the nearest double.
        const auto end = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<float>(value)).ptr;
        double shortest = value;
        std::from_chars(buffer, end, shortest);
        out = shortest;
    } else {
        out = value;
    }
}

double ReadReal(const JsonNode& in)
{
    // Integers count as numbers here, so 3 reads as 3.0. The three texts must match exactly: "nan"
    // is an error.
    if (in.is_number())
        return in.get<double>();
    if (in.is_string()) {
        const auto& text = in.get_ref<const std::string&>();
        if (text == NAN_TEXT)
            return std::numeric_limits<double>::quiet_NaN();
        if (text == INFINITY_TEXT)
            return std::numeric_limits<double>::infinity();
        if (text == NEGATIVE_INFINITY_TEXT)
            return -std::numeric_limits<double>::infinity();
    }
    ThrowUnexpected("a number", in);
}

int64_t ReadSigned(const JsonNode& in, int64_t minimum, int64_t maximum, std::string_view typeName)
{
    // The unsigned test comes first because is_number_integer is also true for unsigned nodes.
    // Comparing as uint64_t keeps a value above the int64_t maximum from wrapping to a negative
    // one; for a maximum of 127, 200 falls through to the range error.
    if (in.is_number_unsigned()) {
        const uint64_t value = in.get<uint64_t>();
        if (value <= static_cast<uint64_t>(maximum))
            return static_cast<int64_t>(value);
    } else if (in.is_number_integer()) {
        const int64_t value = in.get<int64_t>();
        if (value >= minimum && value <= maximum)
            return value;
    } else {
        ThrowUnexpected("an integer", in);
    }
    ThrowUnexpected("a value in the range of " + std::string(typeName), in);
}

uint64_t ReadUnsigned(const JsonNode& in, uint64_t maximum, std::string_view typeName)
{
    if (in.is_number_unsigned()) {
        const uint64_t value = in.get<uint64_t>();
        if (value <= maximum)
            return value;
    } else if (!in.is_number_integer()) {
        // Parsed text gives a signed node only when the number has a minus sign, so -1 skips this
        // branch and ends in the range error, while 1.5 or a string is reported here as not an
        // integer.
        ThrowUnexpected("an integer", in);
    }
    ThrowUnexpected("a value in the range of " + std::string(typeName), in);
}

std::string IntegerTypeName(bool isSigned, std::size_t size)
{
    const std::string bits = size == 1 ? "8" : std::to_string(size * 8);
    // One-byte types have names of their own; the others follow their width, so a signed 4-byte
    // type is "Int32" and an unsigned 2-byte one "UInt16".
    if (size == 1)
        return isSigned ? "SByte" : "Byte";
    return (isSigned ? "Int" : "UInt") + bits;
}

const std::string* ReadTag(const JsonNode& in, const JsonContext& context)
{
    if (context.TypeHandling() == JsonTypeHandling::Off || !in.is_object())
        return nullptr;
    const auto found = in.find(TYPE_MEMBER);
    if (found == in.end())
        return nullptr;
    if (!found->is_string())
        ThrowUnexpected("a type name in \"$type\"", *found);
    // The pointer refers into the node and is valid only as long as the node is.
    return &found->get_ref<const std::string&>();
}

void CheckTag(const JsonNode& in, const std::string& expected, const JsonContext& context)
{
    const std::string* tag = ReadTag(in, context);
    // A missing tag passes, so untagged JSON can be read in every mode.
    if (tag && *tag != expected)
        throw JsonSerialisationError("Type specified in JSON '" + *tag + "' is not compatible with '" + expected + "'");
}

const JsonNode& CollectionArray(const JsonNode& in, const std::string& typeName, const JsonContext& context)
{
    if (in.is_array())
        return in;
    // With Off the wrapped form is rejected like any other object. The returned reference points
    // into the input, so the input must outlive its use.
    if (in.is_object() && context.TypeHandling() != JsonTypeHandling::Off) {
        CheckTag(in, typeName, context);
        const auto values = in.find(VALUES_MEMBER);
        if (values != in.end() && values->is_array())
            return *values;
    }
    ThrowUnexpected("an array", in);
}

void WriteObject(JsonNode& out, const JsonClassInfo& type, const void* object, JsonContext& context, bool tag)
{
    JsonContext::Level level(context);
    out = JsonNode::object();
    if (tag)
        out[std::string(TYPE_MEMBER)] = type.TypeName;
    // An ordered_json object stores its members in a vector, so a slot reference may dangle after
    // the next insertion. Each slot is filled before the next one is made.
    for (const JsonProperty& property : context.Properties(type))
        property.Member->Write(out[property.JsonName], object, property, context);
}

void ReadObject(const JsonNode& in, const JsonClassInfo& type, void* object, JsonContext& context)
{
    JsonContext::Level level(context);
    if (!in.is_object())
        ThrowUnexpected("an object for " + type.TypeName, in);
    for (const JsonProperty& property : context.Properties(type)) {
        const auto found = in.find(property.JsonName);
        // A member absent from the JSON keeps the value it already has, and JSON members that no
        // property names are ignored.
        if (found == in.end())
            continue;
        try {
            property.Member->Read(*found, object, property, context);
        } catch (const JsonSerialisationError& error) {
            // Each level puts its own type and member in front, so an error deep inside reads like
            // "Outer.inner: Inner.count: Expected an integer, found ...". Members read before the
            // failure stay changed.
            throw JsonSerialisationError(type.TypeName + "." + property.JsonName + ": " + error.what());
        }
    }
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative char values, hence the cast. The comparison
               // goes byte by byte, so a multi-byte character is not folded as a whole.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string ToLower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace JsonDetail

} // namespace KestrovaHelper
