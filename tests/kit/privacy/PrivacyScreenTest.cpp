// The consent screens as a player meets them: when the welcome page opens, what accepting, rejecting
// and the switches store, the do-not-sell page, the information and request pages, the data request
// e-mail (the typed name and address can change neither its recipient nor its headers, and never
// reach the log), the texts, the switches' motion and the template's validation.

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "kit/privacy/PrivacyInputField.h"
#include "kit/privacy/PrivacyScreen.h"
#include "kit/privacy/PrivacySwitchSlider.h"
#include "kit/privacy/PrivacyTestFixture.h"
#include "support/ContentEdit.h"
#include "support/TempDir.h"
#include "support/UiFinger.h"
#include "vendors/adid/AdvertisingIdentifierStandIn.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using KavTest::PrivacyTestFixture;
using KestrovaHelper::PrivacyHelper;
using KestrovaUi::PrivacyInputField;
using KestrovaUi::PrivacyScreen;
using KestrovaUi::PrivacySwitchSlider;
using KestrovaUi::PrivacyText;
using Page = KestrovaUi::PrivacySelector::PrivacyPage;

// The pages lie below this path. The slash at its end lets the helpers append a page or widget
// name directly.
const std::string ROOT = "PrivacyScreen/Foreground/";
// This must equal RequestEmailAddress in the shipped template, because the request tests compare
// the link's recipient with it.
const std::string REQUEST_ADDRESS = "privacy@kav.example";
const std::string PRODUCT = "Tower Test";

class PrivacyScreenTest : public PrivacyTestFixture {
protected:
    void SetUp() override
    {
        PrivacyTestFixture::SetUp();
        // Texts made at creation already carry it.
        KestrovaUi::KestrovaUiText::SetProductName(PRODUCT);
        // The screen is built from the shipped content, so a change to the template can fail these
        // tests without any change in code.
        Screen = PrivacyScreen::CreateFromTemplate(Engine(), KAV_CONTENT_DIR, "PrivacyScreen");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use Screen
        // without a null check.
        ASSERT_NE(Screen, nullptr);
        Frames(1);
    }
    void TearDown() override
    {
        // The identifier service may still have an answer under way on its own thread. It has to
        // finish before the engine and this fixture are taken down.
        Identifiers.WaitForPendingCallbacks();
        // The product name is static state. Left in place, it would carry over into later tests of
        // the same process.
        KestrovaUi::KestrovaUiText::RestoreDefaultProductName();
        PrivacyTestFixture::TearDown();
    }

    // Each run of the returned function adds one to Completions. The tests can therefore tell a
    // flow that never finished (0) from one that finished twice (2).
    std::function<void()> CountCompletions()
    {
        return [this] { ++Completions; };
    }

    bool Tap(const std::string& pathBelowForeground) { return KavTest::Tap(Engine(), ROOT + pathBelowForeground); }

    // Takes the full path, unlike Tap and ShownText. It asks for activity in the whole hierarchy,
    // so an active page under a hidden Foreground counts as not shown. An object that does not
    // exist also counts as not shown.
    bool Shown(const std::string& path)
    {
        const Eng::GameObject* object = Engine().Find(path);
        return object && object->ActiveInHierarchy();
    }

    // Reads the text whether or not the widget is visible. The fallback is not empty, so a path
    // without a text cannot pass for a label that is meant to be blank.
    std::string ShownText(const std::string& pathBelowForeground)
    {
        const auto* text = Eng::FindComponent<Eng::Text>(Engine(), ROOT + pathBelowForeground);
        return text ? text->GetText() : "<no text>";
    }

    // An identifier service that authorises tracking, as on a phone that reads the identifier.
    void UseIdentifierService(const std::string& identifier)
    {
        // The permission is asked for and delivered first, so that a later ShowSettings finds
        // tracking authorised and gets this identifier. Call this before opening the screen.
        Identifiers.SetIdentifier(identifier);
        KestrovaHelper::AdvertisingIdentifierHelper::SetService(&Identifiers);
        KestrovaHelper::AdvertisingIdentifierHelper::RequestPermission({});
        ASSERT_TRUE(Identifiers.WaitForPendingCallbacks());
        Frames(1);
    }

    // ShowSettings asks for the identifier and keeps the page hidden until the answer comes. This
    // waits for the service and then runs the frame that delivers it, after which the page can be
    // tapped.
    void DeliverIdentifier()
    {
        ASSERT_TRUE(Identifiers.WaitForPendingCallbacks());
        Frames(1);
    }

