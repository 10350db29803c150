/*
 * Builds the byte string front to back, with each record made of its type byte followed by its
 * fields. Nothing is reordered or patched later, so the calls must come in file order.
 */
#include "metagame/data/nrbf/NrbfWriter.h"

namespace Kav::Metagame::Nrbf {

void NrbfWriter::Int32(int32_t value)
{
    // Shifting the unsigned form keeps negatives well defined: -1 becomes FF FF FF FF.
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        Byte(static_cast<uint8_t>((bits >> shift) & 0xFFu));
}

void NrbfWriter::LengthPrefixedString(std::string_view text)
{
    auto length = static_cast<uint32_t>(text.size());
    // The body runs at least once, so empty text still gets its zero length byte. A length of 300
    // is written as AC 02.
    do {
        uint8_t part = length & 0x7Fu;
        length >>= 7;
        if (length != 0)
            part |= 0x80u;
        Byte(part);
    } while (length != 0);
    m_Bytes.append(text);
}

void NrbfWriter::StreamHeader()
{
    Record(e_RecordType::SerializedStreamHeader);
    Int32(ROOT_ID);
    Int32(HEADER_ID);
    Int32(MAJOR_VERSION);
    Int32(MINOR_VERSION);
}

void NrbfWriter::BinaryLibrary(int32_t libraryId, std::string_view name)
{
    Record(e_RecordType::BinaryLibrary);
    Int32(libraryId);
    LengthPrefixedString(name);
}

void NrbfWriter::BinaryObjectString(int32_t objectId, std::string_view value)
{
    Record(e_RecordType::BinaryObjectString);
    Int32(objectId);
    LengthPrefixedString(value);
}

} // namespace Kav::Metagame::Nrbf
