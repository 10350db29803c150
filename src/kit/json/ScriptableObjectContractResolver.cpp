/*
 * Puts one filter in front of the default member selection and leaves each remaining decision to
 * the base policy.
 */
#include "kit/json/ScriptableObjectContractResolver.h"

namespace KestrovaHelper {

const ScriptableObjectContractResolver& ScriptableObjectContractResolver::Default()
{
    // Lives until the program ends, so settings can hold its bare address.
    static const ScriptableObjectContractResolver policy;
    return policy;
}

std::optional<JsonProperty> ScriptableObjectContractResolver::CreateProperty(const JsonClassInfo& type,
                                                                             const JsonMember& member,
                                                                             bool includePrivateVariables) const
{
    // The member's own name is compared, before markers are considered, so an include marker
    // cannot bring it back.
    if (member.Name == "name" || member.Name == "hideFlags")
        return std::nullopt;
    return CustomContractResolver::CreateProperty(type, member, includePrivateVariables);
}

} // namespace KestrovaHelper
