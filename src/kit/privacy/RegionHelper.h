#pragma once
// The consent regions: which country codes fall under the European data-protection rules (the
// United Kingdom's and the European Economic Area's) and which under the do-not-sell rule (the
// United States), and the device's region read from the installed region source (the desktop's
// environment reading when none is installed). All comparisons are on upper-cased codes. Static;
// main thread.

#include "kit/privacy/IRegionSource.h"

#include <string>
#include <string_view>
#include <vector>

namespace KestrovaHelper {

class RegionHelper {
public:
    RegionHelper() = delete;

    // The region when the locale cannot be read.
    static constexpr std::string_view DEFAULT_REGION = "GB";

    // The device locale's country code in upper case; DefaultRegion when it cannot be read.
    static std::string Region();
    static std::string DefaultRegion() { return std::string(DEFAULT_REGION); }

    // The member states of the European Union.
    static const std::vector<std::string>& EuRegion();
    // The data-protection regions: the European Economic Area and the United Kingdom.
    static const std::vector<std::string>& GdprRegion();
    // The do-not-sell regions.
    static const std::vector<std::string>& CcpaRegion();

    static bool IsEuRegion(std::string_view code);
    // The EU plus Iceland, Liechtenstein and Norway.
    static bool IsEeaRegion(std::string_view code);
    // The United Kingdom (Data Protection Act 2018).
    static bool IsDpa18Region(std::string_view code);
    static bool IsGdprRegion(std::string_view code);
    static bool IsCcpaRegion(std::string_view code);

    // Not owned; nullptr goes back to the environment reading. Returns the one installed before.
    static IRegionSource* SetRegionSource(IRegionSource* source);
};

// Installs a region source for a scope and restores the previous one.
class ScopedRegionSource {
public:
    explicit ScopedRegionSource(IRegionSource& source) : m_Previous(RegionHelper::SetRegionSource(&source)) {}
    ~ScopedRegionSource() { RegionHelper::SetRegionSource(m_Previous); }
    ScopedRegionSource(const ScopedRegionSource&) = delete;
    ScopedRegionSource& operator=(const ScopedRegionSource&) = delete;

private:
    IRegionSource* m_Previous;
};

} // namespace KestrovaHelper
