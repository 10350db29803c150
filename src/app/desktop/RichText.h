#pragma once
// The rich-text tags the game writes into its labels, split into runs the renderer draws one after
// the other: "<color=#RRGGBB>" or "<color=#RRGGBBAA>" … "</color>" (nested colours return to the
// outer one), "<size=N%>" … "</size>" (of the label's font size, also when nested), "<sprite name=X>",
// "<sprite name=\"X\">" and "<sprite=N>" (a small icon). Style tags ("<b>", "<i>", "<u>", "<s>" and
// their ends) are dropped; anything else in angle brackets is text, as written. Line breaks and
// "<br>" end a line. Pure functions; any thread.

#include "platform/Ui.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kav::App::Desktop {

struct TextRun {
    std::string Text;
    // Unset: the label's own colour.
    std::optional<Platform::UiColor> Color;
    float SizeScale = 1.0f;
    // Set for an icon run (Text empty).
    std::string Sprite;
    // A line break comes before this run.
    bool NewLine = false;

    bool IsSprite() const { return !Sprite.empty(); }
};

std::vector<TextRun> ParseRichText(std::string_view text);

// The text without any tag the parser understands (icons dropped), for measuring and logs.
std::string PlainText(std::string_view text);

} // namespace Kav::App::Desktop
