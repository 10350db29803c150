#pragma once
// The menu's camera positions: the closed chapter book, the open book, the menu proper.

#include <cstdint>

namespace Kav::Metagame {

enum class e_MenuCamera : int32_t {
    BookClosed = 0,
    BookOpen = 1,
    Menu = 2,
};

} // namespace Kav::Metagame
