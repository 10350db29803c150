// The kit's analytics facade: use before Initialise, caching until consent and the replay order,
// the consent switching the sinks, design-event names, advert revenue to both revenue sinks, the
// app-analytics back end's readiness, the A/B mode, the attribution milestones, and credentials
// kept out of logs and records.

#include "kit/InvalidOperationError.h"
#include "kit/analytics/AnalyticsHelperFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using KestrovaHelper::AdvertType;
using KestrovaHelper::AnalyticsHelper;
using KestrovaHelper::AnalyticsSettings;
using KestrovaHelper::CustomEventParameters;
using KestrovaHelper::RevenueData;
using KestrovaHelper::TotalPlayTime;

class AnalyticsHelperTest : public KavTest::AnalyticsHelperFixture {
protected:
    // Sets the fields common to the revenue tests and leaves the rest at their defaults. The unit
    // name is the marker by which a test tells one record from another, as with "unit-1" and
    // "unit-2" in the replay test.
    static RevenueData Revenue(double revenue, const std::string& unitName)
    {
        RevenueData data;
        data.AdvertType = AdvertType::VideoReward;
        data.AdvertPlatform = "AppLovin";
        data.Currency = "USD";
        data.Revenue = revenue;
        data.NetworkName = "NetworkA";
        data.Type = "REWARDED";
        data.AdUnitName = unitName;
        return data;
    }

    // The names of the app-analytics events sent, in order.
    static std::vector<std::string> AppEventNames()
    {
        std::vector<std::string> names;
        // One revenue event adds two names here, "ad_impression" and then "ks_ad_impression", so
        // expected lists grow in pairs.
        for (const auto& record : AppAnalytics()->Log().Records("event"))
            names.push_back(record["name"]);
        return names;
    }

    // Gives the joined names of the design events in the order they were sent. The value is left
    // out, so LogDesignEvent(3.0f, {"Second"}) shows up as plain "Second".
    static std::vector<std::string> DesignEventIds()
    {
        std::vector<std::string> ids;
        for (const auto& record : GameAnalytics()->Log().Records("design"))
            ids.push_back(record["eventId"]);
        return ids;
    }

    // Covers records of type "event" alone. Advert revenue is logged by the same SDK under
    // "adRevenue" and so does not appear in this list.
    static std::vector<std::string> AttributionEventNames()
    {
        std::vector<std::string> names;
        for (const auto& record : Attribution()->Log().Records("event"))
            names.push_back(record["name"]);
        return names;
    }

    // The game analytics SDK is started by the game's manager; the facade only switches its
    // submission.
    static void StartGameAnalytics() { GameAnalytics()->Initialise("game-key", "secret-key"); }
};

// Runs a table of facade calls on a freshly reset kit and expects the same exception text from
// each one.
TEST_F(AnalyticsHelperTest, EveryOperationButInitialiseFailsBeforeInitialise)
{
    const std::vector<std::pair<const char*, std::function<void()>>> operations = {
        {"UpdateConsent", [] { AnalyticsHelper::UpdateConsent(); }},
        {"Activate", [] { AnalyticsHelper::Activate(); }},
        {"Deactivate", [] { AnalyticsHelper::Deactivate(); }},
        {"SetAbMode", [] { AnalyticsHelper::SetAbMode("Alpha_Mode"); }},
        {"LogDesignEvent", [] { AnalyticsHelper::LogDesignEvent({"Gameplay", "Start"}); }},
        {"LogDesignEvent with value", [] { AnalyticsHelper::LogDesignEvent(2.0f, {"Gameplay"}); }},
        {"LogAdvertRevenue", [] { AnalyticsHelper::LogAdvertRevenue(Revenue(0.01, "unit")); }},
        {"LogCustomEvent", [] { AnalyticsHelper::LogCustomEvent("Custom", std::nullopt); }},
        {"LogTotalPlayTime", [] { AnalyticsHelper::LogTotalPlayTime(TotalPlayTime::FiveMinutes); }},
        {"LogTutorialComplete", [] { AnalyticsHelper::LogTutorialComplete(); }},
    };
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        // A hand-written try block is used because the message is checked as well as the type.
        // ADD_FAILURE does not leave the function, so an operation that throws nothing is reported
        // under its traced name and the loop goes on to the next one.
        try {
            operation();
            ADD_FAILURE() << "nothing thrown";
        } catch (const Kestrova::InvalidOperationError& error) {
            EXPECT_STREQ(error.what(), "Call Initialise() first");
        }
    }
    // A refused call must leave no trace: it may not initialise the facade on the quiet, and the
    // attribution SDK must have no record at all, not even "create".
    EXPECT_FALSE(AnalyticsHelper::IsInitialised());
    EXPECT_TRUE(Attribution()->Log().Records().empty());
}

