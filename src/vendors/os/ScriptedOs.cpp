/*
 * Serves operating-system values from plain members that tests set, with each method taking the
 * same mutex so a test can change a value while another thread reads it. The getters for the
 * device id, build number and OS release also raise a counter under that lock. The package
 * identifier, version and clock are read without being counted. Nothing here touches the real
 * system, and the clock moves only when a test sets or advances it.
 */
#include "vendors/os/ScriptedOs.h"

namespace Vendors {

std::string ScriptedOs::DeviceId()
{
    std::lock_guard lock(m_Mutex);
    ++m_DeviceIdReads;
    return m_DeviceId;
}

std::optional<int64_t> ScriptedOs::PackageBuildNumber()
{
    std::lock_guard lock(m_Mutex);
    // Counted before the value is looked at, so a read scripted to fail with nullopt counts as
    // well.
    ++m_BuildNumberReads;
    return m_BuildNumber;
}

std::string ScriptedOs::PackageIdentifier()
{
    std::lock_guard lock(m_Mutex);
    return m_PackageIdentifier;
}

std::string ScriptedOs::ApplicationVersion()
{
    std::lock_guard lock(m_Mutex);
    return m_ApplicationVersion;
}

std::optional<std::string> ScriptedOs::OsReleaseText()
{
    std::lock_guard lock(m_Mutex);
    ++m_OsReleaseReads;
    return m_OsRelease;
}

int64_t ScriptedOs::ElapsedRealtimeMilliseconds()
{
    std::lock_guard lock(m_Mutex);
    return m_ElapsedMilliseconds;
}

bool ScriptedOs::OpenUrl(const std::string& url)
{
    std::lock_guard lock(m_Mutex);
    // Stored before the answer is given and without checking the scheme, so a test sees the exact
    // text the caller passed.
    m_OpenedUrls.push_back(url);
    return m_OpenUrlAccepts;
}

void ScriptedOs::SetDeviceId(std::string id)
{
    std::lock_guard lock(m_Mutex);
    m_DeviceId = std::move(id);
}

void ScriptedOs::SetPackageBuildNumber(std::optional<int64_t> buildNumber)
{
    std::lock_guard lock(m_Mutex);
    m_BuildNumber = buildNumber;
}

void ScriptedOs::SetPackageIdentifier(std::string identifier)
{
    std::lock_guard lock(m_Mutex);
    m_PackageIdentifier = std::move(identifier);
}

void ScriptedOs::SetApplicationVersion(std::string version)
{
    std::lock_guard lock(m_Mutex);
    m_ApplicationVersion = std::move(version);
}

void ScriptedOs::SetOsReleaseText(std::optional<std::string> release)
{
    std::lock_guard lock(m_Mutex);
    m_OsRelease = std::move(release);
}

void ScriptedOs::SetElapsedRealtimeMilliseconds(int64_t milliseconds)
{
    std::lock_guard lock(m_Mutex);
    m_ElapsedMilliseconds = milliseconds;
}

void ScriptedOs::AdvanceElapsedRealtime(int64_t milliseconds)
{
    std::lock_guard lock(m_Mutex);
    // Adds to the current value: 1,000 advanced by 250 reads 1,250. A negative amount moves the
    // clock back.
    m_ElapsedMilliseconds += milliseconds;
}

void ScriptedOs::SetOpenUrlAccepts(bool accepts)
{
    std::lock_guard lock(m_Mutex);
    m_OpenUrlAccepts = accepts;
}

std::vector<std::string> ScriptedOs::OpenedUrls() const
{
    std::lock_guard lock(m_Mutex);
    // Returns a copy made under the lock, so the caller can walk it while other threads open more
    // links.
    return m_OpenedUrls;
}

int ScriptedOs::DeviceIdReads() const
{
    std::lock_guard lock(m_Mutex);
    return m_DeviceIdReads;
}

int ScriptedOs::BuildNumberReads() const
{
    std::lock_guard lock(m_Mutex);
    return m_BuildNumberReads;
}

int ScriptedOs::OsReleaseReads() const
{
    std::lock_guard lock(m_Mutex);
    return m_OsReleaseReads;
}

} // namespace Vendors
