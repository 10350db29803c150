/*
 * Keeps one process-wide pointer to the OS service.
 */
#include "kit/util/OsPlatform.h"

#include "kit/InvalidOperationError.h"

#include <atomic>

namespace KestrovaHelper {

namespace {

std::atomic<Platform::IOs*> g_Os{nullptr};

} // namespace

// The swap is one atomic step; ScopedOs restores the returned pointer.
Platform::IOs* OsPlatform::SetOs(Platform::IOs* os) { return g_Os.exchange(os); }

bool OsPlatform::HasOs() { return g_Os.load() != nullptr; }

Platform::IOs& OsPlatform::Os()
{
    // Loaded once, so the pointer checked is the one returned.
    Platform::IOs* os = g_Os.load();
    if (!os)
        throw Kestrova::InvalidOperationError("The OS platform service must be installed before use");
    return *os;
}

} // namespace KestrovaHelper