// The second Initialise must change nothing. The design event cached between the two calls is
// still counted, and there is still one "create" record and one dependency check.
TEST_F(AnalyticsHelperTest, InitialiseTwiceKeepsTheFirstSinksAndTheirCaches)
{
    AnalyticsHelper::Initialise();
    AnalyticsHelper::LogDesignEvent({"Early"});
    AnalyticsHelper::Initialise();
    EXPECT_EQ(AnalyticsHelper::CachedDesignEventCount(), 1u);
    EXPECT_EQ(Attribution()->Log().Records("create").size(), 1u);
    EXPECT_EQ(AppAnalytics()->DependencyChecks(), 1);
}

TEST_F(AnalyticsHelperTest, NothingReachesASinkBeforeConsentAndTheCacheReplaysInKindOrder)
{
    StartGameAnalytics();
    AnalyticsHelper::Initialise();
    // The answer is taken before consent so that the app-analytics back end is ready when the
    // cache is replayed. Otherwise its revenue events would be held back and the checks straight
    // after ApplyConsent would find none.
    TakeDependencyAnswer();

    // Interleaved kinds: the replay is revenue first, then design, then custom, each in arrival order.
    AnalyticsHelper::LogCustomEvent("TutorialComplete", std::nullopt);
    AnalyticsHelper::LogDesignEvent({"First"});
    AnalyticsHelper::LogAdvertRevenue(Revenue(0.01, "unit-1"));
    AnalyticsHelper::LogTotalPlayTime(TotalPlayTime::FiveMinutes);
    AnalyticsHelper::LogDesignEvent(3.0f, {"Second"});
    AnalyticsHelper::LogAdvertRevenue(Revenue(0.02, "unit-2"));

    EXPECT_TRUE(Attribution()->Log().Records("event").empty());
    EXPECT_TRUE(Attribution()->Log().Records("adRevenue").empty());
    EXPECT_TRUE(AppAnalytics()->Log().Records("event").empty());
    EXPECT_TRUE(GameAnalytics()->Log().Records("design").empty());
    // Six calls make two of each kind, because LogTutorialComplete's event name and
    // LogTotalPlayTime both count as custom events.
    EXPECT_EQ(AnalyticsHelper::CachedAdvertRevenueCount(), 2u);
    EXPECT_EQ(AnalyticsHelper::CachedDesignEventCount(), 2u);
    EXPECT_EQ(AnalyticsHelper::CachedCustomEventCount(), 2u);

    // The replay happens inside this call. No frame is run before the checks that follow, so a
    // replay put off to a later frame would fail them.
    ApplyConsent(true);

    EXPECT_TRUE(AnalyticsHelper::IsActive());
    // Counts cannot be negative, so a sum of zero stands for three empty caches.
    EXPECT_EQ(AnalyticsHelper::CachedAdvertRevenueCount() + AnalyticsHelper::CachedDesignEventCount() +
                  AnalyticsHelper::CachedCustomEventCount(),
              0u);
    const auto revenue = Attribution()->Log().Records("adRevenue");
    ASSERT_EQ(revenue.size(), 2u);
    EXPECT_EQ(revenue[0]["adUnitName"], "unit-1");
    EXPECT_EQ(revenue[1]["adUnitName"], "unit-2");
    EXPECT_EQ(AttributionEventNames(), (std::vector<std::string>{"TutorialComplete", "PlayedFiveMinutes"}));
    // The two impressions of the first revenue event come before those of the second. Sending both
    // "ad_impression" events first would be a wrong order.
    EXPECT_EQ(AppEventNames(),
              (std::vector<std::string>{"ad_impression", "ks_ad_impression", "ad_impression", "ks_ad_impression"}));
    EXPECT_EQ(DesignEventIds(), (std::vector<std::string>{"First", "Second"}));

    // Across sinks too: every revenue record reached the attribution SDK before its first design event.
    const auto all = Attribution()->Log().Records();
    // The full log also holds other record types, such as "create" and "initialise". Filtering
    // down to two types keeps their order relative to each other, which separate Records(type)
    // calls would lose. The "event" entries here are the two custom-event milestones.
    std::vector<std::string> kinds;
    for (const auto& record : all)
        if (record["type"] == "adRevenue" || record["type"] == "event")
            kinds.push_back(record["type"]);
    EXPECT_EQ(kinds, (std::vector<std::string>{"adRevenue", "adRevenue", "event", "event"}));
}

