#pragma once
// Rasterises one SVG picture at a chosen size through SDL_image (its SVG reader): the picture's own
// width and height are replaced by the asked ones, its view box scales the drawing to them. Needs no
// window. Used by the art catalog's start-up check and by the atlas; any thread that owns the result.

#include <filesystem>
#include <string>

struct SDL_Surface;

namespace Kav::App::Desktop {

struct SvgSize {
    float Width = 0.0f;
    float Height = 0.0f;
};

// The picture's text, or an error line naming the file.
std::string ReadSvgText(const std::filesystem::path& file, std::string& error);

// The size the picture declares (width and height, else its view box); zero when it has none.
SvgSize DeclaredSvgSize(const std::string& text);

// A 32-bit RGBA surface of width x height (the caller frees it), or nullptr and an error line
// ("<file>: cannot read the picture: <why>"); a picture that draws nothing at all is unreadable.
// degrees: the drawing turned clockwise about the view box's centre first; spread: the view box
// widened about its centre by this factor, so that turned corners stay inside the picture.
SDL_Surface* RasterizeSvg(const std::string& text, const std::string& fileName, int width, int height,
                          std::string& error, float degrees = 0.0f, float spread = 1.0f);

} // namespace Kav::App::Desktop
