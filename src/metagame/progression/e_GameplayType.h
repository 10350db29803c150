#pragma once
// The kind of scenery a chapter plays in: a standing tower, or a cart or ship that travels (the
// moving chapters, where enemies keep pace with the scenery).

#include <cstdint>

namespace Kav::Metagame::Progression {

enum class e_GameplayType : int32_t {
    Tower = 0,
    Cart = 1,
    Ship = 2,
};

} // namespace Kav::Metagame::Progression
