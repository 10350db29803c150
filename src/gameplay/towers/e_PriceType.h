#pragma once
// Which of an upgradable stat's two prices: the in-run exp price or the permanent gold price.

#include <cstdint>

namespace Kav::Metagame::Towers {

enum class e_PriceType : int32_t {
    Exp = 0,
    Gold = 1,
};

} // namespace Kav::Metagame::Towers
