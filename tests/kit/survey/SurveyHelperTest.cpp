// The survey: the page opened with the player's id, and the one-time reward granted only by a
// completion link that carries this player's token.

#include "kit/survey/SurveyHelper.h"

#include "kit/save/SaveGameHelper.h"
#include "kit/util/InitialiserHelper.h"
#include "kit/webview/WebViewFixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

using KestrovaHelper::InitialiserHelper;
using KestrovaHelper::SaveGameHelper;
using KestrovaHelper::SurveyHelper;

namespace {

// A key for tests only; the shipped key is a setting from the environment.
constexpr const char* TEST_KEY = "kav-test-survey-key-32-bytes-ok!";
// The id is 16 bytes, exactly one AES block, so PKCS#7 adds a second block of padding and the
// token comes to 32 bytes, or 64 hex digits.
constexpr const char* PLAYER_ID = "0123456789abcdef";
constexpr const char* SCHEME = "ks1a2b3c";
// AES-256-ECB/PKCS#7 of PLAYER_ID under TEST_KEY, worked out with another tool.
constexpr const char* PLAYER_TOKEN = "6F4973D85E1AA1ADA97C6CBA62E42E1A4CF5539EE9AB54BEDEAE5FB36A7B0184";
// This address already carries a query, so the player id has to be joined on with "&". The
// page-opening test also uses an address without a query, where the id has to follow "?".
constexpr const char* SURVEY_URL = "https://survey.example/form?lang=en";

// The token goes in unescaped, which is fine for hex digits. An empty token still leaves "token="
// in the link, so it is a different case from a link with no token part.
std::string CompletionLink(const std::string& token) { return std::string(SCHEME) + "://survey/complete?token=" + token; }

// Counts how often the completion event fires. SetUp subscribes the counter but does not call
// Setup, so each test chooses the key and whether a link arrives before or after the survey is set
// up.
class SurveyHelperTest : public KitTest::WebViewFixture {
protected:
    void SetUp() override
    {
        WebViewFixture::SetUp();
        // Subscribed before the test body runs, so a completion raised inside Setup itself, by a
        // link that was waiting, is counted as well.
        SurveyHelper::SurveyHasCompleted.Add(m_Completed);
    }

    // The id and scheme stay fixed and just the key varies, so a test that passes another key
    // differs from the good case in that one respect.
    void SetUpSurvey(const std::string& key = TEST_KEY) { SurveyHelper::Setup(PLAYER_ID, SCHEME, key); }

