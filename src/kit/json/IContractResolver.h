#pragma once
// A member-selection policy: given what a type says about its members, decides which members are
// written and read, under which JSON names and with which conversion. The serialiser asks it once
// per type and call. Implementations are stateless and may be shared.

#include "kit/json/JsonClassInfo.h"
#include "kit/json/JsonMember.h"

#include <vector>

namespace KestrovaHelper {

class IContractResolver {
public:
    virtual ~IContractResolver() = default;
    // Throws Kestrova::InvalidOperationError when the description asks for something impossible.
    virtual std::vector<JsonProperty> ResolveProperties(const JsonClassInfo& type, bool includePrivateVariables) const = 0;
};

} // namespace KestrovaHelper
