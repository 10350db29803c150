/*
 * Answers one cloud request at a time, from raw method, path, headers and body to a status and a
 * JSON body. Handle picks the route, applies the size and rate limits, resolves the session token
 * where the route needs one, and calls one method per resource. Those methods parse the body with
 * ParseObject, check it fully and only then call the store. At any depth a refusal is thrown as a
 * Refusal and becomes an error body in Handle, while a std::exception becomes a logged 500. The
 * three sign-in paths meet in StartSession, which records the session that later requests are
 * looked up by.
 */
#include "server/CloudService.h"

#include "server/CloudSecrets.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <set>
#include <string_view>

namespace Kav::Server {
namespace {

using Json = nlohmann::json;

constexpr std::size_t MAX_JSON_DEPTH = 64;
constexpr std::size_t MIN_IDENTITY_LENGTH = 16;
constexpr std::size_t MAX_IDENTITY_LENGTH = 256;
constexpr std::size_t MAX_KEY_LENGTH = 64;
// Lower case with its trailing space, because BearerToken lowers the header's start before
// comparing.
constexpr std::string_view BEARER_PREFIX = "bearer ";

// A refusal on the way through a request; Handle turns it into the error body.
struct Refusal {
    int Status;
    // A bare pointer that is not copied, so give it a string literal, as the throws here do.
    const char* Kind;
    std::string Message;
};

Refusal Invalid(std::string message) { return Refusal{400, "validation", std::move(message)}; }

// Checks a body before it is built into a document: nesting depth bounded (a deep body must not
// exhaust the stack later) and no member named twice in one object (which one would count?).
class BodyChecker final : public nlohmann::json_sax<Json> {
public:
    // Each callback answers true to let the parser go on; false stops it and makes sax_parse
    // return false.
    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(); }
    bool key(string_t& name) override {
        if (!m_Members.back().insert(name).second) {
            m_Fault = "a member is named twice";
            return false;
        }
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        m_Fault = "the body is not valid JSON";
        return false;
    }
    const std::string& Fault() const { return m_Fault; }

private:
    bool Value() { return true; }
    // Runs for arrays as well as objects, though an array's set stays empty, so that each Close
    // removes exactly the level its own Open added. With 64 levels open the size is 64 and the
    // next bracket is refused.
    bool Open() {
        if (m_Members.size() >= MAX_JSON_DEPTH) {
            m_Fault = "the body is nested too deeply";
            return false;
        }
        m_Members.emplace_back();
        return true;
    }
    bool Close() {
        m_Members.pop_back();
        return true;
    }

    // The member names seen so far, one set per open object or array.
    std::vector<std::set<std::string>> m_Members;
    std::string m_Fault;
};

// The body as a JSON object whose members are all among allowed.
Json ParseObject(const std::string& body, std::initializer_list<std::string_view> allowed) {
    BodyChecker checker;
    // This streaming pass builds no tree, so depth and duplicates are settled before the document
    // exists. The parse below could not report a duplicate, since the finished object holds one
    // value per name.
    if (!Json::sax_parse(body, &checker)) {
        throw Invalid(checker.Fault().empty() ? "the body is not valid JSON" : checker.Fault());
    }
    // The false turns exceptions off: a failure gives a discarded value, tested next, and not a
    // throw that Handle would answer with 500.
    Json document = Json::parse(body, nullptr, false);
    if (document.is_discarded()) {
        throw Invalid("the body is not valid JSON");
    }
    // Needed before the loop, as items() on an array would offer its indexes as member names.
    if (!document.is_object()) {
        throw Invalid("the body is not a JSON object");
    }
    // Only top-level names are compared with allowed; names nested deeper are left to the caller,
    // as Save does for its keys. With an empty list just {} passes.
    for (const auto& member : document.items()) {
        bool known = false;
        for (std::string_view name : allowed) {
            known = known || member.key() == name;
        }
        if (!known) {
            // Member names are not secrets, but they are the caller's text: say which, briefly.
            std::string name = member.key().substr(0, MAX_KEY_LENGTH);
            for (char& c : name) {
                if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
                    c = '?';
                }
            }
            throw Invalid("unknown member \"" + name + "\"");
        }
    }
    return document;
}

