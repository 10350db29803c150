#pragma once
// Appends the format's fields to a byte string: little-endian 32-bit integers, single bytes and
// length-prefixed UTF-8 strings, plus the records whose layout does not depend on the object
// written (header, library, end). The inventory file's writer (InventoryFile) composes the rest.

#include "metagame/data/nrbf/NrbfFormat.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Kav::Metagame::Nrbf {

class NrbfWriter {
public:
    void Byte(uint8_t value) { m_Bytes.push_back(static_cast<char>(value)); }
    void Record(e_RecordType type) { Byte(static_cast<uint8_t>(type)); }
    void Int32(int32_t value);
    void Boolean(bool value) { Byte(value ? 1 : 0); }
    // The length in bytes (7 bits per byte, a set top bit means another byte follows), then the
    // bytes. The text is written as given; callers hand in UTF-8.
    void LengthPrefixedString(std::string_view text);

    // SerializedStreamHeader with the fixed root, header and version.
    void StreamHeader();
    void BinaryLibrary(int32_t libraryId, std::string_view name);
    void BinaryObjectString(int32_t objectId, std::string_view value);
    void MessageEnd() { Record(e_RecordType::MessageEnd); }

    const std::string& Bytes() const { return m_Bytes; }
    std::string TakeBytes() { return std::move(m_Bytes); }

private:
    std::string m_Bytes;
};

} // namespace Kav::Metagame::Nrbf
