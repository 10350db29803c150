/*
 * Turns the text of an SVG picture into pixels by editing its root tag as plain text and leaving
 * the parsing and drawing to SDL_image. Text goes in, the opening tag is located, its size is
 * replaced, the view box may be widened and the content wrapped in a rotation, and the edited copy
 * is loaded and converted. Failures come back as an empty or null result with an error line. No
 * state is kept between calls apart from constant patterns.
 */
#include "app/desktop/SvgPicture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace Kav::App::Desktop {

namespace {

// The root element's opening tag: from "<svg" to its ">".
bool FindRootTag(const std::string& text, std::size_t& begin, std::size_t& end)
{
    begin = text.find("<svg");
    if (begin == std::string::npos)
        return false;
    // end is the index of the ">" itself, so a tag cut from begin to end lacks it and attributes
    // can still be appended.
    end = text.find('>', begin);
    return end != std::string::npos;
}

float Attribute(const std::string& tag, const char* name)
{
    // The whitespace before the name keeps "stroke-width" from passing for "width". Digits are
    // read up to the first other character, so "24px" gives 24; a missing attribute gives 0.
    const std::regex pattern(std::string("\\s") + name + "=\"([0-9.]+)");
    std::smatch match;
    if (std::regex_search(tag, match, pattern))
        return std::strtof(match[1].str().c_str(), nullptr);
    return 0.0f;
}

// A number as SVG writes it, whatever the process's number locale.
std::string Plain(float value)
{
    // Built from whole hundredths, so no decimal comma can appear: -3.456 becomes 346 and then
    // "-3.46", while -0.001 rounds to "0.00" without a minus.
    const long hundredths = std::lround(std::fabs(value) * 100.0f);
    std::string digits = std::to_string(hundredths / 100) + "." + std::to_string(hundredths / 10 % 10) +
                         std::to_string(hundredths % 10);
    return value < 0.0f && hundredths != 0 ? "-" + digits : digits;
}

} // namespace

std::string ReadSvgText(const std::filesystem::path& file, std::string& error)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.filename().string() + ": cannot read the picture: no such file";
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

SvgSize DeclaredSvgSize(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = 0;
    if (!FindRootTag(text, begin, end))
        return {};
    const std::string tag = text.substr(begin, end - begin);
    SvgSize size{Attribute(tag, "width"), Attribute(tag, "height")};
    // One usable dimension is not enough; then both come from the view box, where "0 0 64 32"
    // gives 64 by 32.
    if (size.Width > 0.0f && size.Height > 0.0f)
        return size;
    static const std::regex VIEW_BOX("viewBox=\"\\s*[-0-9.]+[\\s,]+[-0-9.]+[\\s,]+([0-9.]+)[\\s,]+([0-9.]+)");
    std::smatch match;
    if (std::regex_search(tag, match, VIEW_BOX))
        return {std::strtof(match[1].str().c_str(), nullptr), std::strtof(match[2].str().c_str(), nullptr)};
    return {};
}

SDL_Surface* RasterizeSvg(const std::string& text, const std::string& fileName, int width, int height,
                          std::string& error, float degrees, float spread)
{
    std::size_t begin = 0;
    std::size_t end = 0;
    // A missing viewBox gives npos, which is larger than end, so one comparison covers both
    // "absent" and "only in a later element".
    if (!FindRootTag(text, begin, end) || text.find("viewBox", begin) > end) {
        error = fileName + ": cannot read the picture: no <svg> element with a viewBox";
        return nullptr;
    }
    // The root tag again, without its own size and with ours: the view box maps the drawing onto it.
    static const std::regex SIZE("\\s(width|height)=\"[^\"]*\"");
    // The old size has to go first, because XML does not allow an attribute twice in one tag.
    std::string tag = std::regex_replace(text.substr(begin, end - begin), SIZE, "");
    static const std::regex BOX("viewBox=\"\\s*([-0-9.]+)[\\s,]+([-0-9.]+)[\\s,]+([0-9.]+)[\\s,]+([0-9.]+)\\s*\"");
    std::smatch box;
    if (spread != 1.0f && std::regex_search(tag, box, BOX)) {
        const float x = std::strtof(box[1].str().c_str(), nullptr);
        const float y = std::strtof(box[2].str().c_str(), nullptr);
        const float w = std::strtof(box[3].str().c_str(), nullptr);
        const float h = std::strtof(box[4].str().c_str(), nullptr);
        // Half of the added size goes to each side, which keeps the centre: "0 0 100 100" with
        // spread 1.5 becomes "-25.00 -25.00 150.00 150.00".
        const std::string wider = "viewBox=\"" + Plain(x - w * (spread - 1.0f) * 0.5f) + " " + Plain(y - h * (spread - 1.0f) * 0.5f) +
                                  " " + Plain(w * spread) + " " + Plain(h * spread) + "\"";
        tag = box.prefix().str() + wider + box.suffix().str();
    }
    tag += " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"";
    std::string sized = text.substr(0, begin) + tag + text.substr(end);
    if (degrees != 0.0f) {
        // begin still fits the edited text, since nothing before the root tag has changed.
        const std::size_t open = sized.find('>', begin) + 1;
        const std::size_t close = sized.rfind("</svg>");
        const std::string original = text.substr(begin, end - begin);
        static const std::regex VIEW_BOX("viewBox=\"\\s*([-0-9.]+)[\\s,]+([-0-9.]+)[\\s,]+([0-9.]+)[\\s,]+([0-9.]+)");
        std::smatch box;
        if (close != std::string::npos && close > open && std::regex_search(original, box, VIEW_BOX)) {
            // The pivot is in view box units, not pixels: "0 0 64 32" turns about 32, 16. Widening
            // does not move it.
            const float cx = std::strtof(box[1].str().c_str(), nullptr) + std::strtof(box[3].str().c_str(), nullptr) * 0.5f;
            const float cy = std::strtof(box[2].str().c_str(), nullptr) + std::strtof(box[4].str().c_str(), nullptr) * 0.5f;
            sized = sized.substr(0, open) + "<g transform=\"rotate(" + Plain(degrees) + " " + Plain(cx) + " " + Plain(cy) + ")\">" + sized.substr(open, close - open) + "</g>" + sized.substr(close);
        }
    }

    // SDL reads straight from this memory without copying, so sized must outlive source.
    SDL_RWops* source = SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()));
    SDL_Surface* loaded = source ? IMG_LoadSVG_RW(source) : nullptr;
    // The SVG loader does not close the stream it is given.
    if (source)
        SDL_RWclose(source);
    if (!loaded || loaded->w <= 0 || loaded->h <= 0) {
        error = fileName + ": cannot read the picture: " + (loaded ? "it has no size" : IMG_GetError());
        if (loaded)
            SDL_FreeSurface(loaded);
        return nullptr;
    }
    // RGBA32 means the byte order R, G, B, A on every platform, which the alpha test below relies
    // on.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!surface) {
        error = fileName + ": cannot read the picture: " + SDL_GetError();
        return nullptr;
    }
    bool drawn = false;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h && !drawn; ++y) {
        // Rows are stepped by pitch, as they may be padded beyond width * 4 bytes.
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x)
            if (row[x * 4 + 3] != 0) {
                drawn = true;
                break;
            }
    }
    SDL_UnlockSurface(surface);
    if (!drawn) {
        error = fileName + ": cannot read the picture: it draws nothing";
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

} // namespace Kav::App::Desktop
