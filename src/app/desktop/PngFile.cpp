/*
 * Builds a whole PNG in memory and then writes it to disk in one go. WritePng filters the rows,
 * deflates them and wraps the result in chunks through PutChunk, which relies on PutU32 for its
 * numbers. Nothing touches the file until the compression has succeeded.
 */
#include "app/desktop/PngFile.h"

#include <zlib.h>

#include <array>
#include <fstream>
#include <string_view>

namespace Kav::App::Desktop {

namespace {

constexpr std::array<uint8_t, 8> PNG_SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint8_t BIT_DEPTH = 8;
constexpr uint8_t COLOR_TYPE_RGBA = 6;
constexpr uint8_t FILTER_UP = 2;

// Most significant byte first, as PNG demands: 258 becomes 0, 0, 1, 2.
void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value >> 24));
    out.push_back(static_cast<uint8_t>(value >> 16));
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

// The length counts the data alone, while the checksum covers type and data; hence start is taken
// after the length.
void PutChunk(std::vector<uint8_t>& out, std::string_view type, const std::vector<uint8_t>& data)
{
    PutU32(out, static_cast<uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    PutU32(out, static_cast<uint32_t>(crc));
}

} // namespace

std::string WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& pixels)
{
    // The row pointers below rely on this exact size.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return "screenshot: the pixels do not match a " + std::to_string(width) + " x " + std::to_string(height) +
               " image";

    // Each row as its difference from the row above ("Up"): flat areas become zeros.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<uint8_t> raw;
    // One extra byte per row holds its filter type.
    raw.reserve((stride + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(FILTER_UP);
        const uint8_t* row = pixels.data() + stride * static_cast<std::size_t>(y);
        // The difference wraps modulo 256: 10 below 250 is stored as 16, and a reader gets 250 +
        // 16 = 266, again 10. The first row counts the row above as zeros.
        for (std::size_t x = 0; x < stride; ++x)
            raw.push_back(static_cast<uint8_t>(row[x] - (y > 0 ? row[x - stride] : 0)));
    }
    // An upper bound going in; compress2 replaces it with the real size.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        return "screenshot: compressing the image failed";
    packed.resize(packedSize);

    std::vector<uint8_t> header;
    PutU32(header, static_cast<uint32_t>(width));
    PutU32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {BIT_DEPTH, COLOR_TYPE_RGBA, 0, 0, 0});

    std::vector<uint8_t> out(PNG_SIGNATURE.begin(), PNG_SIGNATURE.end());
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});

    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    if (!stream)
        return "screenshot: cannot open " + file.string() + " for writing";
    stream.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // Closing flushes the buffer, so the test after it also catches late write errors.
    stream.close();
    if (!stream)
        return "screenshot: writing " + file.string() + " failed";
    return {};
}

} // namespace Kav::App::Desktop
