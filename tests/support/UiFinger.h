#pragma once
// A finger for tests: presses widgets the way a player does. Each helper finds the widget by path
// ("Canvas/Panel/Button"), feeds pointer down, moves and up through the engine's input at the
// widget's screen centre and runs frames so the UI system dispatches them in its input phase.
// Nothing is called on the widget itself, so what covers it, hides it or locks it decides what
// happens, as on a device. A path that names no widget (or one without a rectangle) fails the test
// and presses nothing.

#include "engine/Engine.h"
#include "engine/Math.h"

#include <optional>
#include <string_view>

namespace KavTest {

constexpr double FINGER_FRAME_SECONDS = 1.0 / 60.0;

// The widget's screen centre in pixels (origin bottom-left, y up); nullopt (and a test failure)
// when the path finds no object with a RectTransform.
std::optional<Eng::Vector2> WidgetCenter(Eng::Engine& engine, std::string_view path);

// Down and up at the point, one frame each.
void TapAt(Eng::Engine& engine, Eng::Vector2 point, double step = FINGER_FRAME_SECONDS);
// Down at the widget's centre, a frame, up, a frame. False when the widget was not found.
bool Tap(Eng::Engine& engine, std::string_view path, double step = FINGER_FRAME_SECONDS);

// Down, frames for `seconds` (the finger stays still), up, a frame.
void HoldAt(Eng::Engine& engine, Eng::Vector2 point, double seconds, double step = FINGER_FRAME_SECONDS);
bool Hold(Eng::Engine& engine, std::string_view path, double seconds, double step = FINGER_FRAME_SECONDS);

// Down at `from`, a frame, then one move per frame along the straight line to `to` over `seconds`
// (at least one move), up at `to`, a frame.
void Drag(Eng::Engine& engine, Eng::Vector2 from, Eng::Vector2 to, double seconds,
          double step = FINGER_FRAME_SECONDS);
// A drag that starts at the widget's centre and moves by `offset` pixels.
bool Swipe(Eng::Engine& engine, std::string_view path, Eng::Vector2 offset, double seconds,
           double step = FINGER_FRAME_SECONDS);

} // namespace KavTest
