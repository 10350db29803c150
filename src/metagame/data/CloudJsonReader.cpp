/*
 * Reads typed members out of a JSON object from the cloud and remembers the first thing that does
 * not fit, with its path. An absent member leaves the target as it was, and so does a rejected
 * value, so callers set defaults beforehand and can check for an error once at the end. Readers
 * made by Element and Nested collect their own error; the caller has to pass it up with Adopt, or
 * the outer reader stays unaware of it.
 */
#include "metagame/data/CloudJsonReader.h"

#include "core/systems/TimeSystem.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>

namespace Kav::Metagame {

CloudJsonReader::CloudJsonReader(const nlohmann::ordered_json& json, std::string path)
    : m_Json(json), m_Path(std::move(path))
{
    if (!m_Json.is_object())
        m_Error = m_Path + ": expected an object";
}

bool CloudJsonReader::IsKnown(const std::vector<std::string>& known, std::string_view id, std::string_view section,
                              std::string_view what)
{
    if (std::find(known.begin(), known.end(), id) != known.end())
        return true;
    Eng::Log::Warning("Cloud " + std::string(section) + " data: unknown " + std::string(what) + " " + std::string(id) +
                      " dropped");
    return false;
}

// Later problems are discarded, so the text names the first one met, as in
// "cards.OwnedCards[2].Level: expected a number".
void CloudJsonReader::Fail(std::string_view member, std::string_view problem)
{
    if (m_Error.empty())
        m_Error = PathOf(member) + ": " + std::string(problem);
}

std::string CloudJsonReader::PathOf(std::string_view member) const
{
    return member.empty() ? m_Path : m_Path + "." + std::string(member);
}

// A member that is present but null is returned, not treated as absent, so the callers' type
// checks reject it unless String was told to allow null.
const nlohmann::ordered_json* CloudJsonReader::Find(std::string_view member) const
{
    if (!m_Json.is_object())
        return nullptr;
    const auto found = m_Json.find(member);
    return found == m_Json.end() ? nullptr : &*found;
}

bool CloudJsonReader::ToInt(const nlohmann::ordered_json& value, int32_t& target, int32_t min, int32_t max)
{
    // Must come before the next test: the library counts unsigned values as integers too, and one
    // above the int64 range would turn negative there.
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        // Compared as unsigned, so max has to be zero or more.
        if (number > static_cast<uint64_t>(max))
            return false;
        const auto result = static_cast<int64_t>(number);
        if (result < min)
            return false;
        target = static_cast<int32_t>(result);
        return true;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        if (number < min || number > max)
            return false;
        target = static_cast<int32_t>(number);
        return true;
    }
    if (value.is_number_float()) {
        // Whole numbers written as floats are accepted: 3.0 gives 3, while 3.5 fails the trunc
        // test.
        const double number = value.get<double>();
        // Also rejects NaN and infinities.
        if (!(number >= min && number <= max) || std::trunc(number) != number)
            return false;
        target = static_cast<int32_t>(number);
        return true;
    }
    return false;
}

void CloudJsonReader::Int(std::string_view member, int32_t& target, int32_t min, int32_t max)
{
    const auto* value = Find(member);
    if (!value)
        return;
    if (!value->is_number()) {
        Fail(member, "expected a number");
        return;
    }
    if (!ToInt(*value, target, min, max))
        Fail(member, "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
}

void CloudJsonReader::Bool(std::string_view member, bool& target)
{
    const auto* value = Find(member);
    if (!value)
        return;
    if (!value->is_boolean()) {
        Fail(member, "expected true or false");
        return;
    }
    target = value->get<bool>();
}

void CloudJsonReader::String(std::string_view member, std::string& target, bool allowNull)
{
    const auto* value = Find(member);
    if (!value)
        return;
    if (allowNull && value->is_null()) {
        target.clear();
        return;
    }
    if (!value->is_string()) {
        Fail(member, "expected a text");
        return;
    }
    if (value->get_ref<const std::string&>().size() > MAX_TEXT_LENGTH) {
        Fail(member, "expected a text of at most " + std::to_string(MAX_TEXT_LENGTH) + " bytes");
        return;
    }
    target = value->get<std::string>();
}

void CloudJsonReader::TimeString(std::string_view member, std::string& target)
{
    const auto* value = Find(member);
    if (!value)
        return;
    // The type test has to run first, because get_ref throws on a value that is not a string. The
    // text itself is kept; parsing it serves only as the check.
    if (!value->is_string() || !Core::Systems::TimeSystem::ParseTicks(value->get_ref<const std::string&>())) {
        Fail(member, "expected a time text");
        return;
    }
    target = value->get<std::string>();
}

// Null stands for both an absent and a rejected array, and only the error tells them apart. The
// size limit is checked here, before a caller starts looping over the entries.
const nlohmann::ordered_json* CloudJsonReader::Array(std::string_view member)
{
    const auto* value = Find(member);
    if (value && !value->is_array()) {
        Fail(member, "expected an array");
        return nullptr;
    }
    if (value && value->size() > MAX_RECORDS) {
        Fail(member, "expected at most " + std::to_string(MAX_RECORDS) + " entries");
        return nullptr;
    }
    return value;
}

const nlohmann::ordered_json* CloudJsonReader::Object(std::string_view member)
{
    const auto* value = Find(member);
    if (value && !value->is_object()) {
        Fail(member, "expected an object");
        return nullptr;
    }
    return value;
}

CloudJsonReader CloudJsonReader::Element(std::string_view member, std::size_t index,
                                         const nlohmann::ordered_json& element) const
{
    return CloudJsonReader(element, PathOf(member) + "[" + std::to_string(index) + "]");
}

CloudJsonReader CloudJsonReader::Nested(std::string_view member, const nlohmann::ordered_json& object) const
{
    return CloudJsonReader(object, PathOf(member));
}

// An earlier error of this reader wins; an inner reader without one changes nothing.
void CloudJsonReader::Adopt(const CloudJsonReader& inner)
{
    if (m_Error.empty())
        m_Error = inner.m_Error;
}

} // namespace Kav::Metagame