    // Counts events, not rewards held. The table test sets it back to zero for each row, while the
    // relaunch test lets it run on across both launches.
    int Completions = 0;

private:
    // The delegate captures the fixture, so it may be invoked only while the fixture is alive.
    Eng::Delegate<> m_Completed{[this] { ++Completions; }};
};

TEST_F(SurveyHelperTest, TheTokenIsThePlayerIdEncryptedWithTheKey)
{
    // Token length follows the byte count of the id. "player-7" has 8 bytes and pads to one block,
    // 32 hex digits; the accented id has 10 characters but 12 UTF-8 bytes, also one block. Its
    // literal is split after \xAF because the following "c" would otherwise be read as another hex
    // digit of the escape.
    const struct {
        const char* PlayerId;
        const char* Token;
    } CASES[] = {
        {PLAYER_ID, PLAYER_TOKEN}, // a whole block gains a whole block of padding
        {"player-7", "7F4D4322F02025A244D68C72C1155C0C"},
        {"", "4CF5539EE9AB54BEDEAE5FB36A7B0184"},
        {"\xC3\xBCn\xC3\xAF" "code-id", "9FB82A29579F06E472B8CB65C17EFC1A"}, // UTF-8 bytes
    };
    for (const auto& entry : CASES)
        EXPECT_EQ(SurveyHelper::ExpectedToken(entry.PlayerId, TEST_KEY), entry.Token) << entry.PlayerId;
    // A key of 9 bytes and one of 33 bytes both give no token at all. The key is neither padded
    // nor cut to 32 bytes, so a mistyped setting cannot yield a token that merely looks plausible.
    EXPECT_EQ(SurveyHelper::ExpectedToken(PLAYER_ID, "too-short"), std::nullopt);
    EXPECT_EQ(SurveyHelper::ExpectedToken(PLAYER_ID, std::string(TEST_KEY) + "x"), std::nullopt);
}

TEST_F(SurveyHelperTest, OnlyTheCompletionLinkWithThisPlayersTokenGrantsTheReward)
{
    // ExpectedToken writes upper-case hex, so this copy shows that the comparison ignores the case
    // of the digits in the link.
    std::string lowerToken = PLAYER_TOKEN;
    // std::tolower is defined only for EOF and values that fit an unsigned char, hence the cast
    // before the call.
    for (char& c : lowerToken)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The refused rows each stray from the good link in one respect. The other player's token is
    // the genuine one for "player-7" under the same key, and the shortened token is exactly the
    // first cipher block, so a comparison by prefix or of the first block alone would wrongly
    // accept it. The rows for host, path and fragment need exact matches on the parsed parts, not
    // a text search in the link.
    const struct {
        const char* Name;
        std::string Link;
        bool Granted;
    } CASES[] = {
        {"the right token", CompletionLink(PLAYER_TOKEN), true},
        {"the right token in lower case", CompletionLink(lowerToken), true},
        {"the token among other query parts", std::string(SCHEME) + "://survey/complete?src=a&token=" + PLAYER_TOKEN, true},
        {"another player's token", CompletionLink("7F4D4322F02025A244D68C72C1155C0C"), false},
        {"a token cut short", CompletionLink(std::string(PLAYER_TOKEN).substr(0, 32)), false},
        {"an empty token", CompletionLink(""), false},
        {"no token", std::string(SCHEME) + "://survey/complete?other=1", false},
        {"no query", std::string(SCHEME) + "://survey/complete", false},
        {"another scheme", std::string("ks000000://survey/complete?token=") + PLAYER_TOKEN, false},
        {"a web link", std::string("https://survey/complete?token=") + PLAYER_TOKEN, false},
        {"another host", std::string(SCHEME) + "://surveys/complete?token=" + PLAYER_TOKEN, false},
        {"a host with user part", std::string(SCHEME) + "://survey@evil/complete?token=" + PLAYER_TOKEN, false},
        {"another path", std::string(SCHEME) + "://survey/completed?token=" + PLAYER_TOKEN, false},
        {"a longer path", std::string(SCHEME) + "://survey/complete/x?token=" + PLAYER_TOKEN, false},
        {"the token only in the fragment", std::string(SCHEME) + "://survey/complete#token=" + PLAYER_TOKEN, false},
    };
    // One Setup serves the whole table, so the rows share a single listener and differ just by the
    // link and the cleared flag.
    SetUpSurvey();
    for (const auto& entry : CASES) {
        // The reward flag outlives a row. Left in place after the first granted link, it would
        // block the later grants and make SurveyRewardGiven true for the refused links.
        SaveGameHelper::DeleteKey(SurveyHelper::REWARD_GIVEN_KEY);
        Completions = 0;
        // Delivery runs the listener before it returns, so the results can be checked at once
        // without running frames.
        InitialiserHelper::DeliverDeepLink(entry.Link);
        EXPECT_EQ(Completions, entry.Granted ? 1 : 0) << entry.Name;
        // The stored flag is checked beside the event, since a refused link must leave no trace in
        // the save data either.
        EXPECT_EQ(SurveyHelper::SurveyRewardGiven(), entry.Granted) << entry.Name;
    }
}

TEST_F(SurveyHelperTest, TheRewardIsGrantedOnceEvenAcrossLaunches)
{
    SetUpSurvey();
    InitialiserHelper::DeliverDeepLink(CompletionLink(PLAYER_TOKEN));
    // The second delivery carries a valid token too; the stored flag alone keeps the count at 1.
    InitialiserHelper::DeliverDeepLink(CompletionLink(PLAYER_TOKEN));
    EXPECT_EQ(Completions, 1);
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Info,
                               "SetupSurveyReward: OnDeepLink: Got survey reward deep link: Given: True"));

    // A new process over the same preference store.
    SaveGameHelper::Save();
    // Save has to come before this reset, because the reward flag must be read back from the
    // preference store afterwards and not from memory.
    SaveGameHelper::ResetForTests();
    SurveyHelper::ResetForTests();
    InitialiserHelper::ResetForTests();
    SurveyHelper::SurveyHasCompleted.Add([this] { ++Completions; });
    SetUpSurvey();
    InitialiserHelper::DeliverDeepLink(CompletionLink(PLAYER_TOKEN));
    // Completions was not cleared for the second launch, so 1 means that the first launch granted
    // the reward and the second added nothing.
    EXPECT_EQ(Completions, 1);
    EXPECT_TRUE(SurveyHelper::SurveyRewardGiven());
}

