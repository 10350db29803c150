/*
 * Hands out process-wide delegate tokens from 1; 0 means no token.
 */
#include "engine/Delegate.h"

namespace Eng::Detail {

uint64_t NextDelegateToken()
{
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace Eng::Detail
