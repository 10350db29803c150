// The cloud API as the game's client uses it, through the socket-free request handler: sign-in in
// its three forms, saves and loads, every refusal with its status and kind, the isolation of
// accounts, the size limits and the rate limits.

#include "CloudServiceFixture.h"

#include "server/CloudSecrets.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kav::Server::CloudLimits;
using KavTest::CloudServiceFixture;
using KavTest::SignedIn;
using nlohmann::json;

// Both identities pass the service's checks on identity tokens, unlike "short" or one with a space
// in the refusal table below. Each stands for one device, and the same string sent again must
// reach the same account.
const std::string IDENTITY_A = "device-identity-aaaaaaaaaaaa";
const std::string IDENTITY_B = "device-identity-bbbbbbbbbbbb";

class CloudServiceTest : public CloudServiceFixture {};

TEST_F(CloudServiceTest, AnAnonymousSignInMakesANewAccountEachTime)
{
    const SignedIn first = Anonymous();
    const SignedIn second = Anonymous();
    // The sizes are part of what a client sees: 32 characters for the player id and 64 for the
    // token. NormaliseRecoveryCode gives an empty string for text that isn't a well-formed code,
    // so a non-empty result is the check of the code's form.
    EXPECT_EQ(first.PlayerId.size(), 32u);
    EXPECT_EQ(first.Token.size(), 64u);
    EXPECT_FALSE(Kav::Server::NormaliseRecoveryCode(first.RecoveryCode).empty()) << first.RecoveryCode;
    EXPECT_NE(first.PlayerId, second.PlayerId);
    EXPECT_NE(first.Token, second.Token);
    EXPECT_NE(first.RecoveryCode, second.RecoveryCode);

    const auto player = Call("GET", "/v1/player", "", first.Token);
    ASSERT_EQ(player.Status, 200) << player.Body;
    // The whole body is compared, so an extra member in the answer would fail here too. The
    // parentheses around the json value are needed because the preprocessor doesn't treat braces
    // as grouping, and a comma inside them would split the macro's arguments.
    EXPECT_EQ(Parse(player), (json{{"playerId", first.PlayerId}}));
}

TEST_F(CloudServiceTest, AnIdentityKeepsItsAccountAndEverySessionOfItWorks)
{
    const SignedIn first = Identity(IDENTITY_A);
    const SignedIn again = Identity(IDENTITY_A);
    const SignedIn other = Identity(IDENTITY_B);
    EXPECT_EQ(first.PlayerId, again.PlayerId);
    // The code is told once, when the account is made: the server keeps only its hash.
    EXPECT_FALSE(Kav::Server::NormaliseRecoveryCode(first.RecoveryCode).empty()) << first.RecoveryCode;
    EXPECT_EQ(again.RecoveryCode, "");
    EXPECT_NE(first.Token, again.Token);
    EXPECT_NE(first.PlayerId, other.PlayerId);

    // Written through the first session and read through the second, so this shows both that a
    // later sign-in leaves the earlier token working and that the two sessions reach the same
    // saves.
    ASSERT_EQ(Save(first.Token, {{"gameData", R"({"GamesPlayed":3})"}}).Status, 200);
    EXPECT_EQ(Load(again.Token, {"gameData"}), (json{{"gameData", R"({"GamesPlayed":3})"}}));
}

