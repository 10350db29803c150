#pragma once
// The member-selection policy for settings assets: the default policy, and the engine-side
// members "name" and "hideFlags" are never written or read.

#include "kit/json/CustomContractResolver.h"

namespace KestrovaHelper {

class ScriptableObjectContractResolver : public CustomContractResolver {
public:
    static const ScriptableObjectContractResolver& Default();

protected:
    std::optional<JsonProperty> CreateProperty(const JsonClassInfo& type, const JsonMember& member,
                                               bool includePrivateVariables) const override;
};

} // namespace KestrovaHelper
