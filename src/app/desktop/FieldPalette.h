#pragma once
// The colours of the field: one per enemy kind (by the kind's name in content/enemies.json), the
// tower, the shots, coins, the ground and the sceneries. The front end's own table: the game has
// meshes, not colours. The pictures of content/art/ paint each enemy kind's body and the tower's
// roof in exactly these colours, and kinds or things without a picture are drawn in them, so that
// tests find the tower and the enemies in a screenshot by them.

#include <cstdint>
#include <string_view>

namespace Kav::App::Desktop {

struct Rgb {
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;

    bool operator==(const Rgb&) const = default;
};

struct EnemyColor {
    std::string_view Kind;
    Rgb Color;
};

inline constexpr EnemyColor ENEMY_COLORS[] = {
    {"Skeleton", {232, 226, 204}},    {"SkeletonArcher", {196, 180, 120}}, {"HellDog", {222, 64, 38}},
    {"Spider", {150, 70, 200}},       {"CaveSpider", {70, 190, 120}},      {"SkeletonKing", {250, 196, 30}},
    {"BoneDragon", {200, 40, 130}},
};
inline constexpr Rgb UNKNOWN_ENEMY_COLOR{255, 0, 255};

inline constexpr Rgb TOWER_COLOR{60, 120, 230};
inline constexpr Rgb TOWER_ROOF_COLOR{235, 240, 255};
inline constexpr Rgb STATIC_GROUND_COLOR{58, 98, 52};
inline constexpr Rgb MOVING_GROUND_COLOR{150, 128, 84};
inline constexpr Rgb GROUND_TILE_COLOR{126, 106, 68};
inline constexpr Rgb TREE_COLOR{30, 70, 34};
inline constexpr Rgb PROJECTILE_COLOR{255, 246, 170};
inline constexpr Rgb FROZEN_PROJECTILE_COLOR{150, 220, 255};
inline constexpr Rgb BOMB_COLOR{40, 40, 40};
inline constexpr Rgb COIN_COLOR{255, 206, 40};
inline constexpr Rgb EFFECT_COLOR{255, 255, 255};
inline constexpr Rgb HIT_FLASH_COLOR{255, 255, 255};
inline constexpr Rgb FROZEN_TINT_COLOR{120, 200, 255};

constexpr Rgb EnemyColorOf(std::string_view kind)
{
    for (const EnemyColor& entry : ENEMY_COLORS)
        if (entry.Kind == kind)
            return entry.Color;
    return UNKNOWN_ENEMY_COLOR;
}

} // namespace Kav::App::Desktop
