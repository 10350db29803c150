#pragma once
// The numbers of the binary object format (.NET remoting binary format) that the inventory file is
// written in: record types, member type kinds, primitive types and array shapes. Only what the
// inventory file uses is named; the reader refuses every other number.

#include <cstdint>

namespace Kav::Metagame::Nrbf {

enum class e_RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
};

// How a member's type is described in a class record.
enum class e_BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Class = 4,
};

enum class e_PrimitiveType : uint8_t {
    Boolean = 1,
    Int32 = 8,
};

enum class e_BinaryArrayType : uint8_t {
    Single = 0,
};

// The header's fixed values: the root is object 1, no header object, format version 1.0.
inline constexpr int32_t ROOT_ID = 1;
inline constexpr int32_t HEADER_ID = -1;
inline constexpr int32_t MAJOR_VERSION = 1;
inline constexpr int32_t MINOR_VERSION = 0;

// A length-prefixed string's length is written 7 bits per byte, low bits first, in at most 5 bytes.
inline constexpr int32_t MAX_LENGTH_PREFIX_BYTES = 5;

} // namespace Kav::Metagame::Nrbf
