/*
 * Carries one write or read from end to end. Both directions settle the policy, build a
 * JsonContext for the call and let the function pointer in JsonWritable or JsonReadable walk the
 * value. Writing lets exceptions reach the caller, while reading turns a std::exception into a log
 * entry and false.
 */
#include "kit/json/JsonDotNetHelper.h"

#include "engine/Log.h"

namespace KestrovaHelper {

JsonSerializerSettings JsonDotNetHelper::CreateJsonSerializerSettings(bool includePrivateVariables,
                                                                      JsonTypeHandling typeHandling,
                                                                      const IContractResolver* policy)
{
    JsonSerializerSettings settings;
    settings.IncludePrivateVariables = includePrivateVariables;
    settings.TypeHandling = typeHandling;
    settings.ContractResolver = policy ? policy : &CustomContractResolver::Default();
    return settings;
}

std::string JsonDotNetHelper::Serialise(const JsonWritable& value, const JsonSerializerSettings& settings, bool indented)
{
    // Copied because the caller's settings are const and, when built by hand, may carry no policy.
    JsonSerializerSettings resolved = settings;
    if (!resolved.ContractResolver)
        resolved.ContractResolver = &CustomContractResolver::Default();
    JsonContext context(resolved);
    JsonNode out;
    value.Write(out, value.Object, context);
    // Strings holding invalid UTF-8 are written with replacement characters rather than failing.
    return out.dump(indented ? 2 : -1, ' ', false, JsonNode::error_handler_t::replace);
}

bool JsonDotNetHelper::Deserialise(std::string_view json, const JsonReadable& result,
                                   const JsonSerializerSettings& settings)
{
    JsonSerializerSettings resolved = settings;
    if (!resolved.ContractResolver)
        resolved.ContractResolver = &CustomContractResolver::Default();
    // Covers parsing, policy errors and the walk alike. JsonReadable::Of assigns its optional only
    // after the whole value is read, so a failure halfway leaves no partial result behind.
    try {
        const JsonNode in = JsonNode::parse(json.begin(), json.end());
        JsonContext context(resolved);
        result.Read(in, result.Result, context);
        return true;
    } catch (const std::exception& error) {
        Eng::Log::Exception(std::string("JsonDotNetHelper: cannot read the JSON text: ") + error.what());
        return false;
    }
}

} // namespace KestrovaHelper
