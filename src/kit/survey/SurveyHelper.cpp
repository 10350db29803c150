/*
 * Shows a survey in a web view and records its reward once, when a deep link brings back the
 * expected token. Setup derives that token from the player id and the survey key and registers
 * OnDeepLink; until it has run, no link can grant anything. OnDeepLink stores the reward flag and
 * raises SurveyHasCompleted, on which each open session closes its view. The view's HasClosed
 * event then ends the session and runs the callback given to Open. Sessions, token and deep link
 * listener live in one static SurveyState.
 */
#include "kit/survey/SurveyHelper.h"

#include "engine/Log.h"
#include "kit/InvalidOperationError.h"
#include "kit/save/SaveGameHelper.h"
#include "kit/ui/KestrovaUiText.h"
#include "kit/util/InitialiserHelper.h"
#include "kit/util/UriBuilder.h"
#include "kit/util/UriBuilderExtensions.h"
#include "kit/util/UriExtensions.h"
#include "kit/webview/WebView.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

namespace KestrovaHelper {

Eng::Event<> SurveyHelper::SurveyHasCompleted;

namespace {

const char* BoolText(bool value) { return value ? "True" : "False"; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters from `b` as `a`
    // has. The cast is needed since toupper is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// One opened survey page and what listens to it.
struct SurveySession {
    Eng::Ref<WebView> View;
    Eng::Delegate<> CompletedListener;
    Eng::Delegate<const std::string&> ClosedListener;
    std::function<void()> OnClosed;
};

struct SurveyState {
    std::string DeepLinkScheme;
    // Derived from the key at set-up; the key itself is not kept.
    std::optional<std::string> ExpectedToken;
    InitialiserHelper::DeepLinkAction DeepLinkListener;
    // Holds the owning pointers; the listeners have only weak ones, so a session removed from here
    // no longer reacts to events.
    std::vector<std::shared_ptr<SurveySession>> Sessions;
};

SurveyState& State()
{
    static SurveyState state;
    return state;
}

void OnDeepLink(const std::string& link)
{
    const SurveyState& state = State();
    const UriBuilder uri(link);
    std::string token;
    const bool hasToken = UriExtensions::GetQuery(link, SurveyHelper::TOKEN_QUERY, token);
    Eng::Log::Info("SurveyHelper.Setup: OnDeepLink: " + link + ": Host: " + uri.Host() + ": LocalPath: " +
                   uri.Path() + ": HasToken: " + BoolText(hasToken));
    if (uri.Scheme() != state.DeepLinkScheme || uri.Host() != SurveyHelper::SURVEY_HOST ||
        uri.Path() != SurveyHelper::SURVEY_COMPLETE_PATH || !hasToken)
        return;

    const bool given = SurveyHelper::SurveyRewardGiven();
    Eng::Log::Info(std::string("SetupSurveyReward: OnDeepLink: Got survey reward deep link: Given: ") +
                   BoolText(given));
    if (given)
        return;
    // Without a token from Setup every link is refused. Case is ignored, so lower-case hex digits
    // in the link match as well.
    if (!state.ExpectedToken || !EqualsIgnoringCase(*state.ExpectedToken, token)) {
        Eng::Log::Warning("SetupSurveyReward: OnDeepLink: the survey token does not match; no reward");
        return;
    }
    // Set before the event, so listeners run with the reward already recorded.
    SaveGameHelper::SetBoolean(SurveyHelper::REWARD_GIVEN_KEY, true);
    SurveyHelper::SurveyHasCompleted.Invoke();
}

// `session` must be the caller's own pointer, not the element inside Sessions, because the erase
// below compares against it while moving elements.
void EndSession(const std::shared_ptr<SurveySession>& session)
{
    SurveyHelper::SurveyHasCompleted.Remove(session->CompletedListener);
    if (WebView* view = session->View.Get())
        view->HasClosed.Remove(session->ClosedListener);
    std::erase(State().Sessions, session);
}

} // namespace

std::optional<std::string> SurveyHelper::ExpectedToken(std::string_view playerId, std::string_view surveyKey)
{
    // EVP takes the key as a bare pointer without a length, so the size has to be settled first.
    if (surveyKey.size() != SURVEY_KEY_LENGTH)
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context)
        return std::nullopt;
    const auto* key = reinterpret_cast<const unsigned char*>(surveyKey.data());
    // ECB pads with PKCS#7 by default.
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_256_ecb(), nullptr, key, nullptr) != 1)
        return std::nullopt;
    // Padding adds 1 to 16 bytes, so one extra block is room enough. A 20-byte id gives 16 bytes
    // from the update and 16 from the final call, 32 in all and 64 hex digits.
    std::vector<unsigned char> cipher(playerId.size() + static_cast<std::size_t>(EVP_MAX_BLOCK_LENGTH));
    int written = 0;
    if (EVP_EncryptUpdate(context.get(), cipher.data(), &written,
                          reinterpret_cast<const unsigned char*>(playerId.data()), static_cast<int>(playerId.size())) != 1)
        return std::nullopt;
    int finalWritten = 0;
    if (EVP_EncryptFinal_ex(context.get(), cipher.data() + written, &finalWritten) != 1)
        return std::nullopt;
    cipher.resize(static_cast<std::size_t>(written + finalWritten));

    static constexpr char HEX_DIGITS[] = "0123456789ABCDEF";
    std::string token;
    token.reserve(cipher.size() * 2);
    for (const unsigned char byte : cipher) {
        token += HEX_DIGITS[byte >> 4];
        token += HEX_DIGITS[byte & 0x0F];
    }
    return token;
}

