#pragma once
// The text form of the kit's save store: one JSON object without whitespace, a member per key.
// Integers are written without fraction, reals as their shortest round-trip text with a decimal
// point ("2.0"), non-finite reals as the strings "NaN", "Infinity" and "-Infinity", a null
// string as null. Collections are objects led by a "$type" tag ("Dictionary<String,Int32>",
// "HashSet<Int64>"); a set keeps its elements in "$values". Read back, an integer becomes a
// 64-bit integer and any other number a 64-bit real. Used by SaveGameHelper only.

#include "kit/save/SaveValue.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace KestrovaHelper {

using SaveMap = std::map<std::string, SaveValue, std::less<>>;

class SaveGameJson {
public:
    static std::string Write(const SaveMap& map);
    // Fills `map` from the text; on failure leaves it untouched, puts the reason in `error` and
    // returns false. Text of another shape (not an object of store values) is a failure too.
    static bool Read(std::string_view text, SaveMap& map, std::string& error);

    static std::string DictionaryTypeTag(std::string_view keyType, std::string_view valueType);
    static std::string HashSetTypeTag(std::string_view elementType);
};

} // namespace KestrovaHelper
