#pragma once
// The serialiser as an object, for code that takes it as a dependency (and tests that replace it).
// The typed calls forward to two untyped virtual ones; JsonDotNetHelperObject implements them
// with JsonDotNetHelper.

#include "kit/json/JsonDotNetHelper.h"

namespace KestrovaHelper {

class IJsonHelperObject {
public:
    virtual ~IJsonHelperObject() = default;

    template <class T>
    std::string SerialiseObject(const T& jsonObject, bool includePrivateVariables, JsonTypeHandling typeHandling,
                                bool indented)
    {
        return Serialise(JsonWritable::Of(jsonObject), includePrivateVariables, typeHandling, indented);
    }

    template <class T>
    std::optional<T> DeserialiseObject(std::string_view json, bool includePrivateVariables,
                                       JsonTypeHandling typeHandling)
    {
        std::optional<T> result;
        if (!Deserialise(json, JsonReadable::Of(result), includePrivateVariables, typeHandling))
            result.reset();
        return result;
    }

protected:
    virtual std::string Serialise(const JsonWritable& value, bool includePrivateVariables,
                                  JsonTypeHandling typeHandling, bool indented) = 0;
    virtual bool Deserialise(std::string_view json, const JsonReadable& result, bool includePrivateVariables,
                             JsonTypeHandling typeHandling) = 0;
};

} // namespace KestrovaHelper
