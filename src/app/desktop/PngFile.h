#pragma once
// Writes 8-bit RGBA pixels as a PNG file (zlib's deflate for the image data), for screenshots.
// Any thread.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Kav::App::Desktop {

// pixels: width × height × 4 bytes, rows top first. Empty on success, else the error line.
std::string WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& pixels);

} // namespace Kav::App::Desktop
