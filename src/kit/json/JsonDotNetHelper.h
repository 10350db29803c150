#pragma once
// The kit's one entry for turning values into JSON text and back. Each call builds its settings
// (tags, private members, member-selection policy) and walks the value with them. Writing
// throws what the value or its description makes impossible (Kestrova::InvalidOperationError
// from the policy, JsonSerialisationError); reading never throws: any failure, the policy's
// included, is logged as an exception and the result is empty. Main thread or any thread; the
// calls share no state.

#include "kit/json/CustomContractResolver.h"
#include "kit/json/JsonClass.h"
#include "kit/json/JsonSerializerSettings.h"
#include "kit/json/JsonTypeHandling.h"

#include <optional>
#include <string>
#include <string_view>

namespace KestrovaHelper {

// A value to write, seen without its type.
struct JsonWritable {
    const void* Object;
    void (*Write)(JsonNode& out, const void* object, JsonContext& context);

    template <class T>
    static JsonWritable Of(const T& value)
    {
        return {&value, [](JsonNode& out, const void* object, JsonContext& context) {
                    JsonValue<T>::Write(out, *static_cast<const T*>(object), context);
                }};
    }
};

// Where to put a value read, seen without its type.
struct JsonReadable {
    void* Result;
    void (*Read)(const JsonNode& in, void* result, JsonContext& context);

    template <class T>
    static JsonReadable Of(std::optional<T>& result)
    {
        return {&result, [](const JsonNode& in, void* target, JsonContext& context) {
                    T value{};
                    JsonValue<T>::Read(in, value, context);
                    *static_cast<std::optional<T>*>(target) = std::move(value);
                }};
    }
};

class JsonDotNetHelper {
public:
    JsonDotNetHelper() = delete;

    // nullptr: the default policy.
    static JsonSerializerSettings CreateJsonSerializerSettings(bool includePrivateVariables,
                                                               JsonTypeHandling typeHandling,
                                                               const IContractResolver* policy = nullptr);

    template <class T>
    static std::string SerialiseObject(const T& jsonObject, bool includePrivateVariables = false,
                                       JsonTypeHandling typeHandling = JsonTypeHandling::Auto, bool indented = false)
    {
        return Serialise(JsonWritable::Of(jsonObject),
                         CreateJsonSerializerSettings(includePrivateVariables, typeHandling), indented);
    }

    template <class T>
    static std::string SerialiseObject(const T& jsonObject, const IContractResolver& policy,
                                       bool includePrivateVariables = false,
                                       JsonTypeHandling typeHandling = JsonTypeHandling::Auto, bool indented = false)
    {
        return Serialise(JsonWritable::Of(jsonObject),
                         CreateJsonSerializerSettings(includePrivateVariables, typeHandling, &policy), indented);
    }

    template <class T>
    static std::optional<T> DeserialiseObject(std::string_view json, bool includePrivateVariables = false,
                                              JsonTypeHandling typeHandling = JsonTypeHandling::Auto)
    {
        return DeserialiseObject<T>(json, CreateJsonSerializerSettings(includePrivateVariables, typeHandling));
    }

    template <class T>
    static std::optional<T> DeserialiseObject(std::string_view json, const IContractResolver& policy,
                                              bool includePrivateVariables = false,
                                              JsonTypeHandling typeHandling = JsonTypeHandling::Auto)
    {
        return DeserialiseObject<T>(json, CreateJsonSerializerSettings(includePrivateVariables, typeHandling, &policy));
    }

    template <class T>
    static std::optional<T> DeserialiseObject(std::string_view json, const JsonSerializerSettings& settings)
    {
        std::optional<T> result;
        if (!Deserialise(json, JsonReadable::Of(result), settings))
            result.reset();
        return result;
    }

    // The untyped forms the templates forward to.
    static std::string Serialise(const JsonWritable& value, const JsonSerializerSettings& settings, bool indented);
    // False (after logging why) when the text could not be read.
    static bool Deserialise(std::string_view json, const JsonReadable& result, const JsonSerializerSettings& settings);
};

} // namespace KestrovaHelper
