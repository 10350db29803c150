#pragma once
// Everything a serialisable type says about itself: its "$type" name, whether it is opt-in (only
// members marked for inclusion count) and its members in order. Made once per type and process
// by JsonClass<T>::Info from the type's Describe, and never changed afterwards.

#include "kit/json/JsonMember.h"

#include <string>
#include <vector>

namespace KestrovaHelper {

struct JsonClassInfo {
    std::string TypeName;
    bool OptIn = false;
    std::vector<JsonMember> Members;
};

} // namespace KestrovaHelper