// The result points into document, so the document has to outlive it; callers keep it in a named
// local and never pass a temporary.
const std::string& RequiredString(const Json& document, const char* name) {
    auto found = document.find(name);
    if (found == document.end()) {
        throw Invalid(std::string("missing member \"") + name + "\"");
    }
    if (!found->is_string()) {
        throw Invalid(std::string("member \"") + name + "\" is not a string");
    }
    return found->get_ref<const std::string&>();
}

// The ranges are spelled out so that the outcome does not depend on the locale. A key that passes
// holds no quote or control character and can be quoted in messages as it is.
bool ValidKey(const std::string& key) {
    if (key.empty() || key.size() > MAX_KEY_LENGTH) {
        return false;
    }
    for (char c : key) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                             c == '.' || c == '-';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

// Like RequiredString, gives a reference into document. The length bounds are repeated as digits
// in the message, so change both together.
const std::string& IdentityToken(const Json& document) {
    const std::string& token = RequiredString(document, "identityToken");
    if (token.size() < MIN_IDENTITY_LENGTH || token.size() > MAX_IDENTITY_LENGTH) {
        throw Invalid("identityToken must be 16 to 256 characters");
    }
    for (char c : token) {
        // Holds whether char is signed or not: a byte of 0x80 or more is either negative and below
        // 0x21, or above 0x7e.
        if (c < 0x21 || c > 0x7e) {
            throw Invalid("identityToken must be printable ASCII without spaces");
        }
    }
    return token;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

// name has to be given in lower case, since only the request's side is lowered. The first match
// wins, and the pointer is into the request.
const std::string* Header(const CloudRequest& request, std::string_view name) {
    for (const auto& header : request.Headers) {
        if (Lower(header.first) == name) {
            return &header.second;
        }
    }
    return nullptr;
}

// The session token of an Authorization: Bearer header, or empty when there is none of the
// token's shape (64 lower-case hex characters).
std::string BearerToken(const CloudRequest& request) {
    const std::string* value = Header(request, "authorization");
    if (value == nullptr || value->size() < BEARER_PREFIX.size() ||
        Lower(std::string_view(*value).substr(0, BEARER_PREFIX.size())) != BEARER_PREFIX) {
        return {};
    }
    // The prefix took one space; the loops drop further ones on both sides, so "Bearer   <token>"
    // works too.
    std::string token = value->substr(BEARER_PREFIX.size());
    while (!token.empty() && token.front() == ' ') {
        token.erase(token.begin());
    }
    while (!token.empty() && token.back() == ' ') {
        token.pop_back();
    }
    if (token.size() != 64) {
        return {};
    }
    // Upper-case hex is refused and not lowered: the token is looked up by the hash of its exact
    // text.
    for (char c : token) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return {};
        }
    }
    return token;
}

CloudResponse Ok(const Json& body) { return CloudResponse{200, body.dump()}; }

}  // namespace

// Building the body through the library escapes the message, which matters for texts that carry
// quotes, such as unknown member "x".
std::string CloudErrorBody(const std::string& kind, const std::string& message) {
    return Json{{"error", {{"kind", kind}, {"message", message}}}}.dump();
}

std::int64_t SystemCloudClock::WallSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A steady clock does not jump when the system time is set, so the rate limits keep their pace.
// Its starting point is arbitrary: only differences between readings mean anything.
double SystemCloudClock::MonotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The limiters take their rates here, once, and are keyed differently in Handle: accounts by
// player id, sign-ins by remote address.
CloudService::CloudService(CloudStore& store, CloudLimits limits, CloudClock& clock, LogLine log)
    : m_Store(store),
      m_Limits(limits),
      m_Clock(clock),
      m_Log(std::move(log)),
      m_AccountLimiter(limits.AccountRatePerMinute, limits.AccountBurst),
      m_SignInLimiter(limits.SignInRatePerMinute, limits.SignInBurst) {}

