#pragma once
// Reads the members of one cloud JSON object into a section's fields, for the sections' cloud
// loaders only. Absent members leave their field as it is; a member of the wrong kind or out of
// range records the first problem with its path ("cards.OwnedCards[2].Level: ...") and leaves the
// field as it is, so a loader reads everything into a new section and keeps it only when Ok().

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace Kav::Metagame {

class CloudJsonReader {
public:
    // Bounds of what a cloud copy may hold: a list longer than MAX_RECORDS or a text longer than
    // MAX_TEXT_LENGTH makes the copy unreadable.
    static constexpr std::size_t MAX_RECORDS = 1024;
    static constexpr std::size_t MAX_TEXT_LENGTH = 256;

    // True when id is one of known; else logs that the section's record of that id is dropped.
    // Records of ids the game does not know would be written to the store and never cleared.
    static bool IsKnown(const std::vector<std::string>& known, std::string_view id, std::string_view section,
                        std::string_view what);

    // Records a problem unless json is an object.
    CloudJsonReader(const nlohmann::ordered_json& json, std::string path);

    bool Ok() const { return m_Error.empty(); }
    const std::string& Error() const { return m_Error; }
    // Keeps the first problem; later ones follow from it.
    void Fail(std::string_view member, std::string_view problem);

    // A whole number within [min, max] (an integral floating-point value counts as one).
    void Int(std::string_view member, int32_t& target, int32_t min = std::numeric_limits<int32_t>::min(),
             int32_t max = std::numeric_limits<int32_t>::max());
    void Bool(std::string_view member, bool& target);
    // With allowNull, null reads as the empty text.
    void String(std::string_view member, std::string& target, bool allowNull = false);
    // A time text that the time keeping can read.
    void TimeString(std::string_view member, std::string& target);
    // The member when it is an array, else nullptr (recording a problem unless it is absent).
    const nlohmann::ordered_json* Array(std::string_view member);
    // The member when it is an object, else nullptr (recording a problem unless it is absent).
    const nlohmann::ordered_json* Object(std::string_view member);

    // A reader over one element of an array member; its problems are passed back with Adopt.
    CloudJsonReader Element(std::string_view member, std::size_t index, const nlohmann::ordered_json& element) const;
    CloudJsonReader Nested(std::string_view member, const nlohmann::ordered_json& object) const;
    void Adopt(const CloudJsonReader& inner);

    // Reads one number, bool or text from a bare value (array elements), with the same rules.
    static bool ToInt(const nlohmann::ordered_json& value, int32_t& target, int32_t min, int32_t max);

private:
    const nlohmann::ordered_json* Find(std::string_view member) const;
    std::string PathOf(std::string_view member) const;

    const nlohmann::ordered_json& m_Json;
    std::string m_Path;
    std::string m_Error;
};

} // namespace Kav::Metagame
