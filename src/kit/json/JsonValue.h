/*
 * Each JsonValue specialisation supplies a type name, a Write and a Read, and the compiler picks
 * one from the static type of the slot. Optionals, collections and pointers recurse into the
 * specialisation of their element, passing along the JsonContext that carries the tag mode and the
 * depth count. Described types go through JsonDetail::WriteObject and ReadObject, which walk the
 * members the policy selected. Optionals, collections and pointers build the new value first and
 * assign it last, so a failed read leaves the old one; a described object is filled in place.
 */
#pragma once
// The conversion of each kind of value the serialiser handles: booleans, integers, reals, strings,
// enumerations, std::optional, std::vector, std::map with string keys, std::unique_ptr and
// std::shared_ptr (polymorphic through JsonClass<T>::Derived) and described types. Reals that are
// not finite are written as "NaN", "Infinity" and "-Infinity". Included by JsonClass.h.

#include "kit/json/JsonClass.h"
#include "kit/json/JsonContext.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace KestrovaHelper {

namespace JsonDetail {

inline constexpr std::string_view TYPE_MEMBER = "$type";
inline constexpr std::string_view VALUES_MEMBER = "$values";

// Being noreturn, it can end a function that returns a value without a return statement after it.
[[noreturn]] void ThrowUnexpected(std::string_view expected, const JsonNode& found);
void WriteReal(JsonNode& out, double value, bool single);
double ReadReal(const JsonNode& in);
// Both bounds are inclusive, and minimum must not be above zero because non-negative input is
// checked against maximum alone. The type name serves only the error text.
int64_t ReadSigned(const JsonNode& in, int64_t minimum, int64_t maximum, std::string_view typeName);
uint64_t ReadUnsigned(const JsonNode& in, uint64_t maximum, std::string_view typeName);
std::string IntegerTypeName(bool isSigned, std::size_t size);

// The "$type" of an object being read, when tags are read at all.
const std::string* ReadTag(const JsonNode& in, const JsonContext& context);
// A value slot holds exactly its declared type; a tag naming another is an error.
void CheckTag(const JsonNode& in, const std::string& expected, const JsonContext& context);
// The array of a collection, plain or wrapped as {"$type", "$values"}.
const JsonNode& CollectionArray(const JsonNode& in, const std::string& typeName, const JsonContext& context);

// The caller decides on the tag, since only it knows whether the object's type differs from the
// declared type of its slot.
void WriteObject(JsonNode& out, const JsonClassInfo& type, const void* object, JsonContext& context, bool tag);
// The object must be exactly of the type that the class info describes; the void pointer is passed
// on to the member accessors unchecked. Tags are not looked at here, so callers check them first.
void ReadObject(const JsonNode& in, const JsonClassInfo& type, void* object, JsonContext& context);

bool EqualsIgnoringCase(std::string_view a, std::string_view b);
std::string ToLower(std::string_view text);

} // namespace JsonDetail

template <>
struct JsonValue<bool> {
    static std::string TypeName() { return "Boolean"; }
    static void Write(JsonNode& out, bool value, JsonContext&) { out = value; }
    static void Read(const JsonNode& in, bool& value, JsonContext&)
    {
        // Only true and false are taken; 0, 1 and "true" are errors.
        if (!in.is_boolean())
            JsonDetail::ThrowUnexpected("a boolean", in);
        value = in.get<bool>();
    }
};

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct JsonValue<T> {
    static std::string TypeName() { return JsonDetail::IntegerTypeName(std::is_signed_v<T>, sizeof(T)); }
    static void Write(JsonNode& out, T value, JsonContext&) { out = value; }
    static void Read(const JsonNode& in, T& value, JsonContext&)
    {
        // The shared readers work in 64 bits and check against T's own limits, so the cast back
        // loses nothing. For a uint8_t, 255 is accepted and 300 is reported as out of the range of
        // Byte.
        if constexpr (std::is_signed_v<T>)
            value = static_cast<T>(JsonDetail::ReadSigned(in, std::numeric_limits<T>::min(),
                                                          std::numeric_limits<T>::max(), TypeName()));
        else
            value = static_cast<T>(JsonDetail::ReadUnsigned(in, std::numeric_limits<T>::max(), TypeName()));
    }
};

template <class T>
    requires std::is_floating_point_v<T>
