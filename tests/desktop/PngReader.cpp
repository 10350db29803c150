/*
 * Decodes a PNG, read whole into memory, in four passes: walk the chunks, inflate the joined image
 * data, undo the row filters, then widen the pixels to RGBA. A failed check returns its message at
 * once, and an empty string means the image is complete. Width and Height are written while the
 * header chunk is read but the pixel array only at the very end, so after a failure the size may
 * be new while the pixels are still what the caller passed in.
 */
#include "desktop/PngReader.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace DesktopTest {

namespace {

// PNG integers are big-endian: the bytes 00 00 01 02 read as 258. Widening before the shift keeps
// a top byte above 0x7f out of signed arithmetic.
uint32_t U32(const uint8_t* at) { return (uint32_t(at[0]) << 24) | (uint32_t(at[1]) << 16) | (uint32_t(at[2]) << 8) | at[3]; }

// Picks the neighbour nearest to a + b - c, with ties going to a, then b. For a=10, b=20, c=12 the
// estimate is 18, the distances are 8, 2 and 6, so b is returned.
uint8_t Paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

} // namespace

std::string ReadPng(const std::filesystem::path& file, Image& image)
{
    std::ifstream stream(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    static const uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), SIGNATURE, 8) != 0)
        return "no PNG signature";
    std::size_t at = 8;
    int channels = 0;
    std::vector<uint8_t> packed;
    bool ended = false;
    // Twelve bytes are the length, type and CRC fields, so a chunk without data still fits. Bytes
    // after IEND are ignored.
    while (at + 12 <= bytes.size() && !ended) {
        const uint32_t length = U32(&bytes[at]);
        if (at + 12 + length > bytes.size())
            return "a chunk runs past the end";
        const std::string type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
        const uint8_t* data = &bytes[at + 8];
        // The CRC covers the type and the data but not the length field, hence the start at +4 and
        // the four extra bytes.
        if (crc32(crc32(0L, nullptr, 0), &bytes[at + 4], length + 4) != U32(data + length))
            return "bad CRC in " + type;
        if (type == "IHDR") {
            image.Width = static_cast<int>(U32(data));
            image.Height = static_cast<int>(U32(data + 4));
            if (data[8] != 8 || (data[9] != 2 && data[9] != 6) || data[12] != 0)
                return "not 8-bit RGB(A) without interlace";
            channels = data[9] == 6 ? 4 : 3;
        } else if (type == "IDAT") {
            // One zlib stream may be split over several IDAT chunks, so they are joined before
            // inflating.
            packed.insert(packed.end(), data, data + length);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    if (!ended || channels == 0 || image.Width <= 0 || image.Height <= 0)
        return "missing IHDR, IDAT or IEND";

    const std::size_t stride = static_cast<std::size_t>(image.Width) * channels;
    // Each row carries a filter byte in front: 2x3 RGB has a stride of 6 and needs 7 * 3 = 21
    // bytes.
    std::vector<uint8_t> raw((stride + 1) * image.Height);
    uLongf rawSize = raw.size();
    if (uncompress(raw.data(), &rawSize, packed.data(), packed.size()) != Z_OK || rawSize != raw.size())
        return "the image data does not inflate to the image's size";

    std::vector<uint8_t> pixels(stride * image.Height);
    for (int y = 0; y < image.Height; ++y) {
        const uint8_t filter = raw[y * (stride + 1)];
        const uint8_t* in = &raw[y * (stride + 1) + 1];
        uint8_t* out = &pixels[y * stride];
        // Filters refer to decoded bytes, so this points into the output and rows must be decoded
        // from the top down.
        const uint8_t* up = y > 0 ? out - stride : nullptr;
        for (std::size_t x = 0; x < stride; ++x) {
            // Left, above and above-left are taken from the same channel, one whole pixel away;
            // neighbours outside the image count as 0.
            const int a = x >= static_cast<std::size_t>(channels) ? out[x - channels] : 0;
            const int b = up ? up[x] : 0;
            const int c = up && x >= static_cast<std::size_t>(channels) ? up[x - channels] : 0;
            int value = in[x];
            switch (filter) {
            case 0: break;
            case 1: value += a; break;
            case 2: value += b; break;
            case 3: value += (a + b) / 2; break;
            case 4: value += Paeth(a, b, c); break;
            default: return "unknown filter " + std::to_string(filter);
            }
            // The cast wraps modulo 256, as the filters require: 250 + 10 becomes 4.
            out[x] = static_cast<uint8_t>(value);
        }
    }
    image.Rgba.resize(static_cast<std::size_t>(image.Width) * image.Height * 4);
    for (std::size_t i = 0; i < static_cast<std::size_t>(image.Width) * image.Height; ++i) {
        for (int ch = 0; ch < 3; ++ch)
            image.Rgba[i * 4 + ch] = pixels[i * channels + ch];
        image.Rgba[i * 4 + 3] = channels == 4 ? pixels[i * channels + 3] : 255;
    }
    return {};
}

} // namespace DesktopTest
