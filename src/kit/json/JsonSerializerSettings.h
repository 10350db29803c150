#pragma once
// The settings of one serialiser call: tags, whether non-public members count, and the
// member-selection policy (not owned; nullptr means the kit's default policy).

#include "kit/json/JsonTypeHandling.h"

namespace KestrovaHelper {

class IContractResolver;

struct JsonSerializerSettings {
    bool IncludePrivateVariables = false;
    JsonTypeHandling TypeHandling = JsonTypeHandling::Auto;
    const IContractResolver* ContractResolver = nullptr;
};

} // namespace KestrovaHelper