struct JsonValue<T> {
    static std::string TypeName() { return sizeof(T) == sizeof(float) ? "Single" : "Double"; }
    static void Write(JsonNode& out, T value, JsonContext&)
    {
        JsonDetail::WriteReal(out, static_cast<double>(value), sizeof(T) == sizeof(float));
    }
    static void Read(const JsonNode& in, T& value, JsonContext&)
    {
        const double read = JsonDetail::ReadReal(in);
        // For a float, 1e39 is rejected here because the largest float is about 3.4e38. The
        // isfinite test lets "Infinity" through, since an infinite double converts to an infinite
        // float.
        if constexpr (sizeof(T) < sizeof(double)) {
            // Out of range would be undefined behaviour, not infinity.
            if (std::isfinite(read) && std::fabs(read) > static_cast<double>(std::numeric_limits<T>::max()))
                JsonDetail::ThrowUnexpected("a " + TypeName() + " in range", in);
        }
        value = static_cast<T>(read);
    }
};

template <>
struct JsonValue<std::string> {
    static std::string TypeName() { return "String"; }
    static void Write(JsonNode& out, const std::string& value, JsonContext&) { out = value; }
    static void Read(const JsonNode& in, std::string& value, JsonContext&)
    {
        // Null becomes an empty string, so after reading, null and "" can no longer be told apart.
        if (in.is_null()) {
            value.clear();
            return;
        }
        if (!in.is_string())
            JsonDetail::ThrowUnexpected("a string", in);
        value = in.get_ref<const std::string&>();
    }
};

// Enumerations are numbers unless their member asks for text; a name is read either way.
template <class E>
    requires std::is_enum_v<E>
struct JsonValue<E> {
    using Underlying = std::underlying_type_t<E>;
    static std::string TypeName() { return JsonDefaultTypeName(typeid(E)); }
    // The text form is not chosen here: this function has no access to the member's property, so
    // it writes the number. JsonEnumText::Write is the function that writes names.
    static void Write(JsonNode& out, E value, JsonContext&) { out = static_cast<Underlying>(value); }
    static void Read(const JsonNode& in, E& value, JsonContext&) { JsonEnumText<E>::Read(in, value); }
};

template <class E>
void JsonEnumText<E>::Write(JsonNode& out, E value, bool lowerCase)
{
    if constexpr (JsonNamedEnumeration<E>) {
        // The argument only selects the name table for E; Read gets the same table with E{}. If
        // two names share a value, the first entry is the one written.
        for (const auto& entry : JsonEnumNames(value)) {
            if (entry.Value == value) {
                out = lowerCase ? JsonDetail::ToLower(entry.Name) : std::string(entry.Name);
                return;
            }
        }
    }
    // A value with no name still has to be written, so it goes out as its number. If only 1 and 2
    // are named, 3 is written as 3, and Read accepts that.
    out = static_cast<std::underlying_type_t<E>>(value);
}

template <class E>
void JsonEnumText<E>::Read(const JsonNode& in, E& value)
{
    using Underlying = std::underlying_type_t<E>;
    if (in.is_string()) {
        if constexpr (JsonNamedEnumeration<E>) {
            for (const auto& entry : JsonEnumNames(E{})) {
                // Ignoring case lets names written in lower case be read back. If two names differ
                // only in case, the first entry wins.
                if (JsonDetail::EqualsIgnoringCase(entry.Name, in.get_ref<const std::string&>())) {
                    value = entry.Value;
                    return;
                }
            }
        }
        // Text that matches no name is an error, and so is any text for an enumeration without a
        // name table. A number in quotes, such as "3", is not converted.
        JsonDetail::ThrowUnexpected("a name of " + JsonDefaultTypeName(typeid(E)), in);
    }
    // A number is checked only against the range of the underlying type, not against the named
    // values, so an unnamed number is kept.
    Underlying number{};
    if constexpr (std::is_signed_v<Underlying>)
        number = static_cast<Underlying>(JsonDetail::ReadSigned(in, std::numeric_limits<Underlying>::min(),
                                                                std::numeric_limits<Underlying>::max(), "enumeration"));
    else
        number = static_cast<Underlying>(JsonDetail::ReadUnsigned(in, std::numeric_limits<Underlying>::max(), "enumeration"));
    value = static_cast<E>(number);
}

template <class T>
struct JsonValue<std::optional<T>> {
    static std::string TypeName() { return "Nullable<" + JsonValue<T>::TypeName() + ">"; }
    static void Write(JsonNode& out, const std::optional<T>& value, JsonContext& context)
    {
        if (value)
            JsonValue<T>::Write(out, *value, context);
        else
            out = nullptr;
    }
    static void Read(const JsonNode& in, std::optional<T>& value, JsonContext& context)
    {
        // Null means no value at this level. If T itself can be written as null, as an empty
        // pointer can, an optional holding such a value is read back as an empty optional.
        if (in.is_null()) {
            value.reset();
            return;
        }
        // T must be default constructible, because the value is read into a fresh object.
        T read{};
        JsonValue<T>::Read(in, read, context);
        value = std::move(read);
    }
};