TEST_F(SurveyHelperTest, ALinkThatArrivedBeforeTheSetUpStillCounts)
{
    // Nobody is listening yet. InitialiserHelper keeps the link and hands it over when Setup
    // registers, as happens when the link itself starts the app.
    InitialiserHelper::DeliverDeepLink(CompletionLink(PLAYER_TOKEN));
    SetUpSurvey();
    EXPECT_EQ(Completions, 1);
}

TEST_F(SurveyHelperTest, SettingUpAgainListensOnlyOnce)
{
    SetUpSurvey();
    SetUpSurvey();
    // The wrong token is deliberate: a valid link grants once however many listeners there are, so
    // the completion count could not reveal a second one. The log line written for each link heard
    // can.
    InitialiserHelper::DeliverDeepLink(std::string(SCHEME) + "://survey/complete?token=00");
    int heard = 0;
    for (const std::string& line : Log().Lines(Eng::e_LogLevel::Info))
        heard += line.starts_with("SurveyHelper.Setup: OnDeepLink: ") ? 1 : 0;
    EXPECT_EQ(heard, 1);
}

TEST_F(SurveyHelperTest, TheKeyNeverAppearsInTheLog)
{
    SetUpSurvey();
    // A refused link, an opened page and a granted link follow each other so that the log lines of
    // all three paths are there to be searched.
    InitialiserHelper::DeliverDeepLink(CompletionLink("00"));
    // Open takes a null callback, for callers that do not need to know when the page closes.
    ASSERT_TRUE(SurveyHelper::Open(PLAYER_ID, SCHEME, SURVEY_URL, nullptr));
    InitialiserHelper::DeliverDeepLink(CompletionLink(PLAYER_TOKEN));
    // Lets the closing of the page finish, so that its log lines are searched as well.
    Settle();
    // A key of the wrong length is refused, and not shown either.
    const std::string badKey = "short-but-secret-key";
    SurveyHelper::Setup(PLAYER_ID, SCHEME, badKey);
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Error, "the survey key must be 32 bytes long"));

    const std::string key = TEST_KEY;
    // With an empty log the loop below would pass without checking anything.
    ASSERT_FALSE(Log().Entries().empty());
    for (const Eng::LogEntry& entry : Log().Entries()) {
        EXPECT_EQ(entry.Line.find(key), std::string::npos) << entry.Line;
        EXPECT_EQ(entry.Line.find(badKey), std::string::npos) << entry.Line;
    }
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Info,
                               std::string("SurveyHelper.Setup: playerId: ") + PLAYER_ID + ": deepLinkScheme: " + SCHEME));
}

TEST_F(SurveyHelperTest, AKeyOfTheWrongLengthGrantsNothing)
{
    // Ten bytes instead of 32. The link carries the token that is right under TEST_KEY, so the
    // refusal comes from the key and not from the link.
    SetUpSurvey("0123456789");
    InitialiserHelper::DeliverDeepLink(CompletionLink(PLAYER_TOKEN));
    EXPECT_EQ(Completions, 0);
    EXPECT_FALSE(SurveyHelper::SurveyRewardGiven());
}

