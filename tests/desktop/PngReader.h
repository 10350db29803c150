#pragma once
// A small PNG reader for the desktop tests: 8-bit RGB or RGBA, not interlaced, every filter type.
// It decodes on its own (zlib for the inflate) so that a test checks the file a player would open,
// not the writer's own idea of it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace DesktopTest {

struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Rgba; // rows top first

    const uint8_t* Pixel(int x, int y) const { return Rgba.data() + (static_cast<std::size_t>(y) * Width + x) * 4; }
};

// Empty on success, else why the file is not a PNG this reader takes.
std::string ReadPng(const std::filesystem::path& file, Image& image);

} // namespace DesktopTest
