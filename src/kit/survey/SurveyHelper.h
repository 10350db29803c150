#pragma once
// The kit's survey: opens the survey page in a web view with the player's id, and grants a
// one-time reward when the page sends the player back through a deep link
// (<scheme>://survey/complete?token=...) whose token is the player id encrypted with the survey key
// (AES-256-ECB, PKCS#7, upper-case hexadecimal). Static; main thread. The facade calls Setup at
// start-up when a survey is configured and Open when the game offers the survey.
//
// The key is a setting supplied by the host; it is held in memory only and never logged.

#include "engine/Delegate.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace KestrovaHelper {

class SurveyHelper {
public:
    static constexpr std::string_view REWARD_GIVEN_KEY = "SurveyHelper_RewardGiven";
    static constexpr std::string_view SURVEY_HOST = "survey";
    static constexpr std::string_view SURVEY_COMPLETE_PATH = "/complete";
    static constexpr std::string_view TOKEN_QUERY = "token";
    static constexpr std::string_view PLAYER_ID_QUERY = "playerid";
    static constexpr std::string_view CLOSE_BUTTON_TEXT = "Close";
    // AES-256 wants a key of exactly this many bytes.
    static constexpr std::size_t SURVEY_KEY_LENGTH = 32;

    SurveyHelper() = delete;

    // Raised once, when a valid completion link grants the reward. Listeners stay until removed
    // or ResetForTests.
    static Eng::Event<> SurveyHasCompleted;

    // Listens to deep links (InitialiserHelper) for the completion link of this player. A second
    // call replaces the first. A key that is not 32 bytes long is refused with an error line (no
    // link will then grant anything). Needs a running engine.
    static void Setup(const std::string& playerId, const std::string& deepLinkScheme, const std::string& surveyKey);

    // Opens surveyUrl + "playerid=" + playerId in a web view. False when the view did not open.
    // Otherwise, when the survey completes the view is closed; when the view closes onClosed
    // (may be null) is called once.
    static bool Open(const std::string& playerId, const std::string& deepLinkScheme, const std::string& surveyUrl,
                     std::function<void()> onClosed);

    // The reward was granted (stored, across launches).
    static bool SurveyRewardGiven();

    // The token a completion link must carry: AES-256-ECB with PKCS#7 padding of the UTF-8 bytes
    // of playerId under the 32 ASCII bytes of surveyKey, as upper-case hexadecimal. None when the
    // key is not 32 bytes long or the crypto library fails.
    static std::optional<std::string> ExpectedToken(std::string_view playerId, std::string_view surveyKey);

    // Tests: forgets the set-up, the open survey and the listeners; the stored flag is left alone.
    static void ResetForTests();
};

} // namespace KestrovaHelper
