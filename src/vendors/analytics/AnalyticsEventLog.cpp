/*
 * Records analytics events as JSON objects in memory and, if a file is open, as lines in it.
 * Append tags each record with the SDK's name, writes it out and then stores it, under the same
 * mutex that guards SetFile and the queries. The ToJson helpers turn platform values into JSON and
 * touch no shared state.
 */
#include "vendors/analytics/AnalyticsEventLog.h"

#include "engine/Log.h"

#include <system_error>
#include <utility>

namespace Vendors {

AnalyticsEventLog::AnalyticsEventLog(std::string sdkName) : m_SdkName(std::move(sdkName)) {}

void AnalyticsEventLog::SetFile(const std::filesystem::path& file)
{
    const std::lock_guard lock(m_Mutex);
    m_File.close();
    m_FilePath = file;
    if (file.empty())
        return;
    std::error_code error;
    // The error code only keeps this from throwing; a folder that could not be made shows up as a
    // failed open below.
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), error);
    m_File.open(file, std::ios::app);
    if (!m_File.is_open()) {
        Eng::Log::Warning("Analytics (" + m_SdkName + "): cannot open " + file.string() +
                          "; events are kept in memory only");
        m_FilePath.clear();
    }
}

std::filesystem::path AnalyticsEventLog::File() const
{
    const std::lock_guard lock(m_Mutex);
    return m_FilePath;
}

void AnalyticsEventLog::Append(nlohmann::ordered_json record)
{
    // Starting from "sdk" puts it first in the line, as ordered_json keeps insertion order. A
    // record with its own "sdk" field overrides the value.
    nlohmann::ordered_json line = {{"sdk", m_SdkName}};
    line.update(record);
    const std::lock_guard lock(m_Mutex);
    if (m_File.is_open()) {
        // Replace invalid UTF-8 rather than throw: event texts come from game data.
        m_File << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        m_File.flush();
    }
    m_Records.push_back(std::move(line));
    if (m_Records.size() > MEMORY_RECORD_LIMIT)
        m_Records.pop_front();
}

std::vector<nlohmann::ordered_json> AnalyticsEventLog::Records() const
{
    const std::lock_guard lock(m_Mutex);
    return {m_Records.begin(), m_Records.end()};
}

std::vector<nlohmann::ordered_json> AnalyticsEventLog::Records(const std::string& type) const
{
    const std::lock_guard lock(m_Mutex);
    std::vector<nlohmann::ordered_json> found;
    // A record without "type" counts as having an empty one.
    for (const auto& record : m_Records)
        if (record.value("type", std::string()) == type)
            found.push_back(record);
    return found;
}

// Empties memory only; lines already written stay in the file.
void AnalyticsEventLog::Clear()
{
    const std::lock_guard lock(m_Mutex);
    m_Records.clear();
}

nlohmann::ordered_json AnalyticsEventLog::ToJson(const Platform::AnalyticsValue& value)
{
    // Visiting converts the held alternative by its own type, so a number stays a number in the
    // JSON.
    return std::visit([](const auto& held) { return nlohmann::ordered_json(held); }, value);
}

nlohmann::ordered_json AnalyticsEventLog::ToJson(const Platform::AnalyticsParameters& parameters)
{
    // Made an object explicitly so that no parameters give {} and not null.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [name, value] : parameters)
        object[name] = ToJson(value);
    return object;
}

} // namespace Vendors
