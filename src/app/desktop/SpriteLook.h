#pragma once
// How the front end shows a sprite it has no picture for: a shape and a base colour, by the
// sprite's name in the layouts ("GoldIcon", "PauseButton"...) or its number in rich text ("0" the
// exp icon, "1" the gold icon). The widget's own colour tints the base colour, as it would tint
// the picture. A small table of the front end's own; unknown names are plain rounded panels in
// the widget's colour.

#include "platform/Ui.h"

#include <string_view>

namespace Kav::App::Desktop {

enum class e_SpriteShape { Panel, Disc, Diamond, Pause, Faster, Slower, Plain, Chest, Key, Close };

struct SpriteLook {
    e_SpriteShape Shape = e_SpriteShape::Panel;
    Platform::UiColor Base{1.0f, 1.0f, 1.0f, 1.0f};
};

SpriteLook LookOfSprite(std::string_view sprite);

// The base colour tinted by the widget's colour.
Platform::UiColor Tinted(const SpriteLook& look, const Platform::UiColor& tint);

} // namespace Kav::App::Desktop
