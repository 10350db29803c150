/*
 * Keeps the process's four back ends in one static Backends behind a single mutex and hands out
 * shared pointers to them. The getters and SetDataDirectory go through Created, which makes
 * whatever is missing, so a back end appears on first use and again after a reset. DataDirectory
 * and Shutdown read the state without creating anything.
 */
#include "vendors/analytics/AnalyticsVendors.h"

#include <mutex>

namespace Vendors {

namespace {

struct Backends {
    std::shared_ptr<AttributionSdk> Attribution;
    std::shared_ptr<AppAnalyticsBackEnd> AppAnalytics;
    std::shared_ptr<GameAnalyticsSdk> GameAnalytics;
    std::shared_ptr<EngineAnalyticsService> EngineAnalytics;
    std::filesystem::path DataDirectory;
};

// Function-local, so it is initialised thread-safely on first use, even from another static's
// constructor.
std::mutex& Mutex()
{
    static std::mutex mutex;
    return mutex;
}

Backends& State()
{
    static Backends backends;
    return backends;
}

// An empty directory gives an empty path, not the bare file name, which would name a file in the
// working directory.
std::filesystem::path FileIn(const std::filesystem::path& directory, std::string_view name)
{
    return directory.empty() ? std::filesystem::path() : directory / name;
}

// Under the lock.
void CreateMissing(Backends& state)
{
    if (!state.Attribution) {
        state.Attribution = std::make_shared<AttributionSdk>();
        state.Attribution->Log().SetFile(FileIn(state.DataDirectory, AnalyticsVendors::ATTRIBUTION_FILE_NAME));
    }
    if (!state.AppAnalytics) {
        state.AppAnalytics = std::make_shared<AppAnalyticsBackEnd>();
        state.AppAnalytics->Log().SetFile(FileIn(state.DataDirectory, AnalyticsVendors::APP_ANALYTICS_FILE_NAME));
    }
    if (!state.GameAnalytics) {
        state.GameAnalytics = std::make_shared<GameAnalyticsSdk>();
        state.GameAnalytics->Log().SetFile(FileIn(state.DataDirectory, AnalyticsVendors::GAME_ANALYTICS_FILE_NAME));
    }
    if (!state.EngineAnalytics) {
        state.EngineAnalytics = std::make_shared<EngineAnalyticsService>();
        state.EngineAnalytics->Log().SetFile(
            FileIn(state.DataDirectory, AnalyticsVendors::ENGINE_ANALYTICS_FILE_NAME));
    }
}

// The caller holds Mutex(). It is not recursive, so neither this nor CreateMissing may lock it.
Backends& Created()
{
    Backends& state = State();
    CreateMissing(state);
    return state;
}

} // namespace

std::shared_ptr<AttributionSdk> AnalyticsVendors::Attribution()
{
    const std::lock_guard lock(Mutex());
    return Created().Attribution;
}

std::shared_ptr<AppAnalyticsBackEnd> AnalyticsVendors::AppAnalytics()
{
    const std::lock_guard lock(Mutex());
    return Created().AppAnalytics;
}

std::shared_ptr<GameAnalyticsSdk> AnalyticsVendors::GameAnalytics()
{
    const std::lock_guard lock(Mutex());
    return Created().GameAnalytics;
}

std::shared_ptr<EngineAnalyticsService> AnalyticsVendors::EngineAnalytics()
{
    const std::lock_guard lock(Mutex());
    return Created().EngineAnalytics;
}

void AnalyticsVendors::SetDataDirectory(const std::filesystem::path& directory)
{
    const std::lock_guard lock(Mutex());
    // Created rather than State, so that the four pointers below cannot be null.
    Backends& state = Created();
    // Stored as well, because back ends made after a reset take their file from it.
    state.DataDirectory = directory;
    state.Attribution->Log().SetFile(FileIn(directory, ATTRIBUTION_FILE_NAME));
    state.AppAnalytics->Log().SetFile(FileIn(directory, APP_ANALYTICS_FILE_NAME));
    state.GameAnalytics->Log().SetFile(FileIn(directory, GAME_ANALYTICS_FILE_NAME));
    state.EngineAnalytics->Log().SetFile(FileIn(directory, ENGINE_ANALYTICS_FILE_NAME));
}

std::filesystem::path AnalyticsVendors::DataDirectory()
{
    const std::lock_guard lock(Mutex());
    return State().DataDirectory;
}

void AnalyticsVendors::Shutdown()
{
    std::shared_ptr<AppAnalyticsBackEnd> appAnalytics;
    {
        const std::lock_guard lock(Mutex());
        // The copy keeps the back end alive through the join, even if its entry in the state is
        // dropped meanwhile.
        appAnalytics = State().AppAnalytics;
    }
    // Outside the lock: a worker's answer may itself reach for the back ends.
    if (appAnalytics)
        appAnalytics->Shutdown();
}

void AnalyticsVendors::ResetForTests()
{
    // Before the lock is taken: Shutdown locks the same mutex and would deadlock under it.
    Shutdown();
    const std::lock_guard lock(Mutex());
    Backends& state = State();
    state.Attribution.reset();
    state.AppAnalytics.reset();
    state.GameAnalytics.reset();
    state.EngineAnalytics.reset();
}

} // namespace Vendors
