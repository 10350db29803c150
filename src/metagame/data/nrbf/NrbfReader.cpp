/*
 * Decodes bytes, 32-bit integers, strict booleans and length-prefixed text from a byte view by
 * moving one offset forward. Every read passes through Need, so a short file becomes an error
 * instead of a read past the end, and once an error is set later reads return false without
 * moving. Output arguments are written only after their value has passed its checks, so a failed
 * read leaves them as they were.
 */
#include "metagame/data/nrbf/NrbfReader.h"

#include "metagame/data/nrbf/NrbfFormat.h"

namespace Kav::Metagame::Nrbf {

// The text always gains a byte position, so m_Error is never empty after a failure and Failed()
// can rely on that. The constant false lets callers write the failure as their return value.
bool NrbfReader::FailAt(std::size_t offset, std::string_view what)
{
    if (m_Error.empty())
        m_Error = std::string(what) + " at byte " + std::to_string(offset);
    return false;
}

bool NrbfReader::Need(std::size_t count, std::string_view what)
{
    if (Failed())
        return false;
    // Compared with what is left, not as offset plus count, so a huge count cannot wrap around.
    if (Remaining() < count)
        return Fail("the file ends inside " + std::string(what));
    return true;
}

bool NrbfReader::Byte(uint8_t& out)
{
    if (!Need(1, "a byte"))
        return false;
    out = static_cast<uint8_t>(m_Bytes[m_Offset++]);
    return true;
}

bool NrbfReader::Int32(int32_t& out)
{
    if (!Need(4, "a 32-bit integer"))
        return false;
    uint32_t bits = 0;
    // Low byte first: 2C 01 00 00 gives 0x2C + (0x01 << 8) = 300. The inner cast to uint8_t keeps
    // a signed char of 0x80 or more from spreading its sign into the higher bits.
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<uint32_t>(static_cast<uint8_t>(m_Bytes[m_Offset++])) << (8 * i);
    out = static_cast<int32_t>(bits);
    return true;
}

bool NrbfReader::Boolean(bool& out)
{
    // Taken before the read, so the error names the boolean's own byte and not the one after it.
    const std::size_t at = m_Offset;
    uint8_t value = 0;
    if (!Byte(value))
        return false;
    if (value > 1)
        return FailAt(at, "a boolean of " + std::to_string(value) + " (only 0 and 1 are booleans)");
    out = value == 1;
    return true;
}

bool NrbfReader::LengthPrefixedString(std::string& out)
{
    if (Failed())
        return false;
    const std::size_t at = m_Offset;
    uint32_t length = 0;
    for (int index = 0;; ++index) {
        if (index == MAX_LENGTH_PREFIX_BYTES)
            return FailAt(at, "a string length longer than 5 bytes");
        uint8_t part = 0;
        if (!Need(1, "a string length"))
            return false;
        part = static_cast<uint8_t>(m_Bytes[m_Offset++]);
        // The fifth byte carries the top bits of a 31-bit length only.
        if (index == MAX_LENGTH_PREFIX_BYTES - 1 && part > 0x07)
            return FailAt(at, "a string length past 2^31 - 1");
        // Each byte adds seven bits above the earlier ones: AC 02 gives 0x2C | (2 << 7) = 300.
        length |= static_cast<uint32_t>(part & 0x7Fu) << (7 * index);
        if ((part & 0x80u) == 0) {
            // A final zero byte adds nothing: 85 00 would mean 5, just as 05 does. A lone zero at
            // index 0 is the valid empty string.
            if (index > 0 && part == 0)
                return FailAt(at, "a string length with needless length bytes");
            break;
        }
    }
    // Must come before substr, which would shorten the text silently and let the offset run past
    // the end.
    if (length > Remaining())
        return FailAt(at, "a string of " + std::to_string(length) + " bytes with only " +
                              std::to_string(Remaining()) + " bytes left in the file");
    const std::string_view text = m_Bytes.substr(m_Offset, length);
    if (!IsValidUtf8(text))
        return FailAt(at, "a string that is not UTF-8");
    out.assign(text);
    m_Offset += length;
    return true;
}

bool IsValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The lead byte fixes how many bytes follow and the smallest code point that needs that
        // many.
        std::size_t extra = 0;
        uint32_t code = 0;
        uint32_t smallest = 0;
        if ((lead & 0xE0u) == 0xC0u) {
            extra = 1;
            code = lead & 0x1Fu;
            smallest = 0x80;
        } else if ((lead & 0xF0u) == 0xE0u) {
            extra = 2;
            code = lead & 0x0Fu;
            smallest = 0x800;
        } else if ((lead & 0xF8u) == 0xF0u) {
            extra = 3;
            code = lead & 0x07u;
            smallest = 0x10000;
        } else {
            return false;
        }
        // The difference still counts the lead byte, hence <=: E2 82 at the end leaves 2 with
        // extra 2 and is refused before text[i + k] is read.
        if (text.size() - i <= extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0u) != 0x80u)
                return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        // C3 A9 gives 0xE9 and passes; C0 80 gives 0, below 0x80, and is refused as overlong.
        if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

} // namespace Kav::Metagame::Nrbf
