/*
 * Each reader of an answer follows the same path: a status outside 200 to 299 goes to ReadError, a
 * good one has its body parsed and its members checked in turn, and the first check that fails
 * ends it with a Malformed error naming what was wrong. Values that passed are copied out of the
 * parsed JSON, so a result holds nothing that points into it. The functions share no state and
 * need no order of calls.
 */
#include "cloud/CloudAnswerReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Kav::Metagame::Cloud::CloudAnswerReader {

namespace {

using Json = nlohmann::json;

bool IsSuccess(int status) { return status >= 200 && status < 300; }

// With exceptions off, text that is not JSON, an empty body included, gives a discarded value
// instead of a throw. Such a value is not an object, so the callers' is_object checks cover both
// cases.
Json Parse(std::string_view body)
{
    return Json::parse(body.begin(), body.end(), nullptr, false);
}

// Unreachable stays false in this error, since an answer did come.
template <class T>
CloudResult<T> Malformed(std::string_view what)
{
    return CloudResult<T>::Failure(e_CloudErrorKind::Other, "unreadable answer: " + std::string(what));
}

// A text member of at most maxBytes, else nothing.
const std::string* TextMember(const Json& object, const char* name, std::size_t maxBytes)
{
    const auto found = object.find(name);
    if (found == object.end() || !found->is_string())
        return nullptr;
    // Taken by reference, so the returned pointer leads into object and is valid only while that
    // JSON value lives unchanged. The limit counts bytes of the decoded text, not characters.
    const std::string& text = found->get_ref<const std::string&>();
    // An overlong text gives the same null as an absent or non-text member, so callers cannot tell
    // these apart.
    return text.size() <= maxBytes ? &text : nullptr;
}

} // namespace

bool IsShownRecoveryCode(std::string_view text)
{
    // Upper case only: a lower-case letter fails the search below, as nothing here folds case.
    constexpr std::string_view ALPHABET = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    // Four groups of four and three dashes: 4 * 4 + 3 = 19.
    if (text.size() != 19)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Dashes belong at indexes 4, 9 and 14; the next would be 19, just past the end.
        const bool dashPlace = i % 5 == 4;
        if (dashPlace ? text[i] != '-' : ALPHABET.find(text[i]) == std::string_view::npos)
            return false;
    }
    return true;
}

CloudError ReadError(int status, std::string_view body)
{
    CloudError error;
    // This kind stands whenever the body is not a JSON object, has no error object or names a kind
    // not known below.
    error.Kind = status == 400 || status == 413 ? e_CloudErrorKind::Validation
                 : status == 429               ? e_CloudErrorKind::RateLimited
                                               : e_CloudErrorKind::Other;
    error.Message = "HTTP " + std::to_string(status);
    const Json json = Parse(body);
    if (!json.is_object())
        return error;
    const auto found = json.find("error");
    if (found == json.end() || !found->is_object())
        return error;
    // A known kind in the body wins over the status: a 400 whose kind is "other" ends as Other.
    if (const std::string* kind = TextMember(*found, "kind", MAX_ID_BYTES)) {
        if (*kind == "validation")
            error.Kind = e_CloudErrorKind::Validation;
        else if (*kind == "rate_limited")
            error.Kind = e_CloudErrorKind::RateLimited;
        else if (*kind == "other")
            error.Kind = e_CloudErrorKind::Other;
    }
    // A message over 1024 bytes is left out whole, not cut; the text then stays at "HTTP 500", for
    // example.
    if (const std::string* message = TextMember(*found, "message", 1024))
        error.Message += ": " + *message;
    return error;
}