    // Settings -> information -> forget or access, with the request form filled in.
    void OpenRequestForm(bool forget, const std::string& name, const std::string& email)
    {
        // UseIdentifierService must have run before this, because without an identifier the
        // information page hides both request buttons. A failed ASSERT leaves this helper alone
        // and not the calling test.
        ASSERT_TRUE(Screen->ShowSettings(CountCompletions()));
        DeliverIdentifier();
        ASSERT_TRUE(Tap("Settings/InformationButton"));
        ASSERT_TRUE(Tap(forget ? "Information/ForgetButton" : "Information/AccessButton"));
        // Both buttons lead to the same page. What differs is the screen's Delete flag, which
        // selects the title and the mode in the e-mail.
        ASSERT_EQ(Screen->CurrentPage(), Page::Access);
        Eng::FindComponent<PrivacyInputField>(Engine(), ROOT + "Access/NameField")->SetText(name);
        Eng::FindComponent<PrivacyInputField>(Engine(), ROOT + "Access/EmailField")->SetText(email);
    }

    // Borrowed from the engine: the tests do not delete it.
    PrivacyScreen* Screen = nullptr;
    int Completions = 0;
    Vendors::AdvertisingIdentifierStandIn Identifiers;
};

// Complete is the stored flag that the flow was finished on an earlier launch, and Shows is
// whether the welcome page must open.
struct WelcomeCase {
    const char* Name;
    std::optional<std::string> Region;
    bool Complete;
    bool Shows;
};

class PrivacyWelcomeTest : public PrivacyScreenTest, public ::testing::WithParamInterface<WelcomeCase> {};

TEST_P(PrivacyWelcomeTest, WelcomeOpensOnlyWhereDataProtectionAppliesAndTheFlowIsIncomplete)
{
    const WelcomeCase& c = GetParam();
    Region.SetCountryCode(c.Region);
    PrivacyHelper::SetGdprComplete(c.Complete);
    // The result tells the caller whether a page opened. When it is false the completion is not
    // called either, as the last check shows, so the caller has to go on by itself.
    EXPECT_EQ(Screen->ShowWelcome(CountCompletions()), c.Shows);
    Frames(1);
    EXPECT_EQ(Shown("PrivacyScreen/Background"), c.Shows);
    EXPECT_EQ(Shown(ROOT + "Welcome"), c.Shows);
    EXPECT_FALSE(Shown(ROOT + "Settings"));
    EXPECT_EQ(Completions, 0);
}