template <class T>
struct JsonValue<std::vector<T>> {
    static std::string TypeName() { return "List<" + JsonValue<T>::TypeName() + ">"; }
    static void Write(JsonNode& out, const std::vector<T>& value, JsonContext& context)
    {
        // Collections count towards the depth limit just as objects do, so lists nested in lists
        // are stopped too.
        JsonContext::Level level(context);
        JsonNode elements = JsonNode::array();
        for (std::size_t i = 0; i < value.size(); ++i) {
            JsonNode element;
            if constexpr (std::is_same_v<T, bool>)
                JsonValue<bool>::Write(element, value[i], context);
            else
                JsonValue<T>::Write(element, value[i], context);
            elements.push_back(std::move(element));
        }
        // An array has no place for a "$type" member, so On wraps it: the integers 1 and 2 become
        // {"$type": "List<Int32>", "$values": [1, 2]}. Auto and Off write the plain array.
        if (context.TypeHandling() == JsonTypeHandling::On) {
            out = JsonNode::object();
            out[std::string(JsonDetail::TYPE_MEMBER)] = TypeName();
            out[std::string(JsonDetail::VALUES_MEMBER)] = std::move(elements);
        } else {
            out = std::move(elements);
        }
    }
    static void Read(const JsonNode& in, std::vector<T>& value, JsonContext& context)
    {
        JsonContext::Level level(context);
        // Null is not accepted as an empty list; it ends in the "an array" error.
        const JsonNode& elements = JsonDetail::CollectionArray(in, TypeName(), context);
        std::vector<T> read;
        read.reserve(elements.size());
        for (const JsonNode& element : elements) {
            // Each element starts from a default object, so members missing from its JSON have T's
            // defaults and nothing carries over from the old list.
            T item{};
            JsonValue<T>::Read(element, item, context);
            read.push_back(std::move(item));
        }
        value = std::move(read);
    }
};

template <class T>
struct JsonValue<std::map<std::string, T>> {
    static std::string TypeName() { return "Dictionary<String," + JsonValue<T>::TypeName() + ">"; }
    static void Write(JsonNode& out, const std::map<std::string, T>& value, JsonContext& context)
    {
        JsonContext::Level level(context);
        out = JsonNode::object();
        // The tag sits among the entries rather than in a wrapper, and is written first so that it
        // leads the object.
        if (context.TypeHandling() == JsonTypeHandling::On)
            out[std::string(JsonDetail::TYPE_MEMBER)] = TypeName();
        // std::map iterates in key order, so the entries come out sorted by key whatever order
        // they were added in.
        for (const auto& [key, element] : value)
            JsonValue<T>::Write(out[key], element, context);
    }
    static void Read(const JsonNode& in, std::map<std::string, T>& value, JsonContext& context)
    {
        JsonContext::Level level(context);
        if (!in.is_object())
            JsonDetail::ThrowUnexpected("an object", in);
        JsonDetail::CheckTag(in, TypeName(), context);
        const bool tagsRead = context.TypeHandling() != JsonTypeHandling::Off;
        std::map<std::string, T> read;
        for (const auto& [key, element] : in.items()) {
            // The tag is not an entry of the map. With Off no tags exist, so "$type" is then read
            // as an ordinary key.
            if (tagsRead && key == JsonDetail::TYPE_MEMBER)
                continue;
            T item{};
            JsonValue<T>::Read(element, item, context);
            read.insert_or_assign(key, std::move(item));
        }
        value = std::move(read);
    }
};

template <JsonDescribed T>
struct JsonValue<T> {
    static std::string TypeName() { return JsonClass<T>::Info().TypeName; }
    static void Write(JsonNode& out, const T& value, JsonContext& context)
    {
        // A value slot can hold only a T, so its type never differs from the declared one and Auto
        // has nothing to tag.
        JsonDetail::WriteObject(out, JsonClass<T>::Info(), &value, context,
                                context.TypeHandling() == JsonTypeHandling::On);
    }
    static void Read(const JsonNode& in, T& value, JsonContext& context)
    {
        JsonDetail::CheckTag(in, TypeName(), context);
        // The existing object is filled in place, so members missing from the JSON keep their
        // current values.
        JsonDetail::ReadObject(in, JsonClass<T>::Info(), &value, context);
    }

