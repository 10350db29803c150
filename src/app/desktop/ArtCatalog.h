#pragma once
// The desktop's art as content: content/art/art.json names, for each sprite of the screens, each
// thing of the field, each enemy kind and each chapter's scenery, an SVG picture of content/art/
// and the size it is drawn at on the reference screen (1080 x 1920). main() loads it at start-up,
// before the window opens, and reads every picture once through SDL_image, so that a missing or
// unreadable picture stops the start-up with one line naming the file. The catalog is plain data
// afterwards: ArtAtlas rasterises its pictures for a window, the renderers look names up in it.
// Sprite names without a picture fall back to SpriteLook's table.

#include "app/desktop/FieldPalette.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Kav::App::Desktop {

// An index into ArtCatalog::Pictures; NO_PICTURE for none.
using PictureId = int32_t;
inline constexpr PictureId NO_PICTURE = -1;

// The things of the field that have pictures, by their key under "Field" in art.json.
enum class e_FieldArt {
    Tower, Bow, Cart, Ship, Shadow, Arrow, FrozenArrow, Bomb, Explosion, Coin, Weapon, Ring, Spark, LevelUp,
    MuzzleFlash, BuffAttackSpeed, BuffCriticalChance, BuffRicochet, Bubble, Count
};
inline constexpr std::string_view FIELD_ART_KEYS[] = {
    "Tower", "Bow", "Cart", "Ship", "Shadow", "Arrow", "FrozenArrow", "Bomb", "Explosion", "Coin", "Weapon", "Ring",
    "Spark", "LevelUp", "MuzzleFlash", "BuffAttackSpeed", "BuffCriticalChance", "BuffRicochet", "Bubble",
};
static_assert(std::size(FIELD_ART_KEYS) == static_cast<std::size_t>(e_FieldArt::Count));

struct Picture {
    std::string File;                  // relative to the art folder ("coin.svg")
    std::filesystem::path Path;        // where it was read from
    float ReferencePixels = 0.0f;      // the longer side on the reference screen, the largest asked for
    float Aspect = 1.0f;               // width over height, from the picture's own size
    bool Silhouette = false;           // also rasterised as a white silhouette (hit flashes)
    // Rasterised turned this many ways round (enemies): an upright picture draws as a plain copy,
    // which the software renderer does many times faster than a turned quad.
    int Turns = 1;
    // Drawn on the field: packed first, so that the field draws from as few textures as it can.
    bool OnField = false;
    // Screens' panels, bars and buttons stretch to any box: a sliced picture keeps its corners at
    // their own size and stretches its edges and middle (Slice: the corners' share of the shorter
    // side, 0 for a picture stretched whole). Others are drawn whole at their own proportions.
    // Slicing belongs to the file: one sliced entry slices it for every sprite that uses it.
    bool Sliced = false;
    float Slice = 0.0f;
};

struct EnemyArt {
    PictureId Picture = NO_PICTURE;
    // Flying kinds are drawn raised over a shadow apart from them; ground kinds stand on theirs.
    bool Flying = false;
};

struct SceneryArt {
    Rgb Ground;
    std::vector<PictureId> Trees;
    // Small pictures strewn over the ground (grass, ripples, waves), in world units apart.
    std::vector<PictureId> Marks;
    float MarkSpacing = 4.0f;
    // Moving sceneries: the picture of their ground tiles (a road, the sea); none for static ones.
    PictureId Tile = NO_PICTURE;
};

struct ArtCatalog {
    static constexpr float REFERENCE_HEIGHT_F = 1920.0f;
    static constexpr int ENEMY_TURNS = 16;
    // Turned pictures are rasterised on a canvas this much wider, for their corners to turn into.
    static constexpr float TURN_SPREAD_F = 1.42f;
    static constexpr std::string_view FILE_NAME = "art.json";

    std::vector<Picture> Pictures;
    std::map<std::string, PictureId, std::less<>> Sprites;
    PictureId Field[static_cast<std::size_t>(e_FieldArt::Count)]{};
    std::map<std::string, EnemyArt, std::less<>> Enemies;
    std::map<std::string, SceneryArt, std::less<>> Sceneries;
    // The game's icon (the window's, and the desktop entry's).
    PictureId Icon = NO_PICTURE;

    PictureId SpritePicture(std::string_view sprite) const;
    PictureId FieldPicture(e_FieldArt art) const { return Field[static_cast<std::size_t>(art)]; }
    const EnemyArt* Enemy(std::string_view kind) const;
    const SceneryArt* Scenery(std::string_view environment) const;
};

// Reads artDirectory/art.json and every picture it names. Empty on success, else the one error line
// ("art/coin.svg: cannot read the picture: ..."); the catalog is then incomplete.
std::string LoadArtCatalog(const std::filesystem::path& artDirectory, ArtCatalog& catalog);

} // namespace Kav::App::Desktop
