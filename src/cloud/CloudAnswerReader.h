#pragma once
// Reads the cloud save server's HTTP answers (status and JSON body) into the service's results
// and error kinds. Anything the server did not promise (not JSON, wrong member kinds, keys that
// were not asked for, oversize values) is an error of the third kind, never a crash. Pure
// functions, any thread: the HTTP client calls them on its worker threads.

#include "cloud/CloudSaveService.h"

#include <string>
#include <string_view>
#include <vector>

namespace Kav::Metagame::Cloud::CloudAnswerReader {

inline constexpr std::size_t MAX_VALUE_BYTES = 256u * 1024u;
inline constexpr std::size_t MAX_ID_BYTES = 256u;

// The error of a non-2xx answer: the body's kind when it names one, else by status (400 and 413
// validation, 429 rate limited, anything else other).
CloudError ReadError(int status, std::string_view body);
// A sign-in's "recoveryCode" is a code in the form shown (IsShownRecoveryCode) when the server made
// it or was just sent it, else the empty string (RecoveryCode then stays empty).
CloudResult<SignInAnswer> ReadSignIn(int status, std::string_view body);
// The answer of a request for a fresh recovery code: {"recoveryCode": "<code as shown>"}.
CloudResult<std::string> ReadRecoveryCode(int status, std::string_view body);
// Four groups of four characters of 0-9 A-Z without I, L, O and U, joined by dashes.
bool IsShownRecoveryCode(std::string_view text);
CloudResult<std::string> ReadPlayer(int status, std::string_view body);
CloudResult<int> ReadSave(int status, std::string_view body);
// Only the requested keys are kept; their values must be texts of at most MAX_VALUE_BYTES.
CloudResult<CloudEntries> ReadLoad(int status, std::string_view body, const std::vector<std::string>& requestedKeys);

} // namespace Kav::Metagame::Cloud::CloudAnswerReader
