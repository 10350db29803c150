/*
 * Plays a finger on the engine's screen by feeding pointer events and ticking frames between them.
 * The functions that take a path look up the widget's centre, pass it to their point-based
 * counterparts and return false, with a test failure recorded, when there is no such widget.
 */
#include "support/UiFinger.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace KavTest {

std::optional<Eng::Vector2> WidgetCenter(Eng::Engine& engine, std::string_view path)
{
    const auto* rect = Eng::FindComponent<Eng::RectTransform>(engine, path);
    if (!rect) {
        ADD_FAILURE() << "no widget at '" << std::string(path) << "'";
        return std::nullopt;
    }
    return rect->WorldCenter();
}

void TapAt(Eng::Engine& engine, Eng::Vector2 point, double step)
{
    // Press and release each get a frame of their own, so the engine sees the pointer down before
    // it goes up.
    engine.Input().PointerDown(point.x, point.y);
    engine.Tick(step);
    engine.Input().PointerUp(point.x, point.y);
    engine.Tick(step);
}

bool Tap(Eng::Engine& engine, std::string_view path, double step)
{
    const auto center = WidgetCenter(engine, path);
    if (center)
        TapAt(engine, *center, step);
    return center.has_value();
}

void HoldAt(Eng::Engine& engine, Eng::Vector2 point, double seconds, double step)
{
    engine.Input().PointerDown(point.x, point.y);
    engine.Tick(step);
    const auto frames = static_cast<long long>(std::floor(seconds / step + 1e-9));
    for (long long i = 0; i < frames; ++i)
        engine.Tick(step);
    // Time left after the whole frames becomes one shorter frame: 0.25 seconds at a step of 0.1
    // gives two full ticks and one of 0.05. The press and release frames come on top.
    const double remainder = seconds - static_cast<double>(frames) * step;
    if (remainder > 1e-9)
        engine.Tick(remainder);
    engine.Input().PointerUp(point.x, point.y);
    engine.Tick(step);
}

bool Hold(Eng::Engine& engine, std::string_view path, double seconds, double step)
{
    // The centre is read once, before the press; a widget that moves during the hold is not
    // followed.
    const auto center = WidgetCenter(engine, path);
    if (center)
        HoldAt(engine, *center, seconds, step);
    return center.has_value();
}

void Drag(Eng::Engine& engine, Eng::Vector2 from, Eng::Vector2 to, double seconds, double step)
{
    engine.Input().PointerDown(from.x, from.y);
    engine.Tick(step);
    // At least one move, so a duration of 0 still jumps to the end. With 0.1 seconds and a step of
    // 0.02 there are 5 moves, at t = 0.2, 0.4, 0.6, 0.8 and 1.
    const auto moves = std::max(1LL, static_cast<long long>(std::llround(seconds / step)));
    for (long long i = 1; i <= moves; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        const Eng::Vector2 at = from + (to - from) * t;
        engine.Input().PointerMove(at.x, at.y);
        engine.Tick(step);
    }
    engine.Input().PointerUp(to.x, to.y);
    engine.Tick(step);
}

bool Swipe(Eng::Engine& engine, std::string_view path, Eng::Vector2 offset, double seconds, double step)
{
    const auto center = WidgetCenter(engine, path);
    if (center)
        Drag(engine, *center, *center + offset, seconds, step);
    return center.has_value();
}

} // namespace KavTest
