/*
 * Checks and converts single JSON values and builds the error lines for those that do not fit. A
 * loader walks down from the root: Field and Element make a child reader with a longer path, and
 * the child's Get tests the type, then the range, and writes its output only after both hold. Each
 * mismatch ends in Fail, which throws, so code after a failed test does not run. Each reader keeps
 * its own list of named fields, which is compared with the object's real fields once its read
 * function has returned.
 */
#include "engine/ContentReader.h"

#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Eng {

namespace {

const nlohmann::json& NullValue()
{
    static const nlohmann::json value;
    return value;
}

std::string FormatNumber(double number)
{
    // Whole bounds as whole numbers: "at most 1000000000", not "1e+09".
    if (std::fabs(number) < 1e15 && number == std::floor(number))
        return std::to_string(static_cast<long long>(number));
    // to_chars writes the shortest text that reads back as the same number and adds no terminator,
    // hence the string built from the two ends.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, written.ptr);
}

// Infinite bounds count as absent, so an unlimited range adds nothing to the kind. The exclusive
// cases are tested before the inclusive ones, which would otherwise catch them.
std::string Describe(std::string_view kind, const ContentRange& range)
{
    std::string text(kind);
    const bool hasMin = std::isfinite(range.Min);
    const bool hasMax = std::isfinite(range.Max);
    if (hasMin && hasMax && range.MinExclusive)
        text += " greater than " + FormatNumber(range.Min) + " and at most " + FormatNumber(range.Max);
    else if (hasMin && hasMax)
        text += " from " + FormatNumber(range.Min) + " to " + FormatNumber(range.Max);
    else if (hasMin && range.MinExclusive)
        text += " greater than " + FormatNumber(range.Min);
    else if (hasMin)
        text += " of " + FormatNumber(range.Min) + " or more";
    else if (hasMax)
        text += " of " + FormatNumber(range.Max) + " or less";
    return text;
}

bool InRange(double number, const ContentRange& range)
{
    const bool aboveMin = range.MinExclusive ? number > range.Min : number >= range.Min;
    return aboveMin && number <= range.Max;
}

// The range to show when a value exceeds what the field's type can hold: the given range narrowed
// to the type's limits.
ContentRange Narrowed(const ContentRange& range, double lowest, double highest)
{
    ContentRange shown = range;
    if (shown.Min < lowest) {
        shown.Min = lowest;
        // The type's own lowest value can be stored, so the replaced bound becomes inclusive.
        shown.MinExclusive = false;
    }
    shown.Max = std::min(shown.Max, highest);
    return shown;
}

std::string ListNames(const std::string_view* names, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        // Three names read "A, B or C", two read "A or B", and one stands alone.
        if (i > 0)
            text += i + 1 == count ? " or " : ", ";
        text += names[i];
    }
    return text;
}

} // namespace

ContentReader::ContentReader(const nlohmann::json& value, std::string_view file, std::string path)
    : ContentReader(value, file, std::move(path), false)
{
}

ContentReader::ContentReader(const nlohmann::json& value, std::string_view file, std::string path, bool missing)
    : m_Value(&value), m_File(file), m_Path(std::move(path)), m_Missing(missing)
{
}

std::string ContentReader::ChildPath(std::string_view field) const
{
    if (m_Path.empty())
        return std::string(field);
    return m_Path + "." + std::string(field);
}

bool ContentReader::Has(std::string_view field)
{
    // Recorded even when the field is absent, so asking for a field is enough to keep it out of
    // the unknown-field warnings.
    Ignore(field);
    return m_Value->is_object() && m_Value->contains(field);
}

void ContentReader::Ignore(std::string_view field)
{
    if (std::find(m_NamedFields.begin(), m_NamedFields.end(), field) == m_NamedFields.end())
        m_NamedFields.emplace_back(field);
}

ContentReader ContentReader::Field(std::string_view field)
{
    Ignore(field);
    if (m_Value->is_object()) {
        const auto found = m_Value->find(field);
        if (found != m_Value->end())
            return ContentReader(*found, m_File, ChildPath(field), false);
    }
    // The null value fails the type test of each Get, and the missing flag makes Fail say that the
    // field is absent rather than of the wrong type.
    return ContentReader(NullValue(), m_File, ChildPath(field), true);
}

