// Feeds arbitrary status codes and bodies to the cloud client's reading of the server's answers.
// Whatever it makes of them must hold to the client's promises: a result is either a value or an
// error of a named kind, a load keeps only the keys it asked for, no value exceeds its bound, and a
// recovery code taken from an answer has the form the server shows codes in.

#include "cloud/CloudAnswerReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace Kav::Metagame::Cloud;

template <class T>
void Check(const CloudResult<T>& result)
{
    if (result.Value.has_value() == (result.Error.Kind != e_CloudErrorKind::None))
        std::abort(); // a value and an error, or neither
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes choose the status: the interesting ones and anything from 0 to 999.
    const int status = (data[0] << 8 | data[1]) % 1000;
    const std::string_view body(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::vector<std::string> keys = {"currencies", "gameData"};

    const CloudResult<SignInAnswer> signIn = CloudAnswerReader::ReadSignIn(status, body);
    Check(signIn);
    if (signIn.Value && !signIn.Value->RecoveryCode.empty() &&
        !CloudAnswerReader::IsShownRecoveryCode(signIn.Value->RecoveryCode))
        std::abort();
    const CloudResult<std::string> fresh = CloudAnswerReader::ReadRecoveryCode(status, body);
    Check(fresh);
    if (fresh.Value && !CloudAnswerReader::IsShownRecoveryCode(*fresh.Value))
        std::abort();
    Check(CloudAnswerReader::ReadPlayer(status, body));
    Check(CloudAnswerReader::ReadSave(status, body));
    const CloudResult<CloudEntries> load = CloudAnswerReader::ReadLoad(status, body, keys);
    Check(load);
    if (load.Value)
        for (const auto& [key, value] : *load.Value)
            if ((key != keys[0] && key != keys[1]) || value.size() > CloudAnswerReader::MAX_VALUE_BYTES)
                std::abort();
    const CloudError error = CloudAnswerReader::ReadError(status, body);
    if (error.Kind == e_CloudErrorKind::None)
        std::abort(); // an error without a kind
    return 0;
}
