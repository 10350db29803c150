/*
 * Turns an error kind into the word that log lines put before "error"; a value outside the enum
 * reads as "other".
 */
#include "cloud/CloudSaveService.h"

namespace Kav::Metagame::Cloud {

const char* ErrorKindName(e_CloudErrorKind kind)
{
    switch (kind) {
    case e_CloudErrorKind::None:
        return "no";
    case e_CloudErrorKind::Validation:
        return "validation";
    case e_CloudErrorKind::RateLimited:
        return "rate limited";
    case e_CloudErrorKind::Other:
        break;
    }
    return "other";
}

} // namespace Kav::Metagame::Cloud
