#pragma once
// Draws the UI model's draw list (Eng::UiSystem::DrawList) as given: images as quads in their final
// colour (a sprite as a rounded panel, fills cut horizontally, vertically or radially), texts with
// their rich-text runs (colours, relative sizes, sprite tags as small icons) at their font size and
// alignment, each clipped where the model says. It decides nothing. The front end calls Draw once
// per rendered frame, after the field, on the main thread.

#include "platform/Ui.h"

#include <vector>

struct ImDrawList;
struct ImFont;

namespace Kav::App::Desktop {

class UiRenderer {
public:
    // font: the font texts are drawn with, scaled to each item's size; screenHeight flips the
    // model's bottom-left origin.
    void Draw(const std::vector<Platform::UiDrawItem>& items, ImDrawList& list, ImFont& font, float screenHeight);
};

} // namespace Kav::App::Desktop
