#pragma once
// The kit's slot for the operating-system services. The host installs its implementation at
// start-up (the desktop stand-in, a scripted one in tests) and keeps it alive while the kit runs;
// the kit's utilities read it on the main thread.

#include "platform/Os.h"

namespace KestrovaHelper {

class OsPlatform {
public:
    OsPlatform() = delete;

    // Not owned. Returns the one installed before; nullptr uninstalls.
    static Platform::IOs* SetOs(Platform::IOs* os);
    static bool HasOs();
    // Throws Kestrova::InvalidOperationError when none is installed.
    static Platform::IOs& Os();
};

// Installs an implementation for a scope and restores the previous one.
class ScopedOs {
public:
    explicit ScopedOs(Platform::IOs& os) : m_Previous(OsPlatform::SetOs(&os)) {}
    ~ScopedOs() { OsPlatform::SetOs(m_Previous); }
    ScopedOs(const ScopedOs&) = delete;
    ScopedOs& operator=(const ScopedOs&) = delete;

private:
    Platform::IOs* m_Previous;
};

} // namespace KestrovaHelper