// The checks run in a fixed order: path, method, body size, rate or session, and only then the
// method that parses the body. A request refused early therefore costs no JSON work, and none of
// the refusals before the session lookup touches the store.
CloudResponse CloudService::Handle(const CloudRequest& request) {
    try {
        std::string_view path = request.Path;
        // Without a '?' find gives npos and the whole path stays; "/v1/player?x=1" becomes
        // "/v1/player".
        path = path.substr(0, path.find('?'));
        const std::string& method = request.Method;

        struct Route {
            std::string_view Path;
            std::string_view Method;
            bool Authenticated;
        };
        // A new route needs its own branch below as well: an open path that matches no branch ends
        // in SignInRecover, an authenticated one in Load.
        static constexpr Route ROUTES[] = {
            {"/v1/sign-in/anonymous", "POST", false}, {"/v1/sign-in/identity", "POST", false},
            {"/v1/sign-in/recover", "POST", false},   {"/v1/player", "GET", true},
            {"/v1/saves", "PUT", true},               {"/v1/saves/load", "POST", true},
            {"/v1/recovery-code", "POST", true},
        };
        const Route* route = nullptr;
        for (const Route& candidate : ROUTES) {
            if (candidate.Path == path) {
                route = &candidate;
            }
        }
        if (route == nullptr) {
            throw Refusal{404, "other", "no such resource"};
        }
        if (route->Method != method) {
            throw Refusal{405, "other", "method not allowed"};
        }
        if (request.Body.size() > m_Limits.MaxRequestBytes) {
            throw Refusal{413, "validation", "the body is larger than " + std::to_string(m_Limits.MaxRequestBytes) +
                                                 " bytes"};
        }

        if (!route->Authenticated) {
            // No player is known yet, so the address is the key. It is asked before the body is
            // parsed or an account is made.
            if (!m_SignInLimiter.Allow(request.RemoteAddress, m_Clock.MonotonicSeconds())) {
                throw Refusal{429, "rate_limited", "too many sign-ins from this address"};
            }
            if (path == "/v1/sign-in/anonymous") {
                return SignInAnonymous(request);
            }
            if (path == "/v1/sign-in/identity") {
                return SignInIdentity(request);
            }
            return SignInRecover(request);
        }

        const std::string token = BearerToken(request);
        std::optional<CloudSession> session;
        if (!token.empty()) {
            const std::string tokenHash = HashSecret(token);
            // The earliest start a session may have: with the clock at 10000000 and the default
            // 2592000 seconds, that is 7408000.
            const std::int64_t notBefore = m_Clock.WallSeconds() - m_Limits.SessionLifetimeSeconds;
            session = m_Store.FindSession(tokenHash, notBefore);
            // The store found it by its hash; the comparison itself must not depend on timing.
            if (session && !SecretsEqual(session->TokenHash, tokenHash)) {
                session.reset();
            }
        }
        // A missing header, a malformed token and a session the store did not return all end here
        // with the same answer, so the caller cannot tell which it was.
        if (!session) {
            throw Refusal{401, "other", "missing or invalid session token"};
        }
        // Comes after the session check because the key is the player id, which only a session
        // gives; all sessions of one account share the allowance.
        if (!m_AccountLimiter.Allow(session->PlayerId, m_Clock.MonotonicSeconds())) {
            throw Refusal{429, "rate_limited", "too many requests for this account"};
        }
        if (path == "/v1/player") {
            return Player(session->PlayerId);
        }
        if (path == "/v1/saves") {
            return Save(session->PlayerId, request);
        }
        if (path == "/v1/recovery-code") {
            return FreshRecoveryCode(session->PlayerId, request);
        }
        return Load(session->PlayerId, request);
    } catch (const Refusal& refusal) {
        return CloudResponse{refusal.Status, CloudErrorBody(refusal.Kind, refusal.Message)};
    } catch (const std::exception& error) {
        // Calling an empty std::function would throw out of this handler. The exception's text
        // goes to the log alone; the client gets a fixed message.
        if (m_Log) {
            m_Log(std::string("kav-cloud: ") + request.Method + " " + request.Path.substr(0, 64) + " failed: " +
                  error.what());
        }
        return CloudResponse{500, CloudErrorBody("other", "internal error")};
    }
}

