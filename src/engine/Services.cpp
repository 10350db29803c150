/*
 * Keeps one process-wide set of service pointers, hands each out as a reference after a null
 * check, and swaps the set whole.
 */
#include "engine/Services.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace Eng {

namespace {

Services::Set g_Services;

// Turns a missing service into a message and an abort, so callers get a reference they need not
// test.
template <class T>
T& Require(T* service, const char* name)
{
    if (!service) {
        std::fprintf(stderr, "engine service '%s' used before the host installed it\n", name);
        std::abort();
    }
    return *service;
}

} // namespace

const Platform::IWallClock& Services::WallClock() { return Require(g_Services.WallClock, "wall clock"); }
Platform::IPreferenceStore& Services::Preferences() { return Require(g_Services.Preferences, "preference store"); }
Platform::IRandom& Services::Random() { return Require(g_Services.Random, "random"); }
Platform::IInput& Services::Input() { return Require(g_Services.Input, "input"); }
Platform::IEngine& Services::Engine() { return Require(g_Services.Engine, "engine"); }

bool Services::HasPreferences() { return g_Services.Preferences != nullptr; }

// Copies pointers only: the set owns nothing, so a service must outlive its time in it.
Services::Set Services::Install(const Set& services)
{
    const Set previous = g_Services;
    g_Services = services;
    return previous;
}

Services::Set Services::Installed() { return g_Services; }

} // namespace Eng