std::size_t ContentReader::ArraySize() const
{
    if (!m_Value->is_array())
        Fail("an array");
    return m_Value->size();
}

ContentReader ContentReader::Element(std::size_t index) const
{
    // Tested here because the JSON library does not check the index of a constant array itself.
    if (!m_Value->is_array() || index >= m_Value->size())
        Fail("an array of more than " + std::to_string(index) + " elements");
    return ContentReader((*m_Value)[index], m_File, m_Path + "[" + std::to_string(index) + "]", false);
}

void ContentReader::Fail(std::string_view what) const
{
    std::string line(m_File);
    if (!m_Path.empty())
        line += ": " + m_Path;
    line += ": expected ";
    line += what;
    if (m_Missing)
        line += " (missing)";
    throw ContentError(line);
}

void ContentReader::Check(bool condition, std::string_view field, std::string_view what)
{
    // Going through Field puts the field's path in the message, and " (missing)" if it is absent.
    if (!condition)
        Field(field).Fail(what);
}

void ContentReader::Get(bool& out)
{
    if (!m_Value->is_boolean())
        Fail("true or false");
    out = m_Value->get<bool>();
}

void ContentReader::Get(int32_t& out, const ContentRange& range)
{
    constexpr std::string_view kind = "a whole number";
    // The library counts signed and unsigned values as integers, but not 2.0, which it stores as
    // floating point.
    if (!m_Value->is_number_integer())
        Fail(Describe(kind, range));
    // Every 64-bit integer converts to a double that compares correctly against 32-bit bounds.
    const double number = m_Value->is_number_unsigned() ? static_cast<double>(m_Value->get<uint64_t>())
                                                         : static_cast<double>(m_Value->get<int64_t>());
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    // The type's limits come before the caller's range so that the message shows bounds that can
    // be met: 3000000000 read with AtLeast(1) reports "a whole number from 1 to 2147483647".
    if (number < lowest || number > highest)
        Fail(Describe(kind, Narrowed(range, lowest, highest)));
    if (!InRange(number, range))
        Fail(Describe(kind, range));
    out = static_cast<int32_t>(m_Value->get<int64_t>());
}

void ContentReader::Get(double& out, const ContentRange& range)
{
    constexpr std::string_view kind = "a number";
    if (!m_Value->is_number())
        Fail(Describe(kind, range));
    const double number = m_Value->get<double>();
    if (!std::isfinite(number) || !InRange(number, range))
        Fail(Describe(kind, range));
    out = number;
}

void ContentReader::Get(float& out, const ContentRange& range)
{
    double number = 0.0;
    // The range is tested at double precision, before any rounding to float. The limit test must
    // then come before the cast, since converting a double beyond float's range is undefined.
    Get(number, range);
    constexpr double highest = std::numeric_limits<float>::max();
    if (std::fabs(number) > highest)
        Fail(Describe("a number", Narrowed(range, -highest, highest)));
    out = static_cast<float>(number);
}

void ContentReader::Get(std::string& out)
{
    if (!m_Value->is_string())
        Fail("a string");
    out = m_Value->get<std::string>();
}

// Needs no return at the end, as Fail never returns. A value that is not a string gets the same
// list of names as an unknown one.
std::size_t ContentReader::NameIndex(const std::string_view* names, std::size_t count) const
{
    if (m_Value->is_string()) {
        const auto& text = m_Value->get_ref<const std::string&>();
        for (std::size_t i = 0; i < count; ++i)
            if (names[i] == text)
                return i;
    }
    Fail(ListNames(names, count));
}

void ContentReader::ExpectObject() const
{
    if (!m_Value->is_object())
        Fail("an object");
}

// Runs after the read function, when the list of names is complete; a read that throws therefore
// gives no warnings for that object. Only this object's direct fields are checked, as nested
// objects have readers of their own.
void ContentReader::WarnUnknownFields() const
{
    if (!m_Value->is_object())
        return;
    for (const auto& item : m_Value->items()) {
        if (std::find(m_NamedFields.begin(), m_NamedFields.end(), item.key()) == m_NamedFields.end())
            Log::Warning(std::string(m_File) + ": " + ChildPath(item.key()) + ": unknown field (ignored)");
    }
}

} // namespace Eng