    // A pointer slot: the object may be of a registered derived type, tagged when it differs
    // from T (or always, with On).
    static void WritePointed(JsonNode& out, const T* value, JsonContext& context)
    {
        if (!value) {
            out = nullptr;
            return;
        }
        const JsonClassInfo* type = &JsonClass<T>::Info();
        const void* object = value;
        // Without virtual functions typeid gives just the declared type, so a derived object could
        // not be recognised; such a T is written as T.
        if constexpr (std::is_polymorphic_v<T>) {
            const std::type_index actual(typeid(*value));
            if (actual != std::type_index(typeid(T))) {
                type = nullptr;
                for (const auto& subtype : JsonClass<T>::Subtypes()) {
                    // The match is on the exact type. An object whose class derives from a
                    // registered subtype but is not registered itself causes an error instead of
                    // losing its extra members.
                    if (subtype.Type == actual) {
                        type = &subtype.Info();
                        // The member accessors take a void pointer to the described type itself.
                        // With multiple inheritance the derived object can start at another
                        // address than its T part, so the pointer must be converted before its
                        // type is erased.
                        object = subtype.Downcast(value);
                        break;
                    }
                }
                if (!type)
                    throw JsonSerialisationError("Type " + JsonDefaultTypeName(typeid(*value)) +
                                                 " is not a known subtype of " + TypeName());
                // The type differs from the slot's here, so Auto writes the tag as well. With Off
                // the object is written without one, and nothing in the JSON then tells its
                // derived type.
                JsonDetail::WriteObject(out, *type, object, context, context.TypeHandling() != JsonTypeHandling::Off);
                return;
            }
        }
        JsonDetail::WriteObject(out, *type, object, context, context.TypeHandling() == JsonTypeHandling::On);
    }

    static std::unique_ptr<T> ReadPointed(const JsonNode& in, JsonContext& context)
    {
        if (in.is_null())
            return nullptr;
        if (!in.is_object())
            JsonDetail::ThrowUnexpected("an object", in);
        const std::string* tag = JsonDetail::ReadTag(in, context);
        // No tag, or the tag of T itself, leads on to creating a plain T below.
        if (tag && *tag != TypeName()) {
            for (const auto& subtype : JsonClass<T>::Subtypes()) {
                if (subtype.Info().TypeName != *tag)
                    continue;
                std::unique_ptr<T> created = subtype.Create();
                // A subtype that yields no object ends in the same error as an unknown tag.
                if (!created)
                    break;
                // The members go in through a pointer to the derived type, while ownership stays
                // with the T pointer. If reading throws, the half-filled object is destroyed and
                // the caller's slot is untouched.
                JsonDetail::ReadObject(in, subtype.Info(), subtype.DowncastMutable(created.get()), context);
                return created;
            }
            throw JsonSerialisationError("Type specified in JSON '" + *tag + "' is not compatible with '" +
                                         TypeName() + "'");
        }
        // The test must be made at compile time, because make_unique would not compile for an
        // abstract T. Such a slot can be filled only from JSON that names a subtype.
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            auto created = std::make_unique<T>();
            JsonDetail::ReadObject(in, JsonClass<T>::Info(), created.get(), context);
            return created;
        } else {
            throw JsonSerialisationError("Could not create an instance of type " + TypeName() +
                                         ": it needs a \"$type\" tag");
        }
    }
};

template <JsonDescribed T>
struct JsonValue<std::unique_ptr<T>> {
    // A pointer goes by the name of what it points to, so a vector of T and a vector of pointers
    // to T have the same "List<...>" tag and can read each other's JSON.
    static std::string TypeName() { return JsonValue<T>::TypeName(); }
    static void Write(JsonNode& out, const std::unique_ptr<T>& value, JsonContext& context)
    {
        JsonValue<T>::WritePointed(out, value.get(), context);
    }
    static void Read(const JsonNode& in, std::unique_ptr<T>& value, JsonContext& context)
    {
        // The old object is replaced, not updated: members missing from the JSON have the values
        // of a newly created object.
        value = JsonValue<T>::ReadPointed(in, context);
    }
};

template <JsonDescribed T>
struct JsonValue<std::shared_ptr<T>> {
    static std::string TypeName() { return JsonValue<T>::TypeName(); }
    static void Write(JsonNode& out, const std::shared_ptr<T>& value, JsonContext& context)
    {
        // Sharing is not recorded. Two pointers to one object write it twice and are read back as
        // two objects, and a cycle of pointers runs on until the depth limit throws.
        JsonValue<T>::WritePointed(out, value.get(), context);
    }
    static void Read(const JsonNode& in, std::shared_ptr<T>& value, JsonContext& context)
    {
        value = JsonValue<T>::ReadPointed(in, context);
    }
};

} // namespace KestrovaHelper
