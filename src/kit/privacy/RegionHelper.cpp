/*
 * Turns the device's country code into answers about which consent rules apply. The code is read
 * from the installed source or, without one, from the environment, and the membership tests
 * compare a code with fixed lists. The data-protection rule is expressed twice, as a joined list
 * and as a chain of tests over the same parts, so a new part has to go into both.
 */
#include "kit/privacy/RegionHelper.h"

#include "kit/privacy/EnvironmentRegionSource.h"

#include <algorithm>
#include <atomic>

namespace KestrovaHelper {

namespace {

std::atomic<IRegionSource*> g_Source{nullptr};

// Shifts ASCII letters by hand, so the result does not depend on the C locale: "gb" becomes "GB",
// and other bytes pass through unchanged.
std::string UpperCase(std::string_view code)
{
    std::string upper(code);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// Raises only the code being looked up, so list entries must be stored in upper case.
bool Contains(const std::vector<std::string>& list, std::string_view code)
{
    const std::string upper = UpperCase(code);
    return std::find(list.begin(), list.end(), upper) != list.end();
}

const std::vector<std::string>& EeaOnly()
{
    static const std::vector<std::string> codes = {"IS", "LI", "NO"};
    return codes;
}

const std::vector<std::string>& Dpa18()
{
    static const std::vector<std::string> codes = {"GB"};
    return codes;
}

} // namespace

std::string RegionHelper::Region()
{
    IRegionSource* source = g_Source.load();
    // Declared outside the branch because source may point at it until the read is done.
    EnvironmentRegionSource environment;
    if (!source)
        source = &environment;
    const std::optional<std::string> code = source->CountryCode();
    if (!code || code->empty())
        return DefaultRegion();
    return UpperCase(*code);
}

const std::vector<std::string>& RegionHelper::EuRegion()
{
    static const std::vector<std::string> codes = {"AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI",
                                                   "FR", "DE", "GR", "HU", "IE", "IT", "LV", "LT", "LU",
                                                   "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE"};
    return codes;
}

const std::vector<std::string>& RegionHelper::GdprRegion()
{
    static const std::vector<std::string> codes = [] {
        std::vector<std::string> all = EuRegion();
        // Both calls return the same static vector, so the two iterators form one valid range.
        all.insert(all.end(), EeaOnly().begin(), EeaOnly().end());
        all.insert(all.end(), Dpa18().begin(), Dpa18().end());
        return all;
    }();
    return codes;
}

const std::vector<std::string>& RegionHelper::CcpaRegion()
{
    static const std::vector<std::string> codes = {"US"};
    return codes;
}

bool RegionHelper::IsEuRegion(std::string_view code) { return Contains(EuRegion(), code); }

bool RegionHelper::IsEeaRegion(std::string_view code) { return IsEuRegion(code) || Contains(EeaOnly(), code); }

bool RegionHelper::IsDpa18Region(std::string_view code) { return Contains(Dpa18(), code); }

// "NO" fails the Dpa18 and EU tests but is found in the EeaOnly list, so the result is true.
bool RegionHelper::IsGdprRegion(std::string_view code) { return IsDpa18Region(code) || IsEeaRegion(code); }

bool RegionHelper::IsCcpaRegion(std::string_view code) { return Contains(CcpaRegion(), code); }

IRegionSource* RegionHelper::SetRegionSource(IRegionSource* source) { return g_Source.exchange(source); }

} // namespace KestrovaHelper
