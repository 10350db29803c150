#pragma once
// What one analytics stand-in received, as JSON objects: kept in memory (the newest
// MEMORY_RECORD_LIMIT, for tests) and, when a file is set, appended to it as one JSON line each,
// flushed per line. Owned by its stand-in; thread-safe, since back ends are called from their own
// threads too. A file that cannot be opened is reported once and the log goes on in memory only.

#include "platform/Analytics.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace Vendors {

class AnalyticsEventLog {
public:
    static constexpr std::size_t MEMORY_RECORD_LIMIT = 10000;

    explicit AnalyticsEventLog(std::string sdkName);

    // Empty: memory only. The folder is created when missing.
    void SetFile(const std::filesystem::path& file);
    std::filesystem::path File() const;

    // Adds "sdk" to the record.
    void Append(nlohmann::ordered_json record);
    std::vector<nlohmann::ordered_json> Records() const;
    // The records whose "type" is `type`, in arrival order.
    std::vector<nlohmann::ordered_json> Records(const std::string& type) const;
    void Clear();

    static nlohmann::ordered_json ToJson(const Platform::AnalyticsValue& value);
    static nlohmann::ordered_json ToJson(const Platform::AnalyticsParameters& parameters);

private:
    const std::string m_SdkName;
    mutable std::mutex m_Mutex;
    std::deque<nlohmann::ordered_json> m_Records;
    std::filesystem::path m_FilePath;
    std::ofstream m_File;
};

} // namespace Vendors