TEST_F(CloudServiceTest, ARecoveryCodeJoinsASecondDeviceToTheAccount)
{
    const SignedIn first = Identity(IDENTITY_A);
    ASSERT_EQ(Save(first.Token, {{"cards", "[1,2]"}}).Status, 200);
    // The second device gets an account of its own first, so the recovery below has to move an
    // existing mapping and not merely create one.
    const SignedIn secondOwn = Identity(IDENTITY_B);

    // Typed as a player might: lower case, without the dashes.
    std::string typed;
    // A code such as "7KQ2-M9XD" becomes "7kq2m9xd". The cast to unsigned char is needed because
    // std::tolower is undefined for a negative char value.
    for (char c : first.RecoveryCode) {
        if (c != '-') {
            typed.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    const SignedIn joined = Take(Recover(IDENTITY_B, typed));
    EXPECT_EQ(joined.PlayerId, first.PlayerId);
    // The code sent comes back in the form shown, for the joining device to keep.
    EXPECT_EQ(joined.RecoveryCode, first.RecoveryCode);
    EXPECT_EQ(Load(joined.Token, {"cards"}), (json{{"cards", "[1,2]"}}));

    // The second device's identity now means the joined account, not its own old one.
    EXPECT_EQ(Identity(IDENTITY_B).PlayerId, first.PlayerId);
    // Without this check the line before it would prove nothing, since the identity might have
    // shared the first account from the start.
    EXPECT_NE(secondOwn.PlayerId, first.PlayerId);
}

TEST_F(CloudServiceTest, AWrongRecoveryCodeIsRefusedAndMapsNothing)
{
    const SignedIn own = Identity(IDENTITY_B);
    Identity(IDENTITY_A);
    // The first code has the shape of a real one, four groups of four, but belongs to no account.
    // The last is one character short, with 4 + 4 + 4 + 3 = 15. Malformed and unknown codes must
    // give the same status and kind.
    for (const std::string code : {"0000-0000-0000-0000", "not a code", "", "7KQ2-M9XD-E4TR-0BW"}) {
        const auto response = Recover(IDENTITY_B, code);
        EXPECT_EQ(response.Status, 400) << code;
        EXPECT_EQ(ErrorKind(response), "validation") << code;
    }
    // The identity already had an account before the refused attempts, so a binding made by any of
    // them would show here as a different player id.
    EXPECT_EQ(Identity(IDENTITY_B).PlayerId, own.PlayerId);
}

TEST_F(CloudServiceTest, AFreshRecoveryCodeReplacesTheOldOne)
{
    const SignedIn owner = Identity(IDENTITY_A);
    ASSERT_EQ(Save(owner.Token, {{"quests", "[7]"}}).Status, 200);
    const std::string fresh = FreshCode(owner.Token);
    ASSERT_FALSE(Kav::Server::NormaliseRecoveryCode(fresh).empty()) << fresh;
    // Normalising and formatting again must give back the same text, which shows that the server
    // hands out the code already in its display form.
    EXPECT_EQ(Kav::Server::FormatRecoveryCode(Kav::Server::NormaliseRecoveryCode(fresh)), fresh);
    EXPECT_NE(fresh, owner.RecoveryCode);

    // The old code must fail before the new one is tried. Both attempts use the same identity, so
    // the success that follows also shows that a refused recovery doesn't block a later one.
    const auto old = Recover(IDENTITY_B, owner.RecoveryCode);
    EXPECT_EQ(old.Status, 400) << old.Body;
    EXPECT_EQ(ErrorKind(old), "validation");
    const SignedIn joined = Take(Recover(IDENTITY_B, fresh));
    EXPECT_EQ(joined.PlayerId, owner.PlayerId);
    EXPECT_EQ(Load(joined.Token, {"quests"}), (json{{"quests", "[7]"}}));

    // Each request makes another code; only the newest works, and other accounts keep theirs.
    const SignedIn stranger = Anonymous();
    // The request comes from the joined device's session, not the owner's first one: any live
    // session of the account may replace the code, and the code before it stops working at once.
    const std::string newest = FreshCode(joined.Token);
    EXPECT_NE(newest, fresh);
    EXPECT_EQ(Recover(IDENTITY_B, fresh).Status, 400);
    EXPECT_EQ(Take(Recover(IDENTITY_B, newest)).PlayerId, owner.PlayerId);
    // This moves the identity a second time, now to the stranger's account. The stranger's code
    // was made before the last replacement and still works, so replacing a code touches one
    // account only.
    EXPECT_EQ(Take(Recover(IDENTITY_B, stranger.RecoveryCode)).PlayerId, stranger.PlayerId);
}

TEST_F(CloudServiceTest, ASaveReplacesItsEntriesAndALoadAnswersOnlyStoredKeys)
{
    const SignedIn player = Anonymous();
    auto saved = Save(player.Token, {{"currencies", R"({"Gold":10})"}, {"quests", "{}"}});
    ASSERT_EQ(saved.Status, 200) << saved.Body;
    // The answer counts the entries in this request, two here, and not the keys that the account
    // holds.
    EXPECT_EQ(Parse(saved), (json{{"saved", 2}}));
    ASSERT_EQ(Save(player.Token, {{"currencies", R"({"Gold":25})"}}).Status, 200);

    // The second save named only "currencies", so "quests" keeps its earlier value: a save merges
    // by key and doesn't replace the whole set. "cards" was never saved and is left out of the
    // answer, not returned as null or as an empty string.
    EXPECT_EQ(Load(player.Token, {"currencies", "quests", "cards"}),
              (json{{"currencies", R"({"Gold":25})"}, {"quests", "{}"}}));
    EXPECT_EQ(Load(player.Token, {}), json::object());
}

TEST_F(CloudServiceTest, ASaveWithOneBadEntryWritesNone)
{
    const SignedIn player = Anonymous();
    ASSERT_EQ(Save(player.Token, {{"cards", "[1]"}}).Status, 200);
    // The good entry goes with the bad one on purpose. If entries were written as they were
    // checked, "cards" could already be "[2]" when "gameData" is refused, and the load below would
    // show it.
    const auto refused = Save(player.Token, {{"cards", "[2]"}, {"gameData", "{not json"}});
    EXPECT_EQ(refused.Status, 400);
    EXPECT_EQ(ErrorKind(refused), "validation");
    EXPECT_EQ(Load(player.Token, {"cards", "gameData"}), (json{{"cards", "[1]"}}));
}

TEST_F(CloudServiceTest, EachAccountSeesAndChangesOnlyItsOwnSaves)
{
    const SignedIn a = Identity(IDENTITY_A);
    const SignedIn b = Identity(IDENTITY_B);
    ASSERT_EQ(Save(a.Token, {{"gameData", R"({"owner":"a"})"}}).Status, 200);
    EXPECT_EQ(Load(b.Token, {"gameData"}), json::object());

    ASSERT_EQ(Save(b.Token, {{"gameData", R"({"owner":"b"})"}}).Status, 200);
    // Both accounts now hold the same key, so this read after the other account's write catches a
    // store that keys its entries by name alone.
    EXPECT_EQ(Load(a.Token, {"gameData"}), (json{{"gameData", R"({"owner":"a"})"}}));
    EXPECT_EQ(Load(b.Token, {"gameData"}), (json{{"gameData", R"({"owner":"b"})"}}));
}

// One row of the refusal table. Name labels the row in failure output, and Authorised decides
// whether the request carries a valid player's token or none. Body is a std::string because some
// rows build theirs at run time, while the other texts point to literals.
struct BadRequest {
    const char* Name;
    const char* Method;
    const char* Path;
    std::string Body;
    bool Authorised;
    int Status;
    const char* Kind;
};

TEST_F(CloudServiceTest, BadRequestsAreRefusedWithTheirStatusAndKind)
{
    const SignedIn player = Anonymous();
    const std::string tooLong(65, 'k');
    // Faults of path, method or token answer 404, 405 or 401 with kind "other", while faults in
    // the body answer 400 with kind "validation". In rows such as "value not JSON text" the body
    // itself parses, and it is the string inside it, "[1", that doesn't. A new row needs a token
    // whenever its route asks for one, or it will get 401 before its own fault is reached.
    const BadRequest cases[] = {
        {"unknown path", "GET", "/v1/nothing", "", true, 404, "other"},
        {"wrong method", "GET", "/v1/saves", "", true, 405, "other"},
        {"no token", "PUT", "/v1/saves", R"({"entries":{}})", false, 401, "other"},
        {"not JSON", "PUT", "/v1/saves", "{", true, 400, "validation"},
        {"empty body", "POST", "/v1/saves/load", "", true, 400, "validation"},
        {"not an object", "PUT", "/v1/saves", "[]", true, 400, "validation"},
        {"unknown member", "PUT", "/v1/saves", R"({"entries":{},"extra":1})", true, 400, "validation"},
        {"member twice", "PUT", "/v1/saves", R"({"entries":{},"entries":{}})", true, 400, "validation"},
        {"missing entries", "PUT", "/v1/saves", "{}", true, 400, "validation"},
        {"entries not an object", "PUT", "/v1/saves", R"({"entries":[]})", true, 400, "validation"},
        {"value not a string", "PUT", "/v1/saves", R"({"entries":{"cards":[1]}})", true, 400, "validation"},
        {"value not JSON text", "PUT", "/v1/saves", R"({"entries":{"cards":"[1"}})", true, 400, "validation"},
        {"value with trailing text", "PUT", "/v1/saves", R"({"entries":{"cards":"[1] x"}})", true, 400, "validation"},
        {"empty key", "PUT", "/v1/saves", R"({"entries":{"":"1"}})", true, 400, "validation"},
        {"key with a slash", "PUT", "/v1/saves", R"({"entries":{"a/b":"1"}})", true, 400, "validation"},
        {"key too long", "PUT", "/v1/saves", "{\"entries\":{\"" + tooLong + "\":\"1\"}}", true, 400, "validation"},
        {"keys not an array", "POST", "/v1/saves/load", R"({"keys":"cards"})", true, 400, "validation"},
        {"key not a string", "POST", "/v1/saves/load", R"({"keys":[1]})", true, 400, "validation"},
        {"bad key in a load", "POST", "/v1/saves/load", R"({"keys":["a b"]})", true, 400, "validation"},
        {"deep nesting", "PUT", "/v1/saves", std::string(100, '[') + std::string(100, ']'), true, 400, "validation"},
        {"members in anonymous", "POST", "/v1/sign-in/anonymous", R"({"identityToken":"x"})", false, 400, "validation"},
        {"identity missing", "POST", "/v1/sign-in/identity", "{}", false, 400, "validation"},
        {"identity not a string", "POST", "/v1/sign-in/identity", R"({"identityToken":5})", false, 400, "validation"},
        {"identity too short", "POST", "/v1/sign-in/identity", R"({"identityToken":"short"})", false, 400, "validation"},
        {"identity with a space", "POST", "/v1/sign-in/identity", R"({"identityToken":"has a space inside it"})", false,
         400, "validation"},
        {"recovery code missing", "POST", "/v1/sign-in/recover", R"({"identityToken":"device-identity-cccc"})", false,
         400, "validation"},
        {"fresh code without a token", "POST", "/v1/recovery-code", "{}", false, 401, "other"},
        {"fresh code read", "GET", "/v1/recovery-code", "", true, 405, "other"},
        {"fresh code with members", "POST", "/v1/recovery-code", R"({"recoveryCode":"7KQ2-M9XD-E4TR-0BWZ"})", true,
         400, "validation"},
        {"fresh code without a body", "POST", "/v1/recovery-code", "", true, 400, "validation"},
    };
    for (const BadRequest& bad : cases) {
        const auto response = Call(bad.Method, bad.Path, bad.Body, bad.Authorised ? player.Token : "");
        EXPECT_EQ(response.Status, bad.Status) << bad.Name << ": " << response.Body;
        EXPECT_EQ(ErrorKind(response), bad.Kind) << bad.Name;
        // With exceptions turned off, a body that isn't JSON yields a discarded value. The
        // is_object test comes first so that such a value fails the expectation without being
        // indexed.
        const json body = json::parse(response.Body, nullptr, false);
        EXPECT_TRUE(body.is_object() && body["error"]["message"].is_string()) << bad.Name;
    }
}

TEST_F(CloudServiceTest, OnlyAWellFormedLiveTokenAuthenticates)
{
    const SignedIn player = Anonymous();
    std::string altered = player.Token;
    // Swapping 'a' for 'b', and anything else for 'a', always changes the character, and the
    // length stays the same. The token is therefore still well formed but belongs to no session.
    altered[10] = altered[10] == 'a' ? 'b' : 'a';
    std::string upper = player.Token;
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // In order: no value, a scheme without a token, a scheme with only a space, the wrong scheme,
    // an unknown token, a token one character too long, one in upper case, and a right token
    // without its scheme. The upper-case one shows that the token is case sensitive although the
    // scheme is not.
    const std::string headers[] = {"", "Bearer", "Bearer ", "Basic " + player.Token, "Bearer " + altered,
                                   "Bearer " + player.Token + "0", "Bearer " + upper, player.Token};
    for (const std::string& header : headers) {
        // The request is built by hand because Call takes a bare token, which leaves no way to
        // send a malformed header.
        Kav::Server::CloudRequest request;
        request.Method = "GET";
        request.Path = "/v1/player";
        request.Headers.emplace_back("Authorization", header);
        const auto response = m_Service->Handle(request);
        EXPECT_EQ(response.Status, 401) << header;
        EXPECT_EQ(ErrorKind(response), "other") << header;
    }
    // The header's name and the scheme are not case sensitive.
    Kav::Server::CloudRequest request;
    request.Method = "GET";
    request.Path = "/v1/player";
    request.Headers.emplace_back("authorization", "bearer " + player.Token);
    EXPECT_EQ(m_Service->Handle(request).Status, 200);
}

TEST_F(CloudServiceTest, ASessionEndsAfterItsLifetime)
{
    const SignedIn player = Anonymous();
    // The request 60 seconds before the end works, and 120 seconds later, 60 past the end, the
    // same token is refused. Since it was used only 120 seconds earlier, this also shows that the
    // lifetime runs from sign-in and isn't renewed by use.
    m_Clock.Advance(static_cast<double>(CloudLimits().SessionLifetimeSeconds - 60));
    EXPECT_EQ(Call("GET", "/v1/player", "", player.Token).Status, 200);
    m_Clock.Advance(120);
    EXPECT_EQ(Call("GET", "/v1/player", "", player.Token).Status, 401);
    // Signing in again gives a working session on the same account.
    EXPECT_EQ(Call("GET", "/v1/player", "", Anonymous().Token).Status, 200);
}

// A store whose every operation fails, as a database that went away does.
class BrokenStore final : public Kav::Server::CloudStore {
public:
    void CreateAccount(const Kav::Server::CloudAccount&) override { Fail(); }
    // This and the other overrides with a result need no return statement, because Fail is marked
    // noreturn and leaves by throwing.
    Kav::Server::CloudAccount AccountForIdentity(const std::string&, const Kav::Server::CloudAccount&) override {
        Fail();
    }
    bool ReplaceRecoveryHash(const std::string&, const std::string&) override { Fail(); }
    std::optional<Kav::Server::CloudAccount> BindIdentityToRecovery(const std::string&, const std::string&) override {
        Fail();
    }
    void AddSession(const Kav::Server::CloudSession&, std::int64_t) override { Fail(); }
    std::optional<Kav::Server::CloudSession> FindSession(const std::string&, std::int64_t) override { Fail(); }
    Kav::Server::e_SaveOutcome SaveEntries(const std::string&, const std::map<std::string, std::string>&,
                                           std::size_t) override {
        Fail();
    }
    std::map<std::string, std::string> LoadEntries(const std::string&, const std::vector<std::string>&) override {
        Fail();
    }

private:
    // The message is the text that the test looks for in the log and requires to be absent from
    // the answer, so the two must change together.
    [[noreturn]] static void Fail() { throw Kav::Server::CloudStoreError("database unreachable"); }
};

TEST(CloudServiceFailureTest, AFailingStoreGivesAnInternalErrorAndALogLineWithoutSecrets)
{
    BrokenStore store;
    KavTest::ManualCloudClock clock;
    std::vector<std::string> log;
    // The log callback holds a reference to the vector, and the service is given the store and
    // clock as well. All three are declared before the service so that they outlive it.
    Kav::Server::CloudService service(store, CloudLimits(), clock, [&log](const std::string& line) { log.push_back(line); });

    const std::string identity = "secret-identity-0123456789";
    // It has the length of a real token, so the request gets as far as the session lookup and
    // fails there with 500. A malformed token would be answered with 401 and would never reach the
    // store.
    const std::string token(64, 'a');
    Kav::Server::CloudRequest signIn{"POST", "/v1/sign-in/identity", {}, json{{"identityToken", identity}}.dump(), "1.2.3.4"};
    Kav::Server::CloudRequest player{"GET", "/v1/player", {{"Authorization", "Bearer " + token}}, "", "1.2.3.4"};
    for (const auto& request : {signIn, player}) {
        const auto response = service.Handle(request);
        EXPECT_EQ(response.Status, 500);
        EXPECT_EQ(json::parse(response.Body)["error"]["kind"], "other");
        EXPECT_EQ(response.Body.find("database"), std::string::npos) << "no internals in the answer";
    }
    // One line for each failed request. The exact count matters, because the loop below would pass
    // without checking anything if the log were empty.
    ASSERT_EQ(log.size(), 2u);
    for (const std::string& line : log) {
        EXPECT_NE(line.find("database unreachable"), std::string::npos) << line;
        EXPECT_EQ(line.find(identity), std::string::npos) << line;
        EXPECT_EQ(line.find(token), std::string::npos) << line;
    }
}

// The limits are small enough to reach in a few calls and chosen to be told apart: three entries
// fit in a save but four keys in an account, so the account's limit can be passed without passing
// the save's. The account rate refills one request a second up to 5, and the sign-in rate one
// every ten seconds up to 3. The tests below depend on these numbers.
CloudLimits SmallLimits()
{
    CloudLimits limits;
    limits.MaxValueBytes = 100;
    limits.MaxRequestBytes = 400;
    limits.MaxEntriesPerSave = 3;
    limits.MaxKeysPerLoad = 3;
    limits.MaxKeysPerAccount = 4;
    limits.AccountRatePerMinute = 60;
    limits.AccountBurst = 5;
    limits.SignInRatePerMinute = 6;
    limits.SignInBurst = 3;
    return limits;
}

class CloudServiceLimitsTest : public CloudServiceFixture {
protected:
    CloudServiceLimitsTest() : CloudServiceFixture(SmallLimits()) {}

    // A JSON string value of exactly size bytes.
    static std::string ValueOfSize(std::size_t size) { return "\"" + std::string(size - 2, 'v') + "\""; }
};

TEST_F(CloudServiceLimitsTest, AValueAtTheLimitIsKeptAndOneByteMoreIsRefused)
{
    const SignedIn player = Anonymous();
    EXPECT_EQ(Save(player.Token, {{"cards", ValueOfSize(100)}}).Status, 200);
    const auto refused = Save(player.Token, {{"cards", ValueOfSize(101)}});
    EXPECT_EQ(refused.Status, 413);
    EXPECT_EQ(ErrorKind(refused), "validation");
    // The stored value is still the 100-byte one, so the refused save didn't replace it or cut it
    // short.
    EXPECT_EQ(Load(player.Token, {"cards"}), (json{{"cards", ValueOfSize(100)}}));
}

TEST_F(CloudServiceLimitsTest, ABodyOverTheRequestLimitIsRefusedBeforeItIsRead)
{
    const SignedIn player = Anonymous();
    const std::string body = json{{"entries", {{"a", ValueOfSize(90)}, {"b", ValueOfSize(90)}, {"c", ValueOfSize(90)}}}}.dump();
    // The body is 310 bytes: each 90-byte value takes 94 once its quotes are escaped and wrapped.
    // The assertion also protects the padding below, where 401 - body.size() would wrap around for
    // a longer body.
    ASSERT_LE(body.size(), 400u);
    EXPECT_EQ(Call("PUT", "/v1/saves", body, player.Token).Status, 200);
    // JSON allows spaces after the value, so 91 of them bring the body to 401 bytes without
    // changing its meaning. Only the length can be the reason for this refusal.
    const auto refused = Call("PUT", "/v1/saves", body + std::string(401 - body.size(), ' '), player.Token);
    EXPECT_EQ(refused.Status, 413);
    EXPECT_EQ(ErrorKind(refused), "validation");
    // Even without a token, a large body costs no sign-in lookup.
    EXPECT_EQ(Call("POST", "/v1/sign-in/anonymous", std::string(401, ' ')).Status, 413);
}

TEST_F(CloudServiceLimitsTest, CountsOfEntriesKeysAndStoredKeysAreBounded)
{
    const SignedIn player = Anonymous();
    EXPECT_EQ(Save(player.Token, {{"a", "1"}, {"b", "1"}, {"c", "1"}, {"d", "1"}}).Status, 400);
    EXPECT_EQ(Call("POST", "/v1/saves/load", R"({"keys":["a","b","c","d"]})", player.Token).Status, 400);

    // Two saves are needed to fill the account, since one may carry at most three entries. After
    // them it holds a, b, c and d, exactly the limit of 4.
    ASSERT_EQ(Save(player.Token, {{"a", "1"}, {"b", "1"}, {"c", "1"}}).Status, 200);
    ASSERT_EQ(Save(player.Token, {{"d", "1"}}).Status, 200);
    // A fifth key is refused whole; replacing stored keys still works.
    const auto refused = Save(player.Token, {{"a", "2"}, {"e", "1"}});
    EXPECT_EQ(refused.Status, 400);
    EXPECT_EQ(ErrorKind(refused), "validation");
    m_Clock.Advance(60.0);  // past the rate limit of these small limits
    // The five earlier calls match the account's burst of 5, so without the clock step this load
    // could be answered with 429. The value "1" shows that the refused save didn't change "a"
    // either.
    EXPECT_EQ(Load(player.Token, {"a", "e"}), (json{{"a", "1"}}));
    EXPECT_EQ(Save(player.Token, {{"a", "2"}, {"d", "2"}}).Status, 200);
}

TEST_F(CloudServiceLimitsTest, AnAccountPastItsBurstIsRateLimitedUntilItsBucketRefills)
{
    const SignedIn busy = Identity(IDENTITY_A);
    const SignedIn calm = Identity(IDENTITY_B);
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(Call("GET", "/v1/player", "", busy.Token).Status, 200) << i;
    }
    const auto limited = Call("GET", "/v1/player", "", busy.Token);
    EXPECT_EQ(limited.Status, 429);
    EXPECT_EQ(ErrorKind(limited), "rate_limited");
    // A save is refused as well as a read, so the requests of an account draw on one bucket
    // whatever their route.
    EXPECT_EQ(Save(busy.Token, {{"a", "1"}}).Status, 429);
    // Another session of the same account shares the bucket; another account has its own.
    EXPECT_EQ(Call("GET", "/v1/player", "", Identity(IDENTITY_A).Token).Status, 429);
    EXPECT_EQ(Call("GET", "/v1/player", "", calm.Token).Status, 200);

    m_Clock.Advance(1.0);  // 60 a minute: one more request
    // Three requests were refused while the bucket was empty, yet one second is enough for the
    // next to pass. Refused requests therefore don't put the bucket into debt.
    EXPECT_EQ(Call("GET", "/v1/player", "", busy.Token).Status, 200);
    EXPECT_EQ(Call("GET", "/v1/player", "", busy.Token).Status, 429);
}

TEST_F(CloudServiceLimitsTest, SignInsAreRateLimitedPerClientAddress)
{
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(Call("POST", "/v1/sign-in/anonymous", "{}", "", "10.0.0.1").Status, 200) << i;
    }
    // The bucket was emptied by anonymous sign-ins, and an identity sign-in from the same address
    // is refused too: the forms of sign-in share one limit.
    const auto limited = Call("POST", "/v1/sign-in/identity", json{{"identityToken", IDENTITY_A}}.dump(), "", "10.0.0.1");
    EXPECT_EQ(limited.Status, 429);
    EXPECT_EQ(ErrorKind(limited), "rate_limited");
    // The answer 400 means that the request passed the rate limit and was refused for its code,
    // which matches no account.
    EXPECT_EQ(Recover(IDENTITY_A, "0000-0000-0000-0000").Status, 400) << "another address is not limited";
    m_Clock.Advance(10.0);  // 6 a minute: one more
    EXPECT_EQ(Call("POST", "/v1/sign-in/anonymous", "{}", "", "10.0.0.1").Status, 200);
    EXPECT_EQ(Call("POST", "/v1/sign-in/anonymous", "{}", "", "10.0.0.1").Status, 429);
}

}  // namespace