CloudResult<SignInAnswer> ReadSignIn(int status, std::string_view body)
{
    // ReadError sets one of the three real kinds, so a result built from it is never Ok.
    if (!IsSuccess(status)) {
        const CloudError error = ReadError(status, body);
        return CloudResult<SignInAnswer>{std::nullopt, error};
    }
    const Json json = Parse(body);
    if (!json.is_object())
        return Malformed<SignInAnswer>("sign-in answer is not an object");
    const std::string* playerId = TextMember(json, "playerId", MAX_ID_BYTES);
    const std::string* token = TextMember(json, "sessionToken", MAX_ID_BYTES);
    if (!playerId || !token || playerId->empty() || token->empty())
        return Malformed<SignInAnswer>("sign-in answer lacks its ids");
    // The member must be there even when there is no code to tell: an empty text is accepted, a
    // missing one fails the sign-in.
    const std::string* recovery = TextMember(json, "recoveryCode", MAX_ID_BYTES);
    if (!recovery)
        return Malformed<SignInAnswer>("sign-in answer lacks its recovery code member");
    if (!recovery->empty() && !IsShownRecoveryCode(*recovery))
        return Malformed<SignInAnswer>("sign-in answer has a recovery code of the wrong form");
    return CloudResult<SignInAnswer>::Success({*playerId, *token, *recovery});
}

CloudResult<std::string> ReadRecoveryCode(int status, std::string_view body)
{
    if (!IsSuccess(status))
        return CloudResult<std::string>{std::nullopt, ReadError(status, body)};
    const Json json = Parse(body);
    if (!json.is_object())
        return Malformed<std::string>("recovery code answer is not an object");
    const std::string* code = TextMember(json, "recoveryCode", MAX_ID_BYTES);
    if (!code || !IsShownRecoveryCode(*code))
        return Malformed<std::string>("recovery code answer lacks its code");
    return CloudResult<std::string>::Success(*code);
}

CloudResult<std::string> ReadPlayer(int status, std::string_view body)
{
    if (!IsSuccess(status))
        return CloudResult<std::string>{std::nullopt, ReadError(status, body)};
    const Json json = Parse(body);
    if (!json.is_object())
        return Malformed<std::string>("player answer is not an object");
    const std::string* playerId = TextMember(json, "playerId", MAX_ID_BYTES);
    if (!playerId || playerId->empty())
        return Malformed<std::string>("player answer lacks its id");
    return CloudResult<std::string>::Success(*playerId);
}

CloudResult<int> ReadSave(int status, std::string_view body)
{
    if (!IsSuccess(status))
        return CloudResult<int>{std::nullopt, ReadError(status, body)};
    const Json json = Parse(body);
    if (!json.is_object())
        return Malformed<int>("save answer is not an object");
    const auto saved = json.find("saved");
    // A number written as 3.0 is not an integer here and is refused. The range check comes before
    // the cast to int below, so the count is sure to fit.
    if (saved == json.end() || !saved->is_number_integer() || saved->get<int64_t>() < 0 ||
        saved->get<int64_t>() > 1'000'000)
        return Malformed<int>("save answer lacks its count");
    return CloudResult<int>::Success(static_cast<int>(saved->get<int64_t>()));
}

CloudResult<CloudEntries> ReadLoad(int status, std::string_view body, const std::vector<std::string>& requestedKeys)
{
    if (!IsSuccess(status))
        return CloudResult<CloudEntries>{std::nullopt, ReadError(status, body)};
    const Json json = Parse(body);
    if (!json.is_object())
        return Malformed<CloudEntries>("load answer is not an object");
    const auto entries = json.find("entries");
    if (entries == json.end() || !entries->is_object())
        return Malformed<CloudEntries>("load answer lacks its entries");
    CloudEntries found;
    for (const auto& [key, value] : entries->items()) {
        // Keys that were not asked for are no business of this answer.
        if (std::find(requestedKeys.begin(), requestedKeys.end(), key) == requestedKeys.end())
            continue;
        // Checked after the key filter, so a bad value under an unrequested key is skipped, while
        // one bad requested value fails the whole load instead of passing on a partial set.
        if (!value.is_string() || value.get_ref<const std::string&>().size() > MAX_VALUE_BYTES)
            return Malformed<CloudEntries>("entry " + key + " is not a text of at most 256 KiB");
        found[key] = value.get<std::string>();
    }
    // An empty entries object ends here too: a success with an empty map, not an error.
    return CloudResult<CloudEntries>::Success(std::move(found));
}

} // namespace Kav::Metagame::Cloud::CloudAnswerReader