TEST_F(AnalyticsHelperTest, ConsentActivatesEachSinkInOrderAndLaterEventsGoStraightOut)
{
    StartGameAnalytics();
    AnalyticsHelper::Initialise();
    TakeDependencyAnswer();
    ApplyConsent(true);

    EXPECT_TRUE(Attribution()->IsInitialised());
    EXPECT_TRUE(Attribution()->IsOptedIn());
    EXPECT_TRUE(Attribution()->IsTracking());
    EXPECT_TRUE(AppAnalytics()->IsCollectionEnabled());
    EXPECT_TRUE(GameAnalytics()->IsSubmissionEnabled());

    AnalyticsHelper::LogDesignEvent(1.5f, {"Shop", "Open"});
    const auto design = GameAnalytics()->Log().Records("design");
    ASSERT_EQ(design.size(), 1u);
    EXPECT_EQ(design[0]["eventId"], "Shop:Open");
    // 1.5 has an exact binary form, so the comparison holds whether the value is stored as float
    // or double.
    EXPECT_EQ(design[0]["value"], 1.5f);
    // An event that goes straight out must not be cached too, or a later replay would send it
    // twice.
    EXPECT_EQ(AnalyticsHelper::CachedDesignEventCount(), 0u);
}

TEST_F(AnalyticsHelperTest, DenialFromTheFirstStartNeitherStartsNorStopsTheSinksAndKeepsCaching)
{
    StartGameAnalytics();
    AnalyticsHelper::Initialise();
    TakeDependencyAnswer();
    AnalyticsHelper::LogDesignEvent({"Before"});

    // Applying a denial is still applying an answer: IsConsentApplied becomes true while IsActive
    // stays false. The two must not be treated as one flag.
    ApplyConsent(false);
    AnalyticsHelper::LogDesignEvent({"After"});
    AnalyticsHelper::LogAdvertRevenue(Revenue(0.5, "unit"));

    EXPECT_FALSE(AnalyticsHelper::IsActive());
    EXPECT_TRUE(AnalyticsHelper::IsConsentApplied());
    EXPECT_FALSE(Attribution()->IsInitialised());
    // Nothing was switched on, so there is nothing to switch off. An empty list means that neither
    // an "on" nor an "off" was sent to that sink.
    EXPECT_TRUE(Attribution()->Log().Records("stopTracking").empty());
    EXPECT_TRUE(AppAnalytics()->Log().Records("collection").empty());
    EXPECT_TRUE(GameAnalytics()->Log().Records("submission").empty());
    EXPECT_TRUE(GameAnalytics()->Log().Records("design").empty());
    // Denial neither empties the cache nor stops it filling: "Before" was logged ahead of the
    // answer and "After" behind it, which makes two.
    EXPECT_EQ(AnalyticsHelper::CachedDesignEventCount(), 2u);
    EXPECT_EQ(AnalyticsHelper::CachedAdvertRevenueCount(), 1u);

    // Accepting later in the settings sends what waited.
    ApplyConsent(true);
    EXPECT_EQ(DesignEventIds(), (std::vector<std::string>{"Before", "After"}));
}