// Stores nothing; the caller passes the account on. The hash is taken of the canonical code,
// without dashes, because SignInRecover normalises what was typed before hashing:
// "7KQ2-M9XD-E4TR-0BWZ" is hashed as "7KQ2M9XDE4TR0BWZ".
CloudAccount CloudService::NewAccount(std::string& recoveryCode) const {
    recoveryCode = NewRecoveryCode();
    return CloudAccount{NewPlayerId(), HashSecret(NormaliseRecoveryCode(recoveryCode))};
}

CloudResponse CloudService::StartSession(const CloudAccount& account, const std::string& recoveryCode) {
    const std::string token = NewSessionToken();
    const std::int64_t now = m_Clock.WallSeconds();
    // The store gets only the token's hash; the clear token leaves in this answer and nowhere
    // else. The second argument is the same age limit that Handle computes for its lookup.
    m_Store.AddSession(CloudSession{account.PlayerId, HashSecret(token), now}, now - m_Limits.SessionLifetimeSeconds);
    // An empty code rather than none: clients that read the member as required keep signing in.
    return Ok(Json{{"playerId", account.PlayerId}, {"sessionToken", token}, {"recoveryCode", recoveryCode}});
}

CloudResponse CloudService::SignInAnonymous(const CloudRequest& request) {
    // Called for its checks alone: the body has to be {}, and an empty body is refused as invalid
    // JSON.
    ParseObject(request.Body, {});
    std::string code;
    const CloudAccount account = NewAccount(code);
    m_Store.CreateAccount(account);
    return StartSession(account, code);
}

CloudResponse CloudService::SignInIdentity(const CloudRequest& request) {
    const Json document = ParseObject(request.Body, {"identityToken"});
    const std::string identityHash = HashSecret(IdentityToken(document));
    std::string code;
    // Made before it is known whether the identity has an account. If the store answers with a
    // different player id, the code made here is dropped and the client gets an empty one.
    const CloudAccount candidate = NewAccount(code);
    const CloudAccount account = m_Store.AccountForIdentity(identityHash, candidate);
    // Only the account made just now has its code here; an existing one's is known only by hash.
    return StartSession(account, account.PlayerId == candidate.PlayerId ? code : std::string());
}

CloudResponse CloudService::SignInRecover(const CloudRequest& request) {
    const Json document = ParseObject(request.Body, {"identityToken", "recoveryCode"});
    const std::string identityHash = HashSecret(IdentityToken(document));
    const std::string code = NormaliseRecoveryCode(RequiredString(document, "recoveryCode"));
    // Tested before hashing, and answered with the same words as an unknown code below, so the
    // reply does not tell a malformed code from a wrong one.
    if (code.empty()) {
        throw Invalid("bad recovery code");
    }
    const std::string recoveryHash = HashSecret(code);
    std::optional<CloudAccount> account = m_Store.BindIdentityToRecovery(identityHash, recoveryHash);
    if (!account || !SecretsEqual(account->RecoveryHash, recoveryHash)) {
        throw Invalid("bad recovery code");
    }
    // The caller has just shown that it knows the code: it gets it back in the form shown.
    return StartSession(*account, FormatRecoveryCode(code));
}

CloudResponse CloudService::FreshRecoveryCode(const std::string& playerId, const CloudRequest& request) {
    ParseObject(request.Body, {});
    const std::string code = NewRecoveryCode();
    // The new code is answered only after the store has accepted its hash, so a client is not
    // shown a code that was never recorded.
    if (!m_Store.ReplaceRecoveryHash(playerId, HashSecret(NormaliseRecoveryCode(code)))) {
        throw Refusal{401, "other", "missing or invalid session token"};
    }
    return Ok(Json{{"recoveryCode", code}});
}

CloudResponse CloudService::Player(const std::string& playerId) { return Ok(Json{{"playerId", playerId}}); }

