/*
 * Routes each analytics record either straight to the sinks or into one of three caches, depending
 * on the active flag that consent controls. Initialise builds the sinks and must come first;
 * UpdateConsent then picks Activate or Deactivate, and Activate empties the caches through the
 * same logging methods that callers use. Everything shares one state object except the settings,
 * which sit in a slot of their own.
 */
#include "kit/analytics/AnalyticsHelper.h"

#include "kit/InvalidOperationError.h"
#include "kit/analytics/AppEventSink.h"
#include "kit/analytics/AttributionSink.h"
#include "kit/analytics/GameEventSink.h"
#include "kit/privacy/PrivacyHelper.h"
#include "vendors/analytics/AnalyticsVendors.h"

#include <memory>
#include <utility>

namespace KestrovaHelper {

namespace {

struct AnalyticsState {
    bool Initialised = false;
    bool Active = false;
    bool ConsentApplied = false;
    // In the order attribution, app analytics, game analytics.
    std::vector<std::unique_ptr<AnalyticsHelper::IPlatform>> PlatformList;
    std::vector<RevenueData> RevenueCache;
    std::vector<DesignEventData> DesignEventCache;
    std::vector<CustomEventData> CustomEventCache;
    Eng::Event<bool> OnConsentApplied;
};

// Built on first use, so a call made during another file's static initialisation still finds it
// constructed.
AnalyticsState& State()
{
    static AnalyticsState state;
    return state;
}

// Kept apart from AnalyticsState because ResetForTests replaces that object whole, and the
// settings have to survive it.
AnalyticsSettings& SettingsSlot()
{
    static AnalyticsSettings settings;
    return settings;
}

// Checks and fetches in one step, so an operation that starts with it throws before it has changed
// anything.
AnalyticsState& Initialised()
{
    AnalyticsState& state = State();
    if (!state.Initialised)
        throw Kestrova::InvalidOperationError(AnalyticsHelper::NOT_INITIALISED_MESSAGE);
    return state;
}

constexpr std::string_view WHITESPACE = " \t\n\r\f\v";

// Returns a view into the given text, which must outlive the result. For " a b " first is 1 and
// last is 3, so substr(1, 3) gives "a b"; inner blanks stay, and all-blank text gives an empty
// view.
std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(WHITESPACE);
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(WHITESPACE);
    return text.substr(first, last - first + 1);
}

void SendDesignEvent(AnalyticsState& state, const DesignEventData& event)
{
    for (const auto& platform : state.PlatformList) {
        // The two overloads keep an event without a value distinct from one whose value is 0.
        if (event.Value)
            platform->LogDesignEvent(event.Name, *event.Value);
        else
            platform->LogDesignEvent(event.Name);
    }
}

// Takes the event by value so that the caching branch can move it instead of copying its name
// again.
void LogDesign(DesignEventData event)
{
    AnalyticsState& state = Initialised();
    if (state.Active)
        SendDesignEvent(state, event);
    else
        state.DesignEventCache.push_back(std::move(event));
}

} // namespace

void AnalyticsHelper::Configure(const AnalyticsSettings& settings) { SettingsSlot() = settings; }

const AnalyticsSettings& AnalyticsHelper::Settings() { return SettingsSlot(); }

void AnalyticsHelper::Initialise()
{
    AnalyticsState& state = State();
    if (state.Initialised)
        return;
    const AnalyticsSettings& settings = SettingsSlot();
    // Built in a local list first: if a sink's constructor throws, the shared state is untouched
    // and Initialised is still false, so Initialise can be called again.
    std::vector<std::unique_ptr<IPlatform>> platforms;
    platforms.push_back(std::make_unique<AttributionSink>(Vendors::AnalyticsVendors::Attribution(), settings));
    platforms.push_back(std::make_unique<AppEventSink>(Vendors::AnalyticsVendors::AppAnalytics()));
    platforms.push_back(std::make_unique<GameEventSink>(Vendors::AnalyticsVendors::GameAnalytics()));
    state.PlatformList = std::move(platforms);
    state.RevenueCache.clear();
    state.DesignEventCache.clear();
    state.CustomEventCache.clear();
    state.Active = false;
    state.Initialised = true;
}

void AnalyticsHelper::UpdateConsent()
{
    AnalyticsState& state = Initialised();
    if (PrivacyHelper::AnalyticsAllowed())
        Activate();
    else
        Deactivate();
    // Set before the event is raised, so a listener that asks IsConsentApplied already sees true.
    // The event goes out on every call, even when the active flag did not change.
    state.ConsentApplied = true;
    state.OnConsentApplied.Invoke(state.Active);
}