TEST_F(AnalyticsHelperTest, DenialAfterActivationSwitchesEverySinkOffAndCachesAgain)
{
    StartGameAnalytics();
    AnalyticsHelper::Initialise();
    TakeDependencyAnswer();
    ApplyConsent(true);

    ApplyConsent(false);
    AnalyticsHelper::LogDesignEvent({"WhileDenied"});
    AnalyticsHelper::LogAdvertRevenue(Revenue(0.5, "unit"));

    EXPECT_FALSE(Attribution()->IsTracking());
    EXPECT_FALSE(AppAnalytics()->IsCollectionEnabled());
    EXPECT_FALSE(GameAnalytics()->IsSubmissionEnabled());
    // No event was logged while the sinks were active, so anything found here would have leaked
    // out after the denial.
    EXPECT_TRUE(DesignEventIds().empty());
    EXPECT_TRUE(AppEventNames().empty());
    EXPECT_EQ(AnalyticsHelper::CachedDesignEventCount(), 1u);

    // Activating again resumes tracking without starting the attribution SDK a second time.
    ApplyConsent(true);
    // There were two activations. Each one resumes tracking, the first included, hence two
    // "resumeTracking" records, but only the first starts the SDK.
    EXPECT_EQ(Attribution()->Log().Records("initialise").size(), 1u);
    EXPECT_EQ(Attribution()->Log().Records("resumeTracking").size(), 2u);
    EXPECT_EQ(DesignEventIds(), (std::vector<std::string>{"WhileDenied"}));
}

TEST_F(AnalyticsHelperTest, OutsideTheDataProtectionRegionsConsentIsGivenWithoutAnAnswer)
{
    // Replaces the fixture's "GB" before consent is worked out. UpdateConsent is then called
    // directly, since ApplyConsent would store an answer and the test needs there to be none.
    Region.SetCountryCode(std::string("JP"));
    AnalyticsHelper::Initialise();
    AnalyticsHelper::UpdateConsent();
    EXPECT_TRUE(AnalyticsHelper::IsActive());
}

TEST_F(AnalyticsHelperTest, UpdateConsentTellsListenersTheResultEveryTime)
{
    AnalyticsHelper::Initialise();
    std::vector<bool> told;
    AnalyticsHelper::OnConsentApplied().Add([&](bool active) { told.push_back(active); });
    ApplyConsent(false);
    ApplyConsent(true);
    // Repeats the answer already in force. Listeners are told the result of each update, not just
    // of a change, so a third entry is expected.
    ApplyConsent(true);
    EXPECT_EQ(told, (std::vector<bool>{false, true, true}));
}

// Parts is what the caller passes and Sent is the name expected at the game analytics SDK.
struct DesignNameCase {
    std::vector<std::string> Parts;
    std::string Sent;
};

TEST_F(AnalyticsHelperTest, DesignEventNamesAreJoinedTrimmedAndFreeOfEmptyPieces)
{
    // The result is as if the parts were joined with ':', split again at each ':', trimmed, and
    // rid of blank pieces. For example, "::A:: " and " :B" join to "::A:: : :B", whose pieces with
    // any text are A and B, giving "A:B". Spaces inside a piece stay, as in "Gem Pack", and so
    // does the underscore in "Games_Played".
    const DesignNameCase cases[] = {
        {{" Gameplay ", "", "Games_Played"}, "Gameplay:Games_Played"},
        {{"Gameplay:Games_Played:", "7"}, "Gameplay:Games_Played:7"},
        {{"::A:: ", " :B"}, "A:B"},
        {{"Shop: Gem Pack :Bought"}, "Shop:Gem Pack:Bought"},
        {{" ", ":"}, ""},
        {{"\tTabbed\n"}, "Tabbed"},
    };
    StartGameAnalytics();
    AnalyticsHelper::Initialise();
    // The dependency answer is not awaited here, because design events go to the game analytics
    // SDK and not to the app-analytics back end.
    ApplyConsent(true);
    std::vector<std::string> expected;
    for (const auto& [parts, sent] : cases) {
        SCOPED_TRACE(sent);
        // Each name is checked twice, once from the normalising function and once, after the loop,
        // as it arrived at the SDK. This shows that LogDesignEvent applies the same rules.
        EXPECT_EQ(AnalyticsHelper::NormaliseDesignEvent(parts), sent);
        AnalyticsHelper::LogDesignEvent(parts);
        expected.push_back(sent);
    }
    EXPECT_EQ(DesignEventIds(), expected);
}

