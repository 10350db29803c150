#pragma once
// The operating-system services as tests script them: every value is settable, the reads that can
// fail on a device (build number, OS release) fail on request, the link handler can refuse, and
// every link handed over is recorded. Reads are counted so that tests can see what a caller
// caches. Thread-safe.

#include "platform/Os.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Vendors {

class ScriptedOs final : public Platform::IOs {
public:
    std::string DeviceId() override;
    std::optional<int64_t> PackageBuildNumber() override;
    std::string PackageIdentifier() override;
    std::string ApplicationVersion() override;
    std::optional<std::string> OsReleaseText() override;
    int64_t ElapsedRealtimeMilliseconds() override;
    // Recorded even when refused.
    bool OpenUrl(const std::string& url) override;

    void SetDeviceId(std::string id);
    // nullopt makes the read fail.
    void SetPackageBuildNumber(std::optional<int64_t> buildNumber);
    void SetPackageIdentifier(std::string identifier);
    void SetApplicationVersion(std::string version);
    // nullopt makes the read fail.
    void SetOsReleaseText(std::optional<std::string> release);
    void SetElapsedRealtimeMilliseconds(int64_t milliseconds);
    void AdvanceElapsedRealtime(int64_t milliseconds);
    void SetOpenUrlAccepts(bool accepts);

    std::vector<std::string> OpenedUrls() const;
    int DeviceIdReads() const;
    int BuildNumberReads() const;
    int OsReleaseReads() const;

private:
    mutable std::mutex m_Mutex;
    std::string m_DeviceId = "0123456789abcdef";
    std::optional<int64_t> m_BuildNumber = 1;
    std::string m_PackageIdentifier = "com.kav.test";
    std::string m_ApplicationVersion = "1.0.0";
    std::optional<std::string> m_OsRelease = std::string("14");
    int64_t m_ElapsedMilliseconds = 0;
    bool m_OpenUrlAccepts = true;
    std::vector<std::string> m_OpenedUrls;
    int m_DeviceIdReads = 0;
    int m_BuildNumberReads = 0;
    int m_OsReleaseReads = 0;
};

} // namespace Vendors