// The GB pair differs in the stored flag alone, which shows that a finished flow keeps the page
// closed where data protection applies. US and CH keep it closed through the region with nothing
// stored.
INSTANTIATE_TEST_SUITE_P(Launches, PrivacyWelcomeTest,
                         ::testing::Values(WelcomeCase{"GreatBritainFirstLaunch", "GB", false, true},
                                           WelcomeCase{"LowerCaseEea", "de", false, true},
                                           WelcomeCase{"UnreadableLocale", std::nullopt, false, true},
                                           WelcomeCase{"AlreadyComplete", "GB", true, false},
                                           WelcomeCase{"UnitedStates", "US", false, false},
                                           WelcomeCase{"Switzerland", "CH", false, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Width and Height are the size of the window in the units that WorldRect uses.
struct WindowCase {
    const char* Name;
    float Width;
    float Height;
};

class PrivacyWindowTest : public PrivacyScreenTest, public ::testing::WithParamInterface<WindowCase> {};

// A page taller than a landscape window would lose its title and text above the top edge.
TEST_P(PrivacyWindowTest, TheWelcomePageLiesInsideTheWindowWithItsButtons)
{
    const WindowCase& c = GetParam();
    // The size changes after the screen was built and before it opens, so the layout has to follow
    // the current window and not the one at creation.
    Engine().Input().SetScreenSize(c.Width, c.Height);
    ASSERT_TRUE(Screen->ShowWelcome(CountCompletions()));
    Frames(1);
    for (const std::string path : {"Welcome", "Welcome/Title", "Welcome/AcceptButton", "Welcome/RejectButton"}) {
        // The four checks keep the rectangle within 0 to Width and 0 to Height, with half a unit
        // allowed for rounding. In Landscape, for example, the upper edge Y + Height may reach
        // 540.5 at most.
        const Platform::Rect rect = Eng::FindComponent<Eng::RectTransform>(Engine(), ROOT + path)->WorldRect();
        EXPECT_GE(rect.X, -0.5f) << path;
        EXPECT_GE(rect.Y, -0.5f) << path;
        EXPECT_LE(rect.X + rect.Width, c.Width + 0.5f) << path;
        EXPECT_LE(rect.Y + rect.Height, c.Height + 0.5f) << path;
    }
    // Lying inside the window is not enough; the button must also take the touch and finish the
    // flow.
    EXPECT_TRUE(Tap("Welcome/AcceptButton"));
    EXPECT_EQ(Completions, 1);
}

INSTANTIATE_TEST_SUITE_P(Windows, PrivacyWindowTest,
                         ::testing::Values(WindowCase{"Portrait", 540, 960}, WindowCase{"Landscape", 960, 540},
                                           WindowCase{"Square", 480, 480}, WindowCase{"TallPhone", 540, 1400}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PrivacyScreenTest, AcceptingTheWelcomeStoresEveryAnswerAndTheWelcomeNeverReturns)
{
    // No region is set here, so this relies on the fixture's default being one where data
    // protection applies.
    ASSERT_TRUE(Screen->ShowWelcome(CountCompletions()));
    EXPECT_EQ(ShownText("Welcome/Title"), "Make Tower Test better");
    ASSERT_TRUE(Tap("Welcome/AcceptButton"));

    EXPECT_EQ(Completions, 1);
    EXPECT_FALSE(Shown("PrivacyScreen/Background"));
    EXPECT_FALSE(Shown("PrivacyScreen/Foreground"));
    EXPECT_TRUE(PrivacyHelper::GdprComplete());
    EXPECT_TRUE(PrivacyHelper::AgeConfirmed());
    EXPECT_TRUE(PrivacyHelper::TrackingAllowed());
    EXPECT_TRUE(PrivacyHelper::AnalyticsAllowed());

    Restart();
    // After the restart the answer comes from the kept store. The finished flow stops the welcome
    // page, while the settings stay open to the player.
    EXPECT_FALSE(Screen->ShowWelcome(CountCompletions()));
    EXPECT_TRUE(Screen->CanShowSettings());
}

TEST_F(PrivacyScreenTest, RejectingTwiceOpensSettingsWithBothSwitchesOnAndClosingStoresThem)
{
    ASSERT_TRUE(Screen->ShowWelcome(CountCompletions()));
    ASSERT_TRUE(Tap("Welcome/RejectButton"));
    EXPECT_EQ(Screen->CurrentPage(), Page::Confirm);
    EXPECT_TRUE(Shown(ROOT + "Confirm"));
    EXPECT_FALSE(Shown(ROOT + "Welcome"));
    // The first rejection leads to the confirm page and the second to the settings. Neither of
    // them finishes the flow or stores an answer.
    ASSERT_TRUE(Tap("Confirm/RejectButton"));
    EXPECT_EQ(Screen->CurrentPage(), Page::Settings);
    // Both switches start on here although nothing is stored. This differs from opening the page
    // through ShowSettings, where they show the stored answers.
    EXPECT_TRUE(Screen->AnalyticsSlider()->Value());
    EXPECT_TRUE(Screen->TrackingSlider()->Value());
    EXPECT_FALSE(PrivacyHelper::GdprComplete()) << "nothing is stored before closing";
    EXPECT_EQ(Completions, 0);

    ASSERT_TRUE(Tap("Settings/CloseButton"));
    EXPECT_EQ(Completions, 1);
    EXPECT_TRUE(PrivacyHelper::GdprComplete());
    EXPECT_TRUE(PrivacyHelper::GdprAcceptedTracking());
    EXPECT_TRUE(PrivacyHelper::GdprAcceptedAnalytics());
    // The settings page asks nothing about age.
    EXPECT_FALSE(PrivacyHelper::GdprAgeConfirmed());
}

TEST_F(PrivacyScreenTest, SettingsShowTheStoredAnswersAndTheSwitchesStoreOnlyWhenClosed)
{
    // The two answers start out different, tracking true and analytics false, so a page that mixed
    // up its switches would be noticed.
    PrivacyHelper::SetGdprComplete(true);
    PrivacyHelper::SetGdprAcceptedTracking(true);
    ASSERT_TRUE(Screen->ShowSettings(CountCompletions()));
    EXPECT_EQ(Screen->CurrentPage(), Page::Settings);
    EXPECT_TRUE(Screen->TrackingSlider()->Value());
    EXPECT_FALSE(Screen->AnalyticsSlider()->Value());

    ASSERT_TRUE(Tap("Settings/Analytics/Switch"));
    ASSERT_TRUE(Tap("Settings/Ads/Switch"));
    // Each tap flips the screen's pending value and its slider together: analytics goes from false
    // to true and tracking from true to false. The stored answers checked next keep their old
    // values until the page is closed.
    EXPECT_TRUE(Screen->AnalyticsAccepted());
    EXPECT_FALSE(Screen->TrackingAccepted());
    EXPECT_TRUE(Screen->AnalyticsSlider()->Value());
    EXPECT_FALSE(Screen->TrackingSlider()->Value());
    EXPECT_TRUE(PrivacyHelper::GdprAcceptedTracking());
    EXPECT_FALSE(PrivacyHelper::GdprAcceptedAnalytics());

    ASSERT_TRUE(Tap("Settings/CloseButton"));
    EXPECT_FALSE(PrivacyHelper::GdprAcceptedTracking());
    EXPECT_TRUE(PrivacyHelper::GdprAcceptedAnalytics());
    EXPECT_EQ(Completions, 1);
}

TEST_F(PrivacyScreenTest, DoNotSellRegionGetsTheSharePageAndNoWelcome)
{
    Region.SetCountryCode(std::string("US"));
    EXPECT_FALSE(Screen->ShowWelcome(CountCompletions()));
    EXPECT_TRUE(Screen->CanShowSettings());
    ASSERT_TRUE(Screen->ShowSettings(CountCompletions()));
    EXPECT_EQ(Screen->CurrentPage(), Page::Ccpa);
    EXPECT_TRUE(Shown(ROOT + "Ccpa"));
    // The switch shows sharing, which is the opposite of the stored value: slider true means
    // do-not-sell false. One tap turns the slider to false and DoNotSell to true.
    EXPECT_TRUE(Screen->ShareSlider()->Value()) << "sharing is on until the player opts out";

    ASSERT_TRUE(Tap("Ccpa/Share/Switch"));
    EXPECT_TRUE(Screen->DoNotSell());
    EXPECT_FALSE(Screen->ShareSlider()->Value());
    ASSERT_TRUE(Tap("Ccpa/CloseButton"));
    EXPECT_TRUE(PrivacyHelper::CcpaDoNotSell());
    EXPECT_TRUE(PrivacyHelper::DoNotSell());
    // Closing this page sets the same completion flag as the data protection pages, although the
    // region is the US.
    EXPECT_TRUE(PrivacyHelper::GdprComplete());
    EXPECT_EQ(Completions, 1);

    // Opened again, the page shows the stored opt-out.
    ASSERT_TRUE(Screen->ShowSettings(CountCompletions()));
    EXPECT_FALSE(Screen->ShareSlider()->Value());
}

TEST_F(PrivacyScreenTest, OutsideBothRegimesThereIsNoSettingsPage)
{
    // With neither regime there is nothing to ask. A caller can use CanShowSettings to decide
    // whether to offer the page at all, and ShowSettings refuses as well.
    Region.SetCountryCode(std::string("CH"));
    EXPECT_FALSE(Screen->CanShowSettings());
    EXPECT_FALSE(Screen->ShowSettings(CountCompletions()));
    EXPECT_FALSE(Shown("PrivacyScreen/Background"));
    EXPECT_FALSE(Screen->IsShowing());
}

TEST_F(PrivacyScreenTest, AnUnknownPageNameLogsAndStillCompletes)
{
    ASSERT_TRUE(Screen->ShowSettings(CountCompletions()));
    // The page name arrives as text, so it can be one the screen does not know. The flow must
    // still be marked complete and run its completion once, or a game waiting for it would never
    // go on.
    Screen->OnApplySettings("Elsewhere");
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Error, "Unknown privacy page: Elsewhere"));
    EXPECT_TRUE(PrivacyHelper::GdprComplete());
    EXPECT_FALSE(PrivacyHelper::GdprAcceptedTracking());
    EXPECT_EQ(Completions, 1);
}

TEST_F(PrivacyScreenTest, ASecondShowWhileOpenKeepsTheFirstCompletion)
{
    int second = 0;
    ASSERT_TRUE(Screen->ShowWelcome(CountCompletions()));
    // A refused call drops its own callback. If it replaced the first one, the caller that opened
    // the welcome page would never hear that it was closed.
    EXPECT_FALSE(Screen->ShowSettings([&] { ++second; }));
    ASSERT_TRUE(Tap("Welcome/AcceptButton"));
    EXPECT_EQ(Completions, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(PrivacyScreenTest, WithoutAnIdentifierTheRequestButtonsAreHiddenAndDoNothing)
{
    // There is no identifier service here, so the page is usable at once and needs no delivery
    // before the taps.
    ASSERT_TRUE(Screen->ShowSettings(CountCompletions()));
    EXPECT_FALSE(Screen->TrackingEnabled());
    EXPECT_EQ(Screen->AdvertisingIdentifier(), "");
    ASSERT_TRUE(Tap("Settings/InformationButton"));
    EXPECT_EQ(Screen->CurrentPage(), Page::Information);
    EXPECT_FALSE(Shown(ROOT + "Information/ForgetButton"));
    EXPECT_FALSE(Shown(ROOT + "Information/AccessButton"));
    // Calling the handlers directly passes by the hidden buttons. It shows that the handlers check
    // for the identifier themselves and do not rely on the buttons being out of reach.
    Screen->OnForget();
    Screen->OnAccess();
    EXPECT_EQ(Screen->CurrentPage(), Page::Information);

    ASSERT_TRUE(Tap("Information/PrivacyLink"));
    ASSERT_TRUE(Tap("Information/PartnerLink"));
    // ElementsAre also fixes the number and the order: two links, the privacy policy first.
    EXPECT_THAT(Os.OpenedUrls(),
                ::testing::ElementsAre(Screen->Settings().PrivacyPolicyUrl, Screen->Settings().PartnerPoliciesUrl));
    ASSERT_TRUE(Tap("Information/BackButton"));
    EXPECT_EQ(Screen->CurrentPage(), Page::Settings);
}

TEST_F(PrivacyScreenTest, TheScreenWaitsForTheIdentifierAndTheAccessPageShowsItAndTheChoice)
{
    UseIdentifierService("ABCD-1234");
    ASSERT_TRUE(Screen->ShowSettings(CountCompletions()));
    // The background opens with the request and the page follows when the identifier has arrived,
    // so the player does not see a page whose buttons are still undecided.
    EXPECT_TRUE(Shown("PrivacyScreen/Background"));
    EXPECT_FALSE(Shown("PrivacyScreen/Foreground")) << "the page waits for the identifier";
    DeliverIdentifier();
    EXPECT_TRUE(Shown(ROOT + "Settings"));
    EXPECT_TRUE(Screen->TrackingEnabled());

    ASSERT_TRUE(Tap("Settings/InformationButton"));
    ASSERT_TRUE(Tap("Information/ForgetButton"));
    EXPECT_TRUE(Screen->Delete());
    EXPECT_EQ(ShownText("Access/Title"), "Delete my data");
    EXPECT_EQ(ShownText("Access/Idfa"), "ABCD-1234");
    // This build's platform help text, not the other platform's.
    EXPECT_TRUE(Shown(ROOT + "Access/ResetAndroid"));
    EXPECT_FALSE(Shown(ROOT + "Access/ResetIos"));

    ASSERT_TRUE(Tap("Access/BackButton"));
    EXPECT_EQ(Screen->CurrentPage(), Page::Information);
    // Going back and choosing the other button must replace the earlier choice. A Delete flag left
    // over from the first visit would send a deletion request for a player who asked for access.
    ASSERT_TRUE(Tap("Information/AccessButton"));
    EXPECT_FALSE(Screen->Delete());
    EXPECT_EQ(ShownText("Access/Title"), "Access my data");
}

// The link's recipient and its query fields, decoded.
struct MailLink {
    std::string Recipient;
    std::map<std::string, std::string> Fields;
    // Keeps each name in the order it was found, repeats included. The map alone would fold a
    // second "subject" into the first and hide it.
    std::vector<std::string> FieldNames;
};

// Turns each %XX into one byte and copies everything else, a plus sign included. It decodes once,
// so "%250D" becomes the text "%0D" and not a line break.
std::string PercentDecode(const std::string& text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bound asks for two characters after the percent sign, so a cut-off "%4" at the end
        // is copied as it stands. For "%40" the two digits give 64, which is '@'. Digits that are
        // not hexadecimal, as in "%zz", make std::stoi throw and fail the test.
        if (text[i] == '%' && i + 2 < text.size()) {
            decoded += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            // Skips the two digits; the loop's own step then passes the percent sign.
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// Splits first and decodes afterwards, so an encoded '&' or '=' inside a value does not count as a
// separator. In "mailto:a%40b?subject=x&body=y" the '?' is at 12, which gives the recipient "a@b".
// The fields then start at 13 and 23.
MailLink ParseMailLink(const std::string& url)
{
    MailLink link;
    const std::string scheme = "mailto:";
    // EXPECT is used because ASSERT needs a function that returns void.
    EXPECT_EQ(url.rfind(scheme, 0), 0u) << url;
    const std::size_t query = url.find('?');
    // Without a '?' the count wraps to a very large number, which substr cuts to the rest of the
    // text. The whole remainder is then the recipient.
    link.Recipient = PercentDecode(url.substr(scheme.size(), query - scheme.size()));
    std::size_t start = query + 1;
    // The first condition skips the loop when there is no query. The second lets start equal the
    // size, so a trailing '&' is recorded as a field with an empty name instead of being lost.
    while (query != std::string::npos && start <= url.size()) {
        // For the last field find returns npos and min replaces it with the size. The next start
        // is then one past the size, which ends the loop.
        const std::size_t end = std::min(url.find('&', start), url.size());
        const std::string pair = url.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        const std::string name = PercentDecode(pair.substr(0, equals));
        link.FieldNames.push_back(name);
        // A field without '=' keeps its whole text as the name and gets an empty value. When a
        // name repeats, the later value stays in the map.
        link.Fields[name] = equals == std::string::npos ? "" : PercentDecode(pair.substr(equals + 1));
        start = end + 1;
    }
    return link;
}

// Neither text may be empty in these cases: the log check searches for both, and an empty string
// is found in any line.
struct RequestCase {
    const char* Name;
    std::string PlayerName;
    std::string PlayerEmail;
};

class PrivacyRequestTest : public PrivacyScreenTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(PrivacyRequestTest, TheRequestGoesToTheSetMailboxWithTheTypedTextOnlyInsideTheBody)
{
    const RequestCase& c = GetParam();
    UseIdentifierService("ABCD-1234");
    OpenRequestForm(true, c.PlayerName, c.PlayerEmail);
    ASSERT_TRUE(Tap("Access/SendButton"));

    const std::vector<std::string> opened = Os.OpenedUrls();
    ASSERT_EQ(opened.size(), 1u);
    // Nothing the player typed may end up outside the encoded subject and body.
    EXPECT_EQ(opened[0].find_first_of("\r\n "), std::string::npos) << opened[0];
    const MailLink link = ParseMailLink(opened[0]);
    EXPECT_EQ(link.Recipient, REQUEST_ADDRESS);
    // Exactly these two names in this order. A typed "&cc=" that reached the link unencoded would
    // add a third name and fail here.
    EXPECT_THAT(link.FieldNames, ::testing::ElementsAre("subject", "body"));
    EXPECT_EQ(link.Fields.at("subject"), "Delete my data [ABCD-1234]");
    // The decoded body must give back the typed text byte for byte, line breaks and percent signs
    // included. Typed text is therefore encoded, not cut or cleaned.
    EXPECT_EQ(link.Fields.at("body"), "mode: Delete\nname: " + c.PlayerName + "\nemail: " + c.PlayerEmail +
                                          "\nadvertising_identifier: [ABCD-1234]\nplatform: Android\ngame: " + PRODUCT);
    // The name and address belong in the e-mail alone, so each log line written up to this point
    // is searched for both.
    for (const Eng::LogEntry& entry : Log().Entries()) {
        EXPECT_EQ(entry.Line.find(c.PlayerName), std::string::npos) << entry.Line;
        EXPECT_EQ(entry.Line.find(c.PlayerEmail), std::string::npos) << entry.Line;
    }
}

// EncodedBreakInName is the subtle case. The typed "%0D%0A" has to appear in the link as
// "%250D%250A", so that one decoding returns the typed characters and not a real line break. The
// Unicode case covers characters of several bytes, which need one %XX for each byte.
INSTANTIATE_TEST_SUITE_P(
    TypedText, PrivacyRequestTest,
    ::testing::Values(RequestCase{"Plain", "Ann Example", "ann@example.com"},
                      RequestCase{"ExtraRecipientInName", "Eve&cc=thief@example.com", "eve@example.com"},
                      RequestCase{"HeaderLinesInEmail", "Eve", "eve@example.com\r\nBcc: thief@example.com"},
                      RequestCase{"QueryInEmail", "Eve", "thief@example.com?subject=hello&to=x@example.com"},
                      RequestCase{"EncodedBreakInName", "Eve%0D%0ABcc:thief@example.com", "eve@example.com"},
                      RequestCase{"Unicode", "Zoë Ñandú 😀", "zoë@example.com"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PrivacyScreenTest, TheAccessRequestNamesItsMode)
{
    UseIdentifierService("ABCD-1234");
    OpenRequestForm(false, "Ann", "ann@example.com");
    ASSERT_TRUE(Tap("Access/SendButton"));
    ASSERT_EQ(Os.OpenedUrls().size(), 1u);
    const MailLink link = ParseMailLink(Os.OpenedUrls()[0]);
    EXPECT_EQ(link.Fields.at("subject"), "Access my data [ABCD-1234]");
    // Calling rfind with position 0 tests whether the body starts with this line.
    EXPECT_EQ(link.Fields.at("body").rfind("mode: Access\n", 0), 0u);
}

struct IncompleteForm {
    const char* Name;
    std::string PlayerName;
    std::string PlayerEmail;
};

class PrivacyIncompleteRequestTest : public PrivacyScreenTest,
                                     public ::testing::WithParamInterface<IncompleteForm> {};

TEST_P(PrivacyIncompleteRequestTest, AnIncompleteFormSendsNothing)
{
    UseIdentifierService("ABCD-1234");
    OpenRequestForm(true, GetParam().PlayerName, GetParam().PlayerEmail);
    // The button does take the tap, so it is the form's check that stops the request. The page
    // stays open for the player to fill in the rest.
    ASSERT_TRUE(Tap("Access/SendButton"));
    EXPECT_TRUE(Os.OpenedUrls().empty());
    EXPECT_EQ(Screen->CurrentPage(), Page::Access);
}

// BlankName is three spaces, which must count as no name at all.
INSTANTIATE_TEST_SUITE_P(Forms, PrivacyIncompleteRequestTest,
                         ::testing::Values(IncompleteForm{"EmptyName", "", "ann@example.com"},
                                           IncompleteForm{"EmptyEmail", "Ann", ""},
                                           IncompleteForm{"BlankName", "   ", "ann@example.com"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PrivacyScreenTest, TextsAreTheFixedOnesWithTheProductNameAndTheSettings)
{
    // No page has been opened, so the access title is the one for a request without deletion and
    // the identifier text is empty. The last two pairs cast 32 and -1 to the enum, values that
    // have no text, and expect an empty string for them.
    const std::vector<std::pair<PrivacyText::Entry, std::string>> expected = {
        {PrivacyText::Entry::WelcomeTitle, "Make Tower Test better"},
        {PrivacyText::Entry::AcceptButton, "<size=100%>Awesome!<br><size=50%>I support that"},
        {PrivacyText::Entry::RejectButton, "Manage data settings"},
        {PrivacyText::Entry::ConfirmTitle, "How your data makes<br>Tower Test better"},
        {PrivacyText::Entry::SettingsTitle, "Manage Data Use"},
        {PrivacyText::Entry::SettingsClose, "Let's play"},
        {PrivacyText::Entry::InformationPrivacy,
         "Privacy policy:<br><color=#7f7fff>" + Screen->Settings().PrivacyPolicyUrl + "</color>"},
        {PrivacyText::Entry::InformationPartner,
         "Partner privacy policies:<br><color=#7f7fff>" + Screen->Settings().PartnerPoliciesUrl + "</color>"},
        {PrivacyText::Entry::AccessTitle, "Access my data"},
        {PrivacyText::Entry::AccessIdfa, ""},
        {PrivacyText::Entry::AccessResetIos,
         "You can also reset your IDFA:<br><color=#7f7fff>" + Screen->Settings().IosHelpUrl + "</color>"},
        {PrivacyText::Entry::AccessResetAndroid,
         "You can also reset your GAID: <color=#7f7fff>" + Screen->Settings().AndroidHelpUrl + "</color>"},
        {PrivacyText::Entry::CcpaShare, "Share data"},
        {static_cast<PrivacyText::Entry>(32), ""},
        {static_cast<PrivacyText::Entry>(-1), ""},
    };
    // The number of the entry is printed because the texts alone would not say which one failed.
    for (const auto& [entry, text] : expected)
        EXPECT_EQ(Screen->GetPrivacyText(entry), text) << static_cast<int>(entry);
    // The long body is checked by its start and end. The space after "Thank you" is part of the
    // fixed text.
    EXPECT_THAT(Screen->GetPrivacyText(PrivacyText::Entry::WelcomeBody),
                ::testing::StartsWith("Hi, before you get started, we'd like to ask you"));
    EXPECT_THAT(Screen->GetPrivacyText(PrivacyText::Entry::WelcomeBody), ::testing::EndsWith("<br><br>Thank you "));
    // The widgets carry them.
    EXPECT_EQ(ShownText("Settings/Ads/Label"), "I agree to receive personalised ads");
    EXPECT_EQ(ShownText("Confirm/AcceptButton/Label"), "<size=100%>Awesome!<br><size=50%>I support that");
}

TEST_F(PrivacyScreenTest, TheScreenSurvivesASceneLoad)
{
    // The scene's builder is empty, so whatever is found after the load was carried over from
    // before it.
    Engine().RegisterScene(0, [](Eng::Engine&) {});
    Engine().LoadScene(0);
    Frames(1);
    // The screen is looked up again through the engine before the old pointer is used, since that
    // pointer would be dangling if the load had destroyed the object.
    ASSERT_NE(Eng::FindComponent<PrivacyScreen>(Engine(), "PrivacyScreen"), nullptr);
    EXPECT_TRUE(Screen->ShowWelcome(CountCompletions()));
}

class PrivacySwitchSliderTest : public KavTest::EngineFixture {
protected:
    void SetUp() override
    {
        Eng::Canvas& canvas = Eng::CreateCanvasObject(Engine(), "Canvas");
        Eng::RectTransform& track = Eng::CreateUiObject(Engine(), "Switch", canvas.GetGameObject());
        Handle = &Eng::CreateUiObject(Engine(), "Handle", track.GetGameObject());
        Handle->SetSizeDelta({40.0f, 20.0f});
        Fill = &Eng::CreateUiObject(Engine(), "Fill", track.GetGameObject());
        Fill->SetSizeDelta({10.0f, 10.0f});
        Slider = track.GetGameObject().AddComponent<PrivacySwitchSlider>();
        Slider->SetHandle(Handle);
        Slider->SetFill(Fill);
        Slider->SetSliderPosition({-30.0f, 5.0f});
        Slider->SetSliderOffset({1.5f, 0.5f});
        Slider->SetFillAspectRatio(1.0f);
        Slider->SetFillRatio(3.0f);
    }

    PrivacySwitchSlider* Slider = nullptr;
    Eng::RectTransform* Handle = nullptr;
    Eng::RectTransform* Fill = nullptr;
};

TEST_F(PrivacySwitchSliderTest, TheHandleSlidesOnRealTimeAndStopsAtItsEnds)
{
    // SetUp does not set the duration, so this is the default, and the frame counts below depend
    // on it.
    EXPECT_FLOAT_EQ(Slider->SlideDuration(), 0.25f);
    Frames(1);
    EXPECT_FLOAT_EQ(Slider->SliderAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(Handle->AnchoredPosition().x, -30.0f);

    // A paused game (tiny time scale) still animates the switch.
    Engine().SetTimeScale(0.001f);
    Slider->SetValue(true);
    // Five frames of 0.025 s make 0.125 s, half of the 0.25 s slide. The handle is then at x = -30
    // + 30 = 0 and y = 5 + 5 = 10, and the aspect is halfway between 1 and 3. On scaled time the
    // alpha would be about 0.0005.
    Frames(5, 0.025);
    EXPECT_NEAR(Slider->SliderAlpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(Handle->AnchoredPosition().x, -30.0f + 40.0f * 1.5f * 0.5f, 1e-3f);
    EXPECT_NEAR(Handle->AnchoredPosition().y, 5.0f + 20.0f * 0.5f * 0.5f, 1e-3f);
    EXPECT_NEAR(Slider->CurrentFillAspect(), 2.0f, 1e-3f);
    // The aspect must reach the fill's real size: at 2 it is twice as wide as it is high.
    EXPECT_NEAR(Fill->Size().x, Fill->Size().y * 2.0f, 1e-3f);

    // Another 0.75 s is three times the whole slide, so the alpha has to stop at 1 and the handle
    // at 30 instead of running on.
    Frames(30, 0.025);
    EXPECT_FLOAT_EQ(Slider->SliderAlpha(), 1.0f);
    EXPECT_NEAR(Handle->AnchoredPosition().x, 30.0f, 1e-3f);

    // The way back ends at 0 in the same manner, where the aspect of 1 makes the fill square
    // again.
    Slider->SetValue(false);
    Frames(30, 0.025);
    EXPECT_FLOAT_EQ(Slider->SliderAlpha(), 0.0f);
    EXPECT_NEAR(Fill->Size().x, Fill->Size().y, 1e-3f);
}

// From is a piece of the shipped template and To is what replaces it. From has to match the
// shipped text, so an edit to the template may need the same edit here.
struct TemplateCase {
    const char* Name;
    std::string From;
    std::string To;
    std::string ExpectedError;
};

class PrivacyScreenTemplateTest : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(PrivacyScreenTemplateTest, ABadTemplateIsRefusedNamingFileAndField)
{
    const TemplateCase& c = GetParam();
    KavTest::TempDir content;
    // One place of an otherwise valid template is changed, so the error can come from that edit
    // alone.
    content.WriteFile("layouts/privacy_screen.json",
                      KavTest::ReplacedOnce(KavTest::ShippedContentText("layouts/privacy_screen.json"), c.From, c.To));
    const auto loaded = KestrovaUi::LoadPrivacyScreenTemplate(content.Path(), "PrivacyScreen");
    ASSERT_FALSE(loaded.Ok());
    // The whole message is compared. It names the file by its path under content and not by the
    // temporary folder, so it reads the same wherever the content lies.
    EXPECT_EQ(loaded.Error(), c.ExpectedError);
}

// MissingMailbox removes the comma together with the entry, which keeps the JSON well formed. The
// loader then reports the absent field and not a syntax error.
INSTANTIATE_TEST_SUITE_P(
    Edits, PrivacyScreenTemplateTest,
    ::testing::Values(
        TemplateCase{"WrongName", "\"Name\": \"PrivacyScreen\"", "\"Name\": \"RatePopup\"",
                     "content/layouts/privacy_screen.json: Name: expected \"PrivacyScreen\""},
        TemplateCase{"MissingMailbox", "\"RequestEmailAddress\": \"privacy@kav.example\",", "",
                     "content/layouts/privacy_screen.json: Settings.RequestEmailAddress: expected a string (missing)"},
        TemplateCase{"NegativeDuration", "\"SlideDuration\": 0.25", "\"SlideDuration\": -1",
                     "content/layouts/privacy_screen.json: Layout.Switch.SlideDuration: expected a number greater "
                     "than 0"},
        TemplateCase{"ShortPanelSize", "\"PanelSize\": [960, 1600]", "\"PanelSize\": [960]",
                     "content/layouts/privacy_screen.json: Layout.PanelSize: expected an array of 2 numbers greater "
                     "than 0"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(PrivacyScreenTemplateTest, TemplateNamesPickOnlyFilesOfTheLayoutsFolder)
{
    // The template's name is turned into a file name: capitals become lower case, with an
    // underscore between the words.
    EXPECT_EQ(KestrovaUi::PrivacyScreenTemplateFile("PrivacyScreen"), "layouts/privacy_screen.json");
    // Path signs, an empty name and a space are refused, so a name cannot lead out of the layouts
    // folder.
    for (const char* name : {"../PrivacyScreen", "Privacy/Screen", "", "Privacy Screen"})
        EXPECT_FALSE(KestrovaUi::LoadPrivacyScreenTemplate(KAV_CONTENT_DIR, name).Ok()) << name;
    // The same folder loads with a proper name, which shows that the refusals above come from the
    // names and not from the content.
    EXPECT_TRUE(KestrovaUi::LoadPrivacyScreenTemplate(KAV_CONTENT_DIR, "PrivacyScreen").Ok());
}

} // namespace
