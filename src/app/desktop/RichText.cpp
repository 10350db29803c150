/*
 * Splits tagged text into runs of equal colour and size in a single pass. ParseRichText walks the
 * characters and offers each bracketed piece to Parser::Tag, which changes the colour and size
 * stacks, adds an icon or notes a line break; what it refuses is added as ordinary characters
 * through Current. PlainText reuses the same pass and joins the runs' text, so both agree on what
 * counts as a tag.
 */
#include "app/desktop/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>

namespace Kav::App::Desktop {

namespace {

constexpr std::array<std::string_view, 8> STYLE_TAGS = {"b", "/b", "i", "/i", "u", "/u", "s", "/s"};

// The digit's value, or -1 for any other character; both letter cases are accepted.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // The cast matters because std::tolower is undefined for negative values, which a plain char
    // may hold.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f')
        return lower - 'a' + 10;
    return -1;
}

struct NamedColor {
    std::string_view Name;
    Platform::UiColor Color;
};

// The colour names that rich text accepts besides #RRGGBB[AA]; the game's texts use them.
constexpr NamedColor NAMED_COLORS[] = {
    {"black", {0.0f, 0.0f, 0.0f, 1.0f}},      {"blue", {0.0f, 0.0f, 1.0f, 1.0f}},
    {"green", {0.0f, 1.0f, 0.0f, 1.0f}},      {"orange", {1.0f, 0.5f, 0.0f, 1.0f}},
    {"purple", {0.63f, 0.13f, 0.94f, 1.0f}},  {"red", {1.0f, 0.0f, 0.0f, 1.0f}},
    {"white", {1.0f, 1.0f, 1.0f, 1.0f}},      {"yellow", {1.0f, 1.0f, 0.0f, 1.0f}},
};

// Takes a name or a hex value, with or without double quotes. Names must match in exact lower
// case. "#FF8000" gives 1, 128 / 255 (about 0.5) and 0, with alpha left at 1.
std::optional<Platform::UiColor> ParseColor(std::string_view value)
{
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    for (const NamedColor& named : NAMED_COLORS)
        if (named.Name == value)
            return named.Color;
    if (value.empty() || value.front() != '#')
        return std::nullopt;
    value.remove_prefix(1);
    if (value.size() != 6 && value.size() != 8)
        return std::nullopt;
    // Six digits fill only the first three channels, so the alpha of 1 set here stays.
    std::array<float, 4> channels{1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < value.size() / 2; ++i) {
        const int high = HexDigit(value[2 * i]);
        const int low = HexDigit(value[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Platform::UiColor{channels[0], channels[1], channels[2], channels[3]};
}

// Accepts whole positive percentages only: "150%" gives 1.5, while "0%", "-20%" and "150" give
// nothing.
std::optional<float> ParsePercent(std::string_view value)
{
    if (value.empty() || value.back() != '%')
        return std::nullopt;
    value.remove_suffix(1);
    int percent = 0;
    // Parsing must reach the end of the digits, so "12.5%" is refused instead of being read as 12.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), percent);
    if (error != std::errc() || end != value.data() + value.size() || percent <= 0)
        return std::nullopt;
    return static_cast<float>(percent) / 100.0f;
}

std::string Unquote(std::string_view value)
{
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

struct Parser {
    std::vector<TextRun> Runs;
    // Both vectors are stacks whose last element is in force; an empty one means the label's
    // colour or a scale of 1.
    std::vector<Platform::UiColor> Colors;
    std::vector<float> Sizes;
    // A break is stored on the run that follows it, so it waits here until that run is created.
    bool PendingNewLine = false;

    // The run that the next character belongs to. A new one starts only when the look changes,
    // after an icon or after a break, so "a<b>b</b>" stays a single run. The reference is valid
    // only until Runs grows again.
    TextRun& Current()
    {
        const std::optional<Platform::UiColor> color =
            Colors.empty() ? std::nullopt : std::optional<Platform::UiColor>(Colors.back());
        const float size = Sizes.empty() ? 1.0f : Sizes.back();
        const bool sameColor = !Runs.empty() && Runs.back().Color.has_value() == color.has_value() &&
                               (!color || (Runs.back().Color->R == color->R && Runs.back().Color->G == color->G &&
                                           Runs.back().Color->B == color->B && Runs.back().Color->A == color->A));
        if (Runs.empty() || Runs.back().IsSprite() || !sameColor || Runs.back().SizeScale != size || PendingNewLine) {
            TextRun run;
            run.Color = color;
            run.SizeScale = size;
            run.NewLine = PendingNewLine;
            PendingNewLine = false;
            Runs.push_back(std::move(run));
        }
        return Runs.back();
    }

    // An icon takes the size in force but no colour.
    void AddSprite(std::string name)
    {
        TextRun run;
        run.Sprite = std::move(name);
        run.SizeScale = Sizes.empty() ? 1.0f : Sizes.back();
        run.NewLine = PendingNewLine;
        PendingNewLine = false;
        Runs.push_back(std::move(run));
    }

    // A break after a break leaves an empty line behind it, as tall as the size in force.
    void LineBreak()
    {
        // For "a", two breaks and "b", the second break adds the empty run and leaves the flag
        // set, so "b" starts a line too.
        if (PendingNewLine) {
            TextRun empty;
            empty.NewLine = true;
            empty.SizeScale = Sizes.empty() ? 1.0f : Sizes.back();
            Runs.push_back(std::move(empty));
        }
        PendingNewLine = true;
    }

    // Whether the tag was understood (and so is not text).
    bool Tag(std::string_view tag)
    {
        if (std::find(STYLE_TAGS.begin(), STYLE_TAGS.end(), tag) != STYLE_TAGS.end())
            return true;
        // Vertical nudges of the mobile renderer: the line keeps one baseline here.
        if (tag.starts_with("voffset=") || tag == "/voffset")
            return true;
        if (tag == "br") {
            LineBreak();
            return true;
        }
        // An end tag without a start is swallowed and leaves the stack empty.
        if (tag == "/color") {
            if (!Colors.empty())
                Colors.pop_back();
            return true;
        }
        if (tag == "/size") {
            if (!Sizes.empty())
                Sizes.pop_back();
            return true;
        }
        if (tag.starts_with("color=")) {
            // A value that cannot be read pushes nothing, and the tag shows up as text.
            const auto color = ParseColor(tag.substr(6));
            if (!color)
                return false;
            Colors.push_back(*color);
            return true;
        }
        if (tag.starts_with("size=")) {
            const auto scale = ParsePercent(tag.substr(5));
            if (!scale)
                return false;
            // Pushed as it is, not multiplied by the outer size: 50% inside 200% gives 0.5.
            Sizes.push_back(*scale);
            return true;
        }
        if (tag.starts_with("sprite name=")) {
            std::string name = Unquote(tag.substr(12));
            // An empty name would make a run that IsSprite takes for text.
            if (name.empty())
                return false;
            AddSprite(std::move(name));
            return true;
        }
        if (tag.starts_with("sprite=")) {
            std::string name = Unquote(tag.substr(7));
            if (name.empty())
                return false;
            AddSprite(std::move(name));
            return true;
        }
        return false;
    }
};

} // namespace

std::vector<TextRun> ParseRichText(std::string_view text)
{
    Parser parser;
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '\n') {
            parser.LineBreak();
            ++at;
            continue;
        }
        if (c == '<') {
            // When a piece is refused, only its "<" becomes text and the scan goes on right after
            // it. In "1 < 2 <b>x", the first attempt reads up to the ">" and fails, yet "<b>" is
            // still recognised later.
            const std::size_t close = text.find('>', at + 1);
            if (close != std::string_view::npos && parser.Tag(text.substr(at + 1, close - at - 1))) {
                at = close + 1;
                continue;
            }
        }
        parser.Current().Text.push_back(c);
        ++at;
    }
    // A break at the very end has no run to carry it, so an empty one is added.
    if (parser.PendingNewLine) {
        TextRun empty;
        empty.NewLine = true;
        parser.Runs.push_back(std::move(empty));
    }
    return parser.Runs;
}

// Each break gives one newline, including leading, doubled and trailing ones: "a<br>b" becomes
// "a", a newline and "b".
std::string PlainText(std::string_view text)
{
    std::string plain;
    for (const TextRun& run : ParseRichText(text)) {
        if (run.NewLine)
            plain.push_back('\n');
        plain += run.Text;
    }
    return plain;
}

} // namespace Kav::App::Desktop
