#pragma once
// IJsonHelperObject over the static JsonDotNetHelper with its default policy.

#include "kit/json/IJsonHelperObject.h"

namespace KestrovaHelper {

class JsonDotNetHelperObject final : public IJsonHelperObject {
protected:
    std::string Serialise(const JsonWritable& value, bool includePrivateVariables, JsonTypeHandling typeHandling,
                          bool indented) override;
    bool Deserialise(std::string_view json, const JsonReadable& result, bool includePrivateVariables,
                     JsonTypeHandling typeHandling) override;
};

} // namespace KestrovaHelper
