/*
 * Passes both calls on to the static JsonDotNetHelper, building a settings object from the two
 * policy arguments for each call, so nothing is kept between calls.
 */
#include "kit/json/JsonDotNetHelperObject.h"

namespace KestrovaHelper {

std::string JsonDotNetHelperObject::Serialise(const JsonWritable& value, bool includePrivateVariables,
                                              JsonTypeHandling typeHandling, bool indented)
{
    return JsonDotNetHelper::Serialise(
        value, JsonDotNetHelper::CreateJsonSerializerSettings(includePrivateVariables, typeHandling), indented);
}

// The returned flag is the static helper's own result, handed back unchanged.
bool JsonDotNetHelperObject::Deserialise(std::string_view json, const JsonReadable& result,
                                         bool includePrivateVariables, JsonTypeHandling typeHandling)
{
    return JsonDotNetHelper::Deserialise(
        json, result, JsonDotNetHelper::CreateJsonSerializerSettings(includePrivateVariables, typeHandling));
}

} // namespace KestrovaHelper