TEST_F(AnalyticsHelperTest, RevenueReachesTheAttributionSdkInFullAndTheAppBackEndAsTwoImpressions)
{
    AnalyticsHelper::Initialise();
    TakeDependencyAnswer();
    ApplyConsent(true);

    // The fields are given different values so that a mix-up, say of group id and group name,
    // shows in the record.
    RevenueData data = Revenue(0.0125, "Rewarded Main");
    data.ImpressionId = "imp-1";
    data.PlacementId = "place-1";
    data.PlacementName = "Revive";
    data.AdUnitId = "android-rewarded-main";
    data.AdGroupType = "group-type";
    data.AdGroupId = "group-id";
    data.AdGroupName = "group-name";
    data.AdGroupPriority = "1";
    data.Precision = "exact";
    AnalyticsHelper::LogAdvertRevenue(data);

    const auto attribution = Attribution()->Log().Records("adRevenue");
    ASSERT_EQ(attribution.size(), 1u);
    const auto& record = attribution[0];
    EXPECT_EQ(record["platform"], "AppLovin");
    EXPECT_EQ(record["currency"], "USD");
    EXPECT_EQ(record["revenue"], 0.0125);
    EXPECT_EQ(record["adGroupId"], "group-id");
    EXPECT_EQ(record["adGroupName"], "group-name");
    EXPECT_EQ(record["adGroupType"], "group-type");
    EXPECT_EQ(record["placementName"], "Revive");
    EXPECT_EQ(record["adType"], "REWARDED");
    EXPECT_EQ(record["adUnitId"], "android-rewarded-main");
    EXPECT_EQ(record["adUnitName"], "Rewarded Main");
    EXPECT_EQ(record["impressionId"], "imp-1");
    EXPECT_EQ(record["networkName"], "NetworkA");
    EXPECT_EQ(record["placementId"], "place-1");
    EXPECT_EQ(record["precision"], "exact");

    const auto impressions = AppAnalytics()->Log().Records("event");
    ASSERT_EQ(impressions.size(), 2u);
    EXPECT_EQ(impressions[0]["name"], "ad_impression");
    EXPECT_EQ(impressions[1]["name"], "ks_ad_impression");
    for (const auto& impression : impressions) {
        // Both impressions must carry exactly these parameters. An ordered_json object compares
        // its keys in order, so an added key or a changed order fails as well.
        const nlohmann::ordered_json expected = {{"ad_platform", "AppLovin"}, {"ad_source", "NetworkA"},
                                                 {"ad_unit_name", "Rewarded Main"}, {"ad_format", "REWARDED"},
                                                 {"currency", "USD"}, {"value", 0.0125}};
        EXPECT_EQ(impression["parameters"], expected);
        // States outright that the amount goes out as a JSON number and not as text.
        EXPECT_TRUE(impression["parameters"]["value"].is_number());
    }
}

