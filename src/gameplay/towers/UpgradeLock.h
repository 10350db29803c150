#pragma once
// One lock over a row of permanent upgrades, bought with gold in the menu. The stat set holds the
// locks of each category in buying order (content/tower_stats.json).

#include <cstdint>
#include <string>

namespace Eng {
class ContentReader;
}

namespace Kav::Metagame::Towers {

class UpgradeLock {
public:
    // Numbered as the save layer's lock type.
    enum class e_LockType : int32_t { Offensive = 0, Defensive = 1, Money = 2 };

    std::string Label;
    int32_t Price = 0; // gold

    // With at least Price gold: takes it and counts the category's lock as bought (saved at once).
    // Otherwise nothing. Needs the registry.
    void UnlockUpgrade(e_LockType lockType) const;
};

void Read(Eng::ContentReader& reader, UpgradeLock& lock);

} // namespace Kav::Metagame::Towers