void SurveyHelper::Setup(const std::string& playerId, const std::string& deepLinkScheme, const std::string& surveyKey)
{
    Eng::Log::Info("SurveyHelper.Setup: playerId: " + playerId + ": deepLinkScheme: " + deepLinkScheme);
    SurveyState& state = State();
    // A second Setup drops the earlier listener first; otherwise both would stay registered.
    if (state.DeepLinkListener)
        InitialiserHelper::UnregisterDeepLinkAction(state.DeepLinkListener);
    state.DeepLinkScheme = deepLinkScheme;
    state.ExpectedToken = ExpectedToken(playerId, surveyKey);
    if (!state.ExpectedToken)
        Eng::Log::Error("SurveyHelper.Setup: the survey key must be " + std::to_string(SURVEY_KEY_LENGTH) +
                        " bytes long; survey links will grant no reward");
    // Registered last, when scheme and token are in place for the first link that arrives.
    state.DeepLinkListener = InitialiserHelper::DeepLinkAction(&OnDeepLink);
    InitialiserHelper::RegisterDeepLinkAction(state.DeepLinkListener);
}

bool SurveyHelper::Open(const std::string& playerId, const std::string& deepLinkScheme, const std::string& surveyUrl,
                        std::function<void()> onClosed)
{
    UriBuilder builder(surveyUrl);
    UriBuilderExtensions::AppendQuery(builder, PLAYER_ID_QUERY, playerId);
    const std::string link = builder.ToString();
    Eng::Log::Info("SurveyHelper.Open: Opening URL: " + link);

    WebView* view = WebView::OpenWebView(link, KestrovaUi::KestrovaUiText::ProductName(), std::string(CLOSE_BUTTON_TEXT),
                                         false, true, WebView::Orientation::Unspecified, false, deepLinkScheme);
    // Without a view no session is made, and `onClosed` is dropped uncalled.
    if (!view)
        return false;
    Eng::Log::Info("SurveyHelper.Open: Webview opened");

    auto session = std::make_shared<SurveySession>();
    session->View = view;
    session->OnClosed = std::move(onClosed);
    // The session owns both delegates, so a shared pointer captured in them would keep it alive
    // for good.
    const std::weak_ptr<SurveySession> weak = session;
    session->CompletedListener = Eng::Delegate<>([weak] {
        const auto open = weak.lock();
        if (!open)
            return;
        Eng::Log::Info("SetupSurvey: OnSurvey: OnSurveyCompleted");
        if (WebView* target = open->View.Get())
            target->Close();
    });
    session->ClosedListener = Eng::Delegate<const std::string&>([weak](const std::string&) {
        const auto open = weak.lock();
        if (!open)
            return;
        Eng::Log::Info("SetupSurvey: OnSurvey: OnClosed");
        // The callback is taken out first and run last, when the session is already off the list.
        // `open` keeps the session alive through EndSession.
        std::function<void()> closed = std::move(open->OnClosed);
        EndSession(open);
        if (closed)
            closed();
    });
    SurveyHasCompleted.Add(session->CompletedListener);
    view->HasClosed.Add(session->ClosedListener);
    State().Sessions.push_back(std::move(session));
    return true;
}

bool SurveyHelper::SurveyRewardGiven() { return SaveGameHelper::GetBoolean(REWARD_GIVEN_KEY, false); }

void SurveyHelper::ResetForTests()
{
    SurveyState& state = State();
    if (state.DeepLinkListener) {
        try {
            InitialiserHelper::UnregisterDeepLinkAction(state.DeepLinkListener);
        } catch (const Kestrova::InvalidOperationError&) {
            // No engine any more: the listener went with the initialiser's object.
        }
    }
    // Must precede the reset below, which drops the delegates needed for the removal. The
    // sessions' callbacks are not run, and the saved reward flag is left as it is.
    for (const auto& session : state.Sessions)
        if (WebView* view = session->View.Get())
            view->HasClosed.Remove(session->ClosedListener);
    state = SurveyState();
    SurveyHasCompleted.Clear();
}

} // namespace KestrovaHelper