void AnalyticsHelper::Activate()
{
    AnalyticsState& state = Initialised();
    if (state.Active)
        return;
    // Must be true before the replay below, or the logging methods would put each record straight
    // back into its cache. The sinks are activated before the replay as well, because
    // AttributionSink starts its SDK only then.
    state.Active = true;
    for (const auto& platform : state.PlatformList)
        platform->Activate();

    // Taken out first: replaying goes through the logging operations, which must not see them.
    std::vector<RevenueData> revenue = std::exchange(state.RevenueCache, {});
    std::vector<DesignEventData> design = std::exchange(state.DesignEventCache, {});
    std::vector<CustomEventData> custom = std::exchange(state.CustomEventCache, {});
    for (const RevenueData& revenueData : revenue)
        LogAdvertRevenue(revenueData);
    for (const DesignEventData& event : design)
        LogDesign(event);
    for (const CustomEventData& event : custom)
        LogCustomEvent(event.Name, event.Data);
}

// Caches need no handling here: once the flag is false, new records collect again and wait for the
// next Activate.
void AnalyticsHelper::Deactivate()
{
    AnalyticsState& state = Initialised();
    if (!state.Active)
        return;
    state.Active = false;
    for (const auto& platform : state.PlatformList)
        platform->Deactivate();
}

// Forwarded at once whether or not analytics are active, and never cached.
void AnalyticsHelper::SetAbMode(const std::string& experiment)
{
    AnalyticsState& state = Initialised();
    for (const auto& platform : state.PlatformList)
        platform->SetAbMode(experiment);
}

// Each part is cut at its colons and the pieces that survive trimming are appended with a single
// ":" between them. {"Level: 3 ", "", "a::b"} gives "Level", "3", "a" and "b", hence
// "Level:3:a:b". Input with nothing but blanks and colons gives an empty name.
std::string AnalyticsHelper::NormaliseDesignEvent(const std::vector<std::string>& parameterList)
{
    // Splitting the joined text at ":" and dropping pieces that are empty once trimmed gives the
    // same name as the join-split-trim-join-split-join sequence.
    std::string name;
    for (const std::string& part : parameterList) {
        std::string_view rest = part;
        while (true) {
            const std::size_t colon = rest.find(':');
            // When no colon is left, substr(0, npos) takes the whole remainder, so the last piece
            // needs no separate handling.
            const std::string_view piece = Trimmed(rest.substr(0, colon));
            if (!piece.empty()) {
                if (!name.empty())
                    name += ':';
                name += piece;
            }
            // Has to leave the loop before remove_prefix: npos + 1 wraps to 0, which would remove
            // nothing and repeat the same piece forever.
            if (colon == std::string_view::npos)
                break;
            rest.remove_prefix(colon + 1);
        }
    }
    return name;
}

void AnalyticsHelper::LogDesignEvent(const std::vector<std::string>& parameterList)
{
    // Checked before the name is built, so a call made too early throws without doing that work.
    Initialised();
    LogDesign({NormaliseDesignEvent(parameterList), std::nullopt});
}

void AnalyticsHelper::LogDesignEvent(float value, const std::vector<std::string>& parameterList)
{
    Initialised();
    LogDesign({NormaliseDesignEvent(parameterList), value});
}

void AnalyticsHelper::LogAdvertRevenue(const RevenueData& revenueData)
{
    AnalyticsState& state = Initialised();
    if (!state.Active) {
        state.RevenueCache.push_back(revenueData);
        return;
    }
    for (const auto& platform : state.PlatformList)
        platform->LogAdvertRevenue(revenueData);
}

void AnalyticsHelper::LogCustomEvent(const std::string& eventName, const std::optional<CustomEventParameters>& eventData)
{
    AnalyticsState& state = Initialised();
    if (!state.Active) {
        state.CustomEventCache.push_back({eventName, eventData});
        return;
    }
    for (const auto& platform : state.PlatformList)
        platform->LogCustomEvent(eventName, eventData);
}

void AnalyticsHelper::LogTotalPlayTime(TotalPlayTime totalPlayTime)
{
    // The mark travels as a TotalPlayTime, not as its number of seconds, because AttributionSink
    // looks for exactly that variant type.
    LogCustomEvent(TOTAL_PLAY_TIME_EVENT, CustomEventParameters{{TOTAL_PLAY_TIME_FIELD, totalPlayTime}});
}

void AnalyticsHelper::LogTutorialComplete() { LogCustomEvent(TUTORIAL_COMPLETE_EVENT, std::nullopt); }

// The queries read State directly instead of going through Initialised, so they can be called at
// any time without throwing.
bool AnalyticsHelper::IsInitialised() { return State().Initialised; }

bool AnalyticsHelper::IsActive() { return State().Active; }

bool AnalyticsHelper::IsConsentApplied() { return State().ConsentApplied; }

Eng::Event<bool>& AnalyticsHelper::OnConsentApplied() { return State().OnConsentApplied; }

std::size_t AnalyticsHelper::CachedAdvertRevenueCount() { return State().RevenueCache.size(); }

std::size_t AnalyticsHelper::CachedDesignEventCount() { return State().DesignEventCache.size(); }

std::size_t AnalyticsHelper::CachedCustomEventCount() { return State().CustomEventCache.size(); }

// Assigning a fresh state destroys the sinks too, so a dependency answer still queued for
// AppEventSink finds its weak pointer expired.
void AnalyticsHelper::ResetForTests() { State() = AnalyticsState{}; }

} // namespace KestrovaHelper
