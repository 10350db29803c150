#pragma once
// The process's analytics back ends, one of each, as the real SDKs are process-wide. The kit's
// sinks and the game's AnalyticsManager take them from here; tests script and read them here.
// Shared ownership, so a sink that outlives a reset keeps a valid (if retired) back end. The host
// names the data directory at start-up; without one, the back ends keep their records in memory
// only (tests). Main thread.

#include "vendors/analytics/AppAnalyticsBackEnd.h"
#include "vendors/analytics/AttributionSdk.h"
#include "vendors/analytics/EngineAnalyticsService.h"
#include "vendors/analytics/GameAnalyticsSdk.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace Vendors {

class AnalyticsVendors {
public:
    AnalyticsVendors() = delete;

    // The JSON-lines files inside the data directory.
    static constexpr std::string_view ATTRIBUTION_FILE_NAME = "analytics_attribution.jsonl";
    static constexpr std::string_view APP_ANALYTICS_FILE_NAME = "analytics_app.jsonl";
    static constexpr std::string_view GAME_ANALYTICS_FILE_NAME = "analytics_game.jsonl";
    static constexpr std::string_view ENGINE_ANALYTICS_FILE_NAME = "analytics_engine.jsonl";

    static std::shared_ptr<AttributionSdk> Attribution();
    static std::shared_ptr<AppAnalyticsBackEnd> AppAnalytics();
    static std::shared_ptr<GameAnalyticsSdk> GameAnalytics();
    static std::shared_ptr<EngineAnalyticsService> EngineAnalytics();

    // Where the back ends append their lines from now on; empty: memory only.
    static void SetDataDirectory(const std::filesystem::path& directory);
    static std::filesystem::path DataDirectory();

    // Joins the app-analytics back end's workers (the host, at exit).
    static void Shutdown();

    // Tests and the registry's teardown: joins the workers and starts fresh back ends (same data
    // directory) with nothing recorded and every script at its default.
    static void ResetForTests();
};

} // namespace Vendors
