// Feeds arbitrary completion links to the survey's link check, the path a link from outside takes
// to the reward: a link is delivered as the system delivers deep links, and only the link that
// carries the token of this player under this key may grant the reward. The input also supplies
// the player id, so the token computation meets arbitrary bytes too.

#include "FuzzSupport.h"

#include "kit/save/SaveGameHelper.h"
#include "kit/survey/SurveyHelper.h"
#include "kit/util/InitialiserHelper.h"

#include "engine/GameObject.h"

#include <string>

namespace {

constexpr const char* SURVEY_KEY = "0123456789abcdef0123456789ABCDEF";
constexpr const char* SCHEME = "kavfuzz";

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace KestrovaHelper;
    KavFuzz::FuzzEngine::Get();
    const std::string_view input = KavFuzz::Text(data, size);
    // "player id\nlink".
    const auto newline = input.find('\n');
    const std::string playerId(newline == std::string_view::npos ? std::string_view("player") : input.substr(0, newline));
    const std::string link(newline == std::string_view::npos ? input : input.substr(newline + 1));

    const auto token = SurveyHelper::ExpectedToken(playerId, SURVEY_KEY);
    if (!token)
        KavFuzz::Broken("no token for a key of the right length");
    if (SurveyHelper::ExpectedToken(playerId, "short"))
        KavFuzz::Broken("a token for a key of the wrong length");

    SaveGameHelper::DeleteKey(SurveyHelper::REWARD_GIVEN_KEY);
    SurveyHelper::Setup(playerId, SCHEME, SURVEY_KEY);
    InitialiserHelper::DeliverDeepLink(link);
    const bool granted = SurveyHelper::SurveyRewardGiven();
    const std::string expected = std::string(SCHEME) + "://survey/complete?token=" + *token;
    // The token compares without regard to case.
    if (granted && Lower(link).find(Lower(*token)) == std::string::npos)
        KavFuzz::Broken("a link without the player's token granted the reward");

    // The one right link always grants it.
    SaveGameHelper::DeleteKey(SurveyHelper::REWARD_GIVEN_KEY);
    InitialiserHelper::DeliverDeepLink(expected);
    if (!SurveyHelper::SurveyRewardGiven())
        KavFuzz::Broken("the right completion link granted nothing");
    SurveyHelper::ResetForTests();
    // The links of this input go with their keeper: the next input starts from none.
    Eng::Engine& engine = Eng::Engine::Current();
    engine.Destroy(&InitialiserHelper::Create().GetGameObject());
    engine.Tick(0.02);
    InitialiserHelper::ResetForTests();
    return 0;
}