TEST_F(AnalyticsHelperTest, ActivationBeforeTheBackEndAnswersWaitsAndThenSendsTheHeldRevenue)
{
    // Must come before Initialise, which starts the dependency check. With the fixture's zero
    // delay the answer could otherwise arrive before the test has logged anything.
    AppAnalytics()->HoldDependencyAnswers(true);
    AnalyticsHelper::Initialise();
    ApplyConsent(true);
    AnalyticsHelper::LogAdvertRevenue(Revenue(0.1, "held"));

    // The other sinks work meanwhile; the back end has neither collection switched nor events.
    EXPECT_EQ(Attribution()->Log().Records("adRevenue").size(), 1u);
    EXPECT_TRUE(AppAnalytics()->Log().Records("collection").empty());
    EXPECT_TRUE(AppEventNames().empty());

    AppAnalytics()->HoldDependencyAnswers(false);
    // Waits without running a frame, unlike TakeDependencyAnswer, so that the moment between the
    // answer and its handover can be checked.
    ASSERT_TRUE(AppAnalytics()->WaitForPendingAnswers(ANSWER_TIMEOUT));
    // The answer came on the back end's thread; nothing changes until the main thread takes it.
    EXPECT_TRUE(AppAnalytics()->Log().Records("collection").empty());
    Frames(1);

    EXPECT_TRUE(AppAnalytics()->IsCollectionEnabled());
    EXPECT_EQ(AppEventNames(), (std::vector<std::string>{"ad_impression", "ks_ad_impression"}));
    AnalyticsHelper::LogAdvertRevenue(Revenue(0.2, "after"));
    // Two impressions from the held revenue and two from this one, which no longer waits.
    EXPECT_EQ(AppAnalytics()->Log().Records("event").size(), 4u);
}

TEST_F(AnalyticsHelperTest, DeactivationBeforeTheAnswerCancelsTheWantedActivation)
{
    AppAnalytics()->HoldDependencyAnswers(true);
    AnalyticsHelper::Initialise();
    ApplyConsent(true);
    AnalyticsHelper::LogAdvertRevenue(Revenue(0.1, "held"));
    // The activation is still waiting for the back end at this point, so the denial has to
    // withdraw the wish itself and not just switch off a running sink.
    ApplyConsent(false);

    AppAnalytics()->HoldDependencyAnswers(false);
    TakeDependencyAnswer();
    // With the wish withdrawn, a favourable answer must neither switch collection nor release the
    // revenue logged while consent was given.
    EXPECT_TRUE(AppAnalytics()->Log().Records("collection").empty());
    EXPECT_TRUE(AppEventNames().empty());
}

TEST_F(AnalyticsHelperTest, AnUnavailableBackEndNeverSendsWhileTheOtherSinksWork)
{
    // Set before Initialise so that the check it starts gets this answer.
    AppAnalytics()->SetDependencyAnswer(false);
    StartGameAnalytics();
    AnalyticsHelper::Initialise();
    TakeDependencyAnswer();
    ApplyConsent(true);
    AnalyticsHelper::LogAdvertRevenue(Revenue(0.3, "unit"));
    AnalyticsHelper::LogDesignEvent({"Still"});

    EXPECT_TRUE(AppAnalytics()->Log().Records("collection").empty());
    EXPECT_TRUE(AppEventNames().empty());
    EXPECT_EQ(Attribution()->Log().Records("adRevenue").size(), 1u);
    EXPECT_EQ(DesignEventIds(), (std::vector<std::string>{"Still"}));
    // This Log() is the engine's log from the fixture, not the record log of a sink.
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Warning, "not available"));
}

// No consent is applied in this test: the dimension is set on the SDK at once, without waiting for
// activation, and the attribution SDK gets no event for it.
TEST_F(AnalyticsHelperTest, TheAbModeBecomesTheGameAnalyticsCustomDimension)
{
    AnalyticsHelper::Initialise();
    AnalyticsHelper::SetAbMode("Delta_Mode2");
    EXPECT_EQ(GameAnalytics()->CustomDimension01(), "Delta_Mode2");
    EXPECT_TRUE(Attribution()->Log().Records("event").empty());
}

// Data without a value means that the event is logged with no parameters. An empty Sent means that
// nothing may reach the attribution SDK.
struct MilestoneCase {
    const char* Name;
    std::string EventName;
    std::optional<CustomEventParameters> Data;
    std::vector<std::string> Sent;
};