CloudResponse CloudService::Save(const std::string& playerId, const CloudRequest& request) {
    const Json document = ParseObject(request.Body, {"entries"});
    auto found = document.find("entries");
    if (found == document.end()) {
        throw Invalid("missing member \"entries\"");
    }
    if (!found->is_object()) {
        throw Invalid("member \"entries\" is not an object");
    }
    if (found->size() > m_Limits.MaxEntriesPerSave) {
        throw Invalid("more than " + std::to_string(m_Limits.MaxEntriesPerSave) + " entries in one save");
    }
    // Entries are gathered here and handed to the store in one call after the loop, so a single
    // bad entry refuses the whole save with nothing written.
    std::map<std::string, std::string> entries;
    for (const auto& entry : found->items()) {
        if (!ValidKey(entry.key())) {
            throw Invalid("a key is not 1 to 64 characters of A-Z a-z 0-9 _ . -");
        }
        // A value is JSON text inside a JSON string: {"gold":"{\"n\":5}"} is right, while
        // {"gold":{"n":5}} is refused.
        if (!entry.value().is_string()) {
            throw Invalid("the value of \"" + entry.key() + "\" is not a string of JSON text");
        }
        const std::string& value = entry.value().get_ref<const std::string&>();
        // Counts bytes after the outer string's escapes are decoded, so the text in the request
        // may be longer.
        if (value.size() > m_Limits.MaxValueBytes) {
            throw Refusal{413, "validation", "the value of \"" + entry.key() + "\" is larger than " +
                                                 std::to_string(m_Limits.MaxValueBytes) + " bytes"};
        }
        // Checks syntax only and keeps the text unchanged: the string "5" passes, while "hello"
        // fails because its content lacks the quotes JSON text would need.
        if (!Json::accept(value)) {
            throw Invalid("the value of \"" + entry.key() + "\" is not JSON text");
        }
        // Cannot meet an existing key, since BodyChecker has refused duplicate names; the size
        // reported as saved is therefore the number of entries sent.
        entries.emplace(entry.key(), value);
    }
    // The limit on keys per account is left to the store, as only it knows which keys the account
    // already has. A missing account leaves the switch and gets the 401 of an invalid session.
    switch (m_Store.SaveEntries(playerId, entries, m_Limits.MaxKeysPerAccount)) {
    case e_SaveOutcome::e_Saved:
        return Ok(Json{{"saved", entries.size()}});
    case e_SaveOutcome::e_TooManyKeys:
        throw Invalid("an account holds at most " + std::to_string(m_Limits.MaxKeysPerAccount) + " keys");
    case e_SaveOutcome::e_NoAccount:
        break;
    }
    throw Refusal{401, "other", "missing or invalid session token"};
}

CloudResponse CloudService::Load(const std::string& playerId, const CloudRequest& request) {
    const Json document = ParseObject(request.Body, {"keys"});
    auto found = document.find("keys");
    if (found == document.end()) {
        throw Invalid("missing member \"keys\"");
    }
    if (!found->is_array()) {
        throw Invalid("member \"keys\" is not an array");
    }
    if (found->size() > m_Limits.MaxKeysPerLoad) {
        throw Invalid("more than " + std::to_string(m_Limits.MaxKeysPerLoad) + " keys in one load");
    }
    std::vector<std::string> keys;
    for (const Json& key : *found) {
        // The type test has to come first: get_ref on a value that is not a string throws, which
        // Handle would answer with 500 and not 400.
        if (!key.is_string() || !ValidKey(key.get_ref<const std::string&>())) {
            throw Invalid("a key is not 1 to 64 characters of A-Z a-z 0-9 _ . -");
        }
        keys.push_back(key.get<std::string>());
    }
    // Starts as an object so that a load that finds nothing answers {} and not null. Keys the
    // store does not return are simply absent, and values go back as strings, the form Save took
    // them in.
    Json entries = Json::object();
    for (const auto& [key, value] : m_Store.LoadEntries(playerId, keys)) {
        entries[key] = value;
    }
    return Ok(Json{{"entries", entries}});
}

}  // namespace Kav::Server
