/*
 * Turns a float into label text. A pattern is parsed into literal text and digit counts, the
 * number becomes a string of decimal digits, that string is rounded, and Format joins sign,
 * digits, separators and literals. Rounding works on the digits as text, so no binary error comes
 * back after the cut to seven digits. The two label formats only choose a pattern, and one of them
 * also a scale. Separators come from a shared locale read on each call, so a new locale affects
 * later texts only.
 */
#include "core/systems/FormatNumber.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Kav::Core::Systems {

namespace {

NumberLocale g_Locale;

struct Pattern {
    std::string Prefix;
    std::string Suffix;
    int MinIntegerDigits = 0;
    int MinDecimals = 0;
    int MaxDecimals = 0;
    bool Grouping = false;
};

Pattern ParsePattern(std::string_view format)
{
    // Strips the wrapper: "{0:0.##}" has 8 characters, so 4 are kept from index 3, giving "0.##".
    // A format without the wrapper is parsed as it stands.
    if (format.size() >= 4 && format.substr(0, 3) == "{0:" && format.back() == '}')
        format = format.substr(3, format.size() - 4);

    Pattern pattern;
    bool seenPlaceholder = false;
    bool inDecimals = false;
    bool seenIntegerZero = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        std::string& literal = seenPlaceholder ? pattern.Suffix : pattern.Prefix;
        if (c == '\'' || c == '"') {
            const std::size_t end = format.find(c, i + 1);
            // A quote that is never closed takes the rest of the format as literal text, and the
            // loop then ends.
            const std::size_t stop = end == std::string_view::npos ? format.size() : end;
            literal.append(format.substr(i + 1, stop - i - 1));
            i = stop;
        } else if (c == '\\' && i + 1 < format.size()) {
            literal += format[++i];
        } else if (c == '0' || c == '#') {
            seenPlaceholder = true;
            if (inDecimals) {
                ++pattern.MaxDecimals;
                // A '0' also makes the optional places before it mandatory: "0.#0" gives a minimum
                // of 2 decimals, "0.0#" a minimum of 1 and a maximum of 2.
                if (c == '0')
                    pattern.MinDecimals = pattern.MaxDecimals;
            } else if (c == '0' || seenIntegerZero) {
                // Every placeholder from the first '0' up to the point is a mandatory digit.
                seenIntegerZero = true;
                ++pattern.MinIntegerDigits;
            }
        } else if (c == ',' && seenPlaceholder && !inDecimals) {
            pattern.Grouping = true;
        } else if (c == '.' && !inDecimals) {
            // Only the first point is the decimal point. It counts as a placeholder, so text after
            // it goes to the suffix even in a pattern without integer digits.
            inDecimals = true;
            seenPlaceholder = true;
        } else {
            literal += c;
        }
    }
    return pattern;
}

// The decimal digits of |value| to 7 significant digits, no trailing zeros: value = 0.Digits × 10^Point.
struct Decimal {
    // Empty digits mean zero. 1250 is "125" with Point 4, and 0.05 is "5" with Point -1.
    std::string Digits;
    int Point = 0;
};

Decimal ToSevenDigits(float value)
{
    Decimal decimal;
    if (value == 0.0f)
        return decimal;
    // float -> double is exact; printf rounds the exact binary value to 7 significant digits.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6e", std::fabs(static_cast<double>(value)));
    const char* text = buffer;
    for (; *text && *text != 'e'; ++text)
        if (*text >= '0' && *text <= '9')
            decimal.Digits += *text;
    // The text stands at 'e' here. The printed form has one digit before the point and this one
    // has none, hence the extra 1: 1.250000e+03 gives Point 4.
    decimal.Point = std::atoi(text + 1) + 1;
    while (!decimal.Digits.empty() && decimal.Digits.back() == '0')
        decimal.Digits.pop_back();
    return decimal;
}