TEST_F(SurveyHelperTest, OpeningShowsTheSurveyPageWithThePlayersId)
{
    KestrovaUi::KestrovaUiText::SetProductName("Kav Defence");
    ASSERT_TRUE(SurveyHelper::Open(PLAYER_ID, SCHEME, SURVEY_URL, nullptr));
    // Taken as a copy, so the second Open further down cannot change or invalidate what is checked
    // here.
    const Platform::WebViewPage page = Plugin.ShownPages().back();
    EXPECT_EQ(page.Url, std::string(SURVEY_URL) + "&playerid=" + PLAYER_ID);
    EXPECT_EQ(page.Title, "Kav Defence");
    EXPECT_EQ(page.CloseButtonText, "Close");
    EXPECT_EQ(page.TitleBarStyle, "notitle");
    EXPECT_EQ(page.Orientation, -1);
    EXPECT_FALSE(page.InterceptMailTo);
    EXPECT_EQ(page.DeepLinkScheme, SCHEME);
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Info, "SurveyHelper.Open: Opening URL: " + page.Url));
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Info, "SurveyHelper.Open: Webview opened"));

    // Without a query in the address the id becomes the first part, after "?" instead of "&".
    ASSERT_TRUE(SurveyHelper::Open(PLAYER_ID, SCHEME, "https://survey.example/form", nullptr));
    EXPECT_EQ(Plugin.ShownPages().back().Url, std::string("https://survey.example/form?playerid=") + PLAYER_ID);
}

TEST_F(SurveyHelperTest, CompletingTheSurveyClosesThePageAndThenTellsTheCaller)
{
    SetUpSurvey();
    int closed = 0;
    ASSERT_TRUE(SurveyHelper::Open(PLAYER_ID, SCHEME, SURVEY_URL, [&] { ++closed; }));
    Settle();
    InitialiserHelper::DeliverDeepLink(CompletionLink(PLAYER_TOKEN));
    // The valid link asks for the close at once, but the caller is told only when the page has
    // gone, which takes the frames run by Settle. The order matters to a caller that shows its own
    // screen in the callback.
    EXPECT_EQ(Plugin.CloseRequests(), 1);
    EXPECT_EQ(closed, 0) << "told once the page has closed";
    Settle();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Completions, 1);
    EXPECT_EQ(Engine().Find("WebView"), nullptr);
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Info, "SetupSurvey: OnSurvey: OnSurveyCompleted"));
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Info, "SetupSurvey: OnSurvey: OnClosed"));

    // Unsubscribed: a later completion event neither closes nor calls back.
    SurveyHelper::SurveyHasCompleted.Invoke();
    // Gives a late close or callback time to happen before the counts are checked again.
    Settle();
    EXPECT_EQ(Plugin.CloseRequests(), 1);
    EXPECT_EQ(closed, 1);
}

TEST_F(SurveyHelperTest, ClosingThePageWithoutCompletingGrantsNothing)
{
    SetUpSurvey();
    int closed = 0;
    ASSERT_TRUE(SurveyHelper::Open(PLAYER_ID, SCHEME, SURVEY_URL, [&] { ++closed; }));
    // The callback given to Open reports that the page closed, not that the survey was completed;
    // the reward depends on the link alone.
    Plugin.UserCloses();
    Settle();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Completions, 0);
    EXPECT_FALSE(SurveyHelper::SurveyRewardGiven());
}

TEST_F(SurveyHelperTest, APageThatDoesNotOpenIsReportedAndNeverCallsBack)
{
    Plugin.SetShowSucceeds(false);
    int closed = 0;
    // The return value is how the caller learns of the failure. Settle then gives a wrongly queued
    // callback the chance to run before the count is checked.
    EXPECT_FALSE(SurveyHelper::Open(PLAYER_ID, SCHEME, SURVEY_URL, [&] { ++closed; }));
    Settle();
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(Log().Contains(Eng::e_LogLevel::Info, "SurveyHelper.Open: Webview opened"));
}

} // namespace