TEST_F(AnalyticsHelperTest, TheAttributionSdkGetsOnlyWellFormedMilestones)
{
    // "TotalPlayTime" counts only with a known TotalPlayTime mark under "First". The plain number
    // 300 fails on its type, the mark under "Second" on its key, and the cast 60 is of the right
    // type but matches no known mark. "gameOver" carries valid data yet is not a milestone.
    const MilestoneCase cases[] = {
        {"five minutes", "TotalPlayTime", CustomEventParameters{{"First", TotalPlayTime::FiveMinutes}},
         {"PlayedFiveMinutes"}},
        {"tutorial", "TutorialComplete", std::nullopt, {"TutorialComplete"}},
        {"seconds as a number", "TotalPlayTime", CustomEventParameters{{"First", 300}}, {}},
        {"no data", "TotalPlayTime", std::nullopt, {}},
        {"other field", "TotalPlayTime", CustomEventParameters{{"Second", TotalPlayTime::FiveMinutes}}, {}},
        {"unknown mark", "TotalPlayTime", CustomEventParameters{{"First", static_cast<TotalPlayTime>(60)}}, {}},
        {"other event", "gameOver", CustomEventParameters{{"First", TotalPlayTime::FiveMinutes}}, {}},
    };
    AnalyticsHelper::Initialise();
    ApplyConsent(true);
    for (const auto& milestone : cases) {
        SCOPED_TRACE(milestone.Name);
        // Consent is already active, so events go out at once. Without clearing, the
        // "PlayedFiveMinutes" of the first case would still be listed in the cases after it.
        Attribution()->Log().Clear();
        AnalyticsHelper::LogCustomEvent(milestone.EventName, milestone.Data);
        EXPECT_EQ(AttributionEventNames(), milestone.Sent);
    }
}

TEST_F(AnalyticsHelperTest, CredentialsNeverReachTheLogOrTheRecords)
{
    const AnalyticsSettings settings{"ABCDEFGHIJKLMNOPQ", "0123456789abcdef0123456789abcdef", "game-key-value",
                                     "game-secret-value"};
    // Comes before Initialise, which creates the attribution SDK with these credentials.
    AnalyticsHelper::Configure(settings);
    StartGameAnalytics();
    AnalyticsHelper::Initialise();
    TakeDependencyAnswer();
    ApplyConsent(true);

    const auto create = Attribution()->Log().Records("create");
    ASSERT_EQ(create.size(), 1u);
    // The "create" record carries the outcome of the format checks in place of the values. Both
    // being true also shows that the settings did arrive, so the searches below look for
    // credentials that were really in use.
    EXPECT_TRUE(create[0]["apiKeyValid"].get<bool>());
    EXPECT_TRUE(create[0]["secretValid"].get<bool>());
    for (const auto& record : Attribution()->Log().Records()) {
        // The whole record is searched as text, so a credential is found in whichever field it
        // turns up.
        EXPECT_EQ(record.dump().find(settings.AttributionApiKey), std::string::npos);
        EXPECT_EQ(record.dump().find(settings.AttributionSecret), std::string::npos);
    }
    for (const auto& entry : Log().Entries()) {
        EXPECT_EQ(entry.Line.find(settings.AttributionApiKey), std::string::npos);
        EXPECT_EQ(entry.Line.find(settings.AttributionSecret), std::string::npos);
    }
    AnalyticsHelper::Configure({});
}

TEST_F(AnalyticsHelperTest, MalformedAttributionCredentialsAreReportedWithoutTheirValues)
{
    // The key is too short. The secret has 32 characters, just like the well-formed one in the
    // test above, so it must be refused for its characters and not for its length.
    AnalyticsHelper::Configure({"short", "not-hex-not-hex-not-hex-not-hex!", "", ""});
    AnalyticsHelper::Initialise();
    // The settings have served their purpose once Initialise returns. Clearing them ahead of the
    // ASSERT below means that an early return cannot skip it.
    AnalyticsHelper::Configure({});
    const auto create = Attribution()->Log().Records("create");
    ASSERT_EQ(create.size(), 1u);
    EXPECT_FALSE(create[0]["apiKeyValid"].get<bool>());
    EXPECT_FALSE(create[0]["secretValid"].get<bool>());
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Warning, "malformed"));
    // "not-hex" is a fragment that repeats through the secret, so a warning that quotes just a
    // part of the value is caught too.
    EXPECT_FALSE(Log().Contains(Eng::e_LogLevel::Warning, "not-hex"));
}

} // namespace