// Keeps `decimals` digits after the point; the first dropped digit rounds up from 5 (half away
// from zero on the decimal digits, as number formatting does).
void RoundToDecimals(Decimal& decimal, int decimals)
{
    // Number of leading digits that survive. For 1.25 at one decimal it is 1 + 1 = 2, and the
    // dropped '5' turns "12" into "13". At 0 no digit survives, but the first may still round up:
    // 0.05 becomes 0.1. Below 0 the value is under a tenth of the last shown place, so it is zero.
    const int keep = decimal.Point + decimals;
    if (keep < 0) {
        decimal.Digits.clear();
    } else if (keep < static_cast<int>(decimal.Digits.size())) {
        const bool roundUp = decimal.Digits[keep] >= '5';
        decimal.Digits.resize(keep);
        if (roundUp) {
            int i = keep - 1;
            for (; i >= 0 && decimal.Digits[i] == '9'; --i)
                decimal.Digits[i] = '0';
            if (i >= 0) {
                ++decimal.Digits[i];
            } else {
                // The carry ran through every kept digit, or none was kept. 9.99 at one decimal
                // goes from "99" to "00" and then "100" with Point 2, which is 10.
                decimal.Digits.insert(decimal.Digits.begin(), '1');
                ++decimal.Point;
            }
        }
    }
    while (!decimal.Digits.empty() && decimal.Digits.back() == '0')
        decimal.Digits.pop_back();
    // Zero must have Point 0. Otherwise 0.004 at two decimals would keep Point -2, and Format
    // would write two zeros as its fraction.
    if (decimal.Digits.empty())
        decimal.Point = 0;
}

std::string Group(const std::string& integer, const std::string& separator)
{
    std::string grouped;
    const std::size_t size = integer.size();
    for (std::size_t i = 0; i < size; ++i) {
        // A separator goes in wherever a multiple of three digits remains: in "12345" that is
        // before the '3'.
        if (i > 0 && (size - i) % 3 == 0)
            grouped += separator;
        grouped += integer[i];
    }
    return grouped;
}

} // namespace

std::string FormatNumber::Format(std::string_view format, float number)
{
    const Pattern pattern = ParsePattern(format);

    // NaN and infinity must leave here, because their printed form has no digits or exponent to
    // read.
    if (std::isnan(number))
        return pattern.Prefix + "NaN" + pattern.Suffix;
    if (std::isinf(number))
        return pattern.Prefix + (number < 0 ? "-Infinity" : "Infinity") + pattern.Suffix;

    Decimal decimal = ToSevenDigits(number);
    RoundToDecimals(decimal, pattern.MaxDecimals);
    // A value that rounds to zero is written without a sign.
    const bool negative = number < 0.0f && !decimal.Digits.empty();

    const int digitCount = static_cast<int>(decimal.Digits.size());
    std::string integer;
    // Places beyond the stored digits are zeros, so "125" with Point 4 gives "1250". With Point 0
    // or less the integer part stays empty until the minimum digits fill it.
    for (int i = 0; i < decimal.Point; ++i)
        integer += i < digitCount ? decimal.Digits[i] : '0';
    if (static_cast<int>(integer.size()) < pattern.MinIntegerDigits)
        integer.insert(0, pattern.MinIntegerDigits - integer.size(), '0');

    std::string fraction;
    // Negative positions are the zeros between the point and the first digit: "5" with Point -1
    // gives "05", hence 0.05.
    for (int i = decimal.Point; i < digitCount; ++i)
        fraction += i < 0 ? '0' : decimal.Digits[i];
    if (static_cast<int>(fraction.size()) < pattern.MinDecimals)
        fraction.append(pattern.MinDecimals - fraction.size(), '0');

    std::string text = pattern.Prefix;
    if (negative)
        text += '-';
    text += pattern.Grouping ? Group(integer, g_Locale.GroupSeparator) : integer;
    if (!fraction.empty())
        text += g_Locale.DecimalSeparator + fraction;
    text += pattern.Suffix;
    return text;
}

std::string FormatNumber::LetterFormat(float number)
{
    float scaled = number;
    std::string_view suffix;
    if (number >= static_cast<float>(c_Bilion)) {
        scaled = number / static_cast<float>(c_Bilion);
        suffix = c_BilionAdd;
    } else if (number >= static_cast<float>(c_Milion)) {
        scaled = number / static_cast<float>(c_Milion);
        suffix = c_MilionAdd;
    } else if (number >= static_cast<float>(c_Thousand)) {
        scaled = number / static_cast<float>(c_Thousand);
        suffix = c_ThousandAdd;
    }
    // The letter is placed inside the braces, so the parser takes it as literal suffix: 1250 is
    // scaled to 1.25 and formatted with "{0:0.#K}".
    std::string format(c_LetterFormatStart);
    format += suffix;
    format += c_LetterFormatEnd;
    return Format(format, scaled);
}

std::string FormatNumber::NormalFormat(float number)
{
    return Format(number >= static_cast<float>(c_Thousand) ? c_NormalFormat : c_TwoDecimalFormat, number);
}

void FormatNumber::SetLocale(const NumberLocale& locale) { g_Locale = locale; }

const NumberLocale& FormatNumber::GetLocale() { return g_Locale; }

} // namespace Kav::Core::Systems
