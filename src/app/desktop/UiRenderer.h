#pragma once
// Draws the UI model's draw list (Eng::UiSystem::DrawList) as given: a sprite with a picture in the
// art atlas as that picture tinted by the widget's colour (fills cut horizontally or vertically),
// others by their SpriteLook (panels and buttons rounded and bevelled, a button's pressed and
// disabled tints shown as a pressed-in or greyed face), texts with their rich-text runs (colours,
// relative sizes, sprite tags as small icons) at their font size and alignment in the baked font
// nearest their size, each clipped where the model says. It decides nothing. The front end calls
// Draw once per rendered frame, after the field, on the main thread.

#include "platform/Ui.h"

#include <vector>

struct ImDrawList;
struct ImFont;

namespace Kav::App::Desktop {

class ArtAtlas;

class UiRenderer {
public:
    // The pictures for sprites that have one; nullptr: every sprite by its SpriteLook.
    void SetArt(const ArtAtlas* atlas) { m_Art = atlas; }
    // The same face baked at several pixel sizes, smallest first: each text is drawn with the
    // smallest that is not smaller than it (the largest beyond), so glyphs are scaled down, not up.
    void SetFonts(std::vector<ImFont*> fonts) { m_Fonts = std::move(fonts); }

    // font: the font texts are drawn with, scaled to each item's size; screenHeight flips the
    // model's bottom-left origin.
    void Draw(const std::vector<Platform::UiDrawItem>& items, ImDrawList& list, ImFont& font, float screenHeight);

private:
    const ArtAtlas* m_Art = nullptr;
    std::vector<ImFont*> m_Fonts;
};

} // namespace Kav::App::Desktop
