#pragma once
// Draws the run's field from the engine's model, top-down through Eng::FieldView (the same mapping
// the screens place world-anchored widgets with): the chapter's ground (as the clear colour it
// hands back; moving chapters' grounds scroll as the scenery moves them), trees, lines (the
// tower's range ring), coins, enemies by kind with their facing, a hit flash and a frozen tint
// (bosses larger), the tower, shots and bombs in flight, and live effects as rings. It decides nothing: every position, flag and colour comes
// from the model or from FieldPalette.h. The front end calls Draw once per rendered frame, before
// the UI, on the main thread; it keeps only the hit flashes' memory between frames.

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

    std::unordered_map<const void*, Flash> m_Flashes;
    Counts m_Counts;
    std::optional<Rgb> m_Ground;
};

} // namespace Kav::App::Desktop
