#pragma once
// Whether a card changes the tower's stats while equipped (passive) or becomes a skill button in a
// run (active).

#include <cstdint>

namespace Kav::Metagame::Cards {

enum class e_CardType : int32_t {
    Passive = 0,
    Active = 1,
};

} // namespace Kav::Metagame::Cards
