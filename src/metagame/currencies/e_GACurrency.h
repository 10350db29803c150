#pragma once
// The currencies as analytics names them, sent by their names.

#include <cstdint>
#include <string_view>

namespace Kav::Metagame {

enum class e_GACurrency : int32_t {
    Gold = 0,
    Gems = 1,
    SmallKeys = 2,
    BigKeys = 3,
    SuperSpeed = 4,
};

// The member's name ("SmallKeys"); empty for values outside the enumeration.
std::string_view ToString(e_GACurrency currency);

} // namespace Kav::Metagame
