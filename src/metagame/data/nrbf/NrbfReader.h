#pragma once
// A bounded cursor over bytes from outside (a saved file): every read checks that the bytes are
// there, a length-prefixed string's length is checked against what is left before anything is
// copied, and the first failure is kept as one line naming the byte offset. Reads after a failure
// do nothing and return false, so a caller may chain them and look at Failed() once.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Kav::Metagame::Nrbf {

class NrbfReader {
public:
    explicit NrbfReader(std::string_view bytes) : m_Bytes(bytes) {}

    bool Byte(uint8_t& out);
    bool Int32(int32_t& out);
    // Only 0 or 1.
    bool Boolean(bool& out);
    // A minimally encoded length of at most 2^31 - 1 that fits in the bytes left, then valid UTF-8.
    bool LengthPrefixedString(std::string& out);

    std::size_t Offset() const { return m_Offset; }
    std::size_t Remaining() const { return m_Bytes.size() - m_Offset; }
    bool AtEnd() const { return m_Offset == m_Bytes.size(); }

    // Keeps the first failure only: what + " at byte " + offset.
    bool Fail(std::string_view what) { return FailAt(m_Offset, what); }
    bool FailAt(std::size_t offset, std::string_view what);
    bool Failed() const { return !m_Error.empty(); }
    const std::string& Error() const { return m_Error; }

private:
    bool Need(std::size_t count, std::string_view what);

    std::string_view m_Bytes;
    std::size_t m_Offset = 0;
    std::string m_Error;
};

// Whether text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);

} // namespace Kav::Metagame::Nrbf
