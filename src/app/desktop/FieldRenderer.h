#pragma once
// Draws the run's field from the engine's model, top-down through Eng::FieldView (the same mapping
// the screens place world-anchored widgets with), with the pictures of the art atlas: the
// chapter's ground (its colour is the frame's clear colour, its marks and, for moving chapters, its
// tiles scroll with the scenery), trees, the tower's range ring, coins that spin, enemies by kind
// turned to their facing, the tower on its body (keep, cart or ship) with its turning bow and buff
// auras, the rotating weapons, shots, bombs and live effects. Motion comes from the model: the
// animator's state and clip position (an enemy steps while it runs and lunges when it attacks, the
// bow recoils when it shoots), the material's dissolve (enemies fade in and out), its health (a hit
// flashes) and its frozen flag (a blue tint). Enemy kinds without a picture are discs in their
// FieldPalette colour. It decides nothing. The front end calls Draw once per rendered frame,
// before the UI, on the main thread; it keeps only the hit flashes' memory between frames.

#include "app/desktop/FieldPalette.h"
#include "engine/Object.h"

#include <cstdint>
#include <optional>
#include <unordered_map>

struct ImDrawList;

namespace Eng {
class Engine;
}
namespace Kav::Gameplay::Enemies {
class Enemy;
}

namespace Kav::App::Desktop {

class ArtAtlas;

class FieldRenderer {
public:
    static constexpr double HIT_FLASH_SECONDS = 0.12;

    struct Counts {
        int32_t Enemies = 0;
        int32_t Shots = 0;
        int32_t Coins = 0;
        int32_t Effects = 0;
        int32_t Trees = 0;
        int32_t Objects = 0;
    };

    // The pictures to draw with; without them (nullptr) everything but enemies is skipped and enemies
    // are discs. The atlas must outlive the renderer's use of it.
    void SetArt(const ArtAtlas* atlas) { m_Art = atlas; }

    // Draws nothing when the scene has no tower (the menu). screenHeight: the engine's screen in
    // pixels, to flip its bottom-left origin.
    void Draw(Eng::Engine& engine, ImDrawList& list, float screenHeight);
    const Counts& LastCounts() const { return m_Counts; }
    // The colour the screen is to be cleared with under the last drawn field; none without a field.
    const std::optional<Rgb>& Ground() const { return m_Ground; }

private:
    struct Flash {
        Eng::Ref<Gameplay::Enemies::Enemy> Enemy;
        float Health = 0.0f;
        double Until = -1.0;
        int64_t SeenFrame = 0;
    };
    // Whether the enemy flashes now; remembers its health for the next frame.
    bool Flashing(const Gameplay::Enemies::Enemy& enemy, double realTime, int64_t frame);

    const ArtAtlas* m_Art = nullptr;
    std::unordered_map<const void*, Flash> m_Flashes;
    Counts m_Counts;
    std::optional<Rgb> m_Ground;
};

} // namespace Kav::App::Desktop
