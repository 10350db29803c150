/*
 * Maps a mode text to an A/B state and compares it with the one state held for the process. That
 * state changes only through SetAbState and ResetForTests; checking a mode never alters it.
 */
#include "metagame/ab/KestrovaAbManager.h"

#include "engine/Log.h"

namespace Kav::Metagame {

namespace {

KestrovaAbManager::e_ABState g_AbState = KestrovaAbManager::e_ABState::Default;
// The mode string whose conversion was logged last: every load of the save checks the mode again,
// and a save without one (the usual case) is no news.
std::string g_LoggedAbMode;

} // namespace

KestrovaAbManager::e_ABState KestrovaAbManager::AbState() { return g_AbState; }

void KestrovaAbManager::SetAbState(e_ABState state) { g_AbState = state; }

KestrovaAbManager::e_ABState KestrovaAbManager::GetABStateFromString(std::optional<std::string_view> text)
{
    if (!text)
        return e_ABState::Default;
    const std::string delta(DELTA);
    // The whole text must match, including case: "Delta Chapters" gives Default, as does
    // "chapters" without the "Delta " in front.
    if (*text == delta + std::string(DELTA_CHAPTERS))
        return e_ABState::Chapters;
    if (*text == delta + std::string(DELTA_CLOUD_SAVE))
        return e_ABState::CloudSave;
    return e_ABState::Default;
}

std::string_view KestrovaAbManager::StateName(e_ABState state)
{
    switch (state) {
    case e_ABState::Default: return "Default";
    case e_ABState::Chapters: return "Chapters";
    case e_ABState::CloudSave: return "CloudSave";
    }
    return "Unknown";
}

bool KestrovaAbManager::IsABModeValid(std::string_view abMode)
{
    const e_ABState state = GetABStateFromString(abMode);
    // Only the latest mode is remembered, so a repeated text is logged once, while A, B, A is
    // logged three times.
    if (!abMode.empty() && abMode != g_LoggedAbMode) {
        g_LoggedAbMode = std::string(abMode);
        Eng::Log::Info("Converting provided ab mode string (" + std::string(abMode) + ") to AB state: " +
                       std::string(StateName(state)));
    }
    // An empty mode converts to Default, so it is valid while the state is Default and a mismatch
    // once the state is CloudSave.
    if (state == g_AbState)
        return true;
    Eng::Log::Info("Provided AB mode string does not match current AB mode");
    return false;
}

void KestrovaAbManager::InitializeAbManager() {}

void KestrovaAbManager::ResetForTests()
{
    g_AbState = e_ABState::Default;
    g_LoggedAbMode.clear();
}

} // namespace Kav::Metagame
