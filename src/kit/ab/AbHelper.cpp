/*
 * Draws an A/B mode for a player who has none, stores it, and derives the active mode's name and
 * its short hash from the stored text. The configuration's phase prefixes every mode but the
 * default pool, so a mode stored under another phase no longer counts as active. The mode list and
 * the hash are cached in one shared state; whatever changes their source has to drop them.
 */
#include "kit/ab/AbHelper.h"

#include "engine/Services.h"
#include "kit/InvalidOperationError.h"
#include "kit/analytics/AnalyticsHelper.h"
#include "kit/save/SaveGameHelper.h"
#include "kit/util/Md5.h"

#include <algorithm>
#include <cctype>

namespace KestrovaHelper {

namespace {

constexpr std::size_t MODE_HASH_LENGTH = 6;
constexpr int MINIMUM_DRAW_RANGE = 100;
constexpr const char* NOT_INITIALISED_MESSAGE = "Must call Initialise() first";

struct AbState {
    bool Initialised = false;
    Kestrova::AbConfiguration Configuration;
    std::vector<std::string> ModeList; // empty until built
    std::optional<std::string> ModeHash;
    std::optional<std::string> TestActiveMode;
};

AbState& State()
{
    static AbState state;
    return state;
}

std::string PhasePrefix() { return std::string(Kestrova::PhaseName(State().Configuration.abPhase)) + " "; }

} // namespace

void AbHelper::SetConfiguration(Kestrova::AbConfiguration configuration)
{
    State().Configuration = std::move(configuration);
    // Both caches depend on the phase. The stored mode is left alone, so a new phase can make it
    // inactive.
    State().ModeList.clear();
    State().ModeHash.reset();
}

const Kestrova::AbConfiguration& AbHelper::Configuration() { return State().Configuration; }

void AbHelper::Initialise()
{
    if (State().Initialised)
        return;
    // Only a missing key leads to a draw, which keeps a returning player in the same group.
    if (!SaveGameHelper::HasKey(MODE_KEY)) {
        const int r = Eng::Services::Random().Range(0, DrawRange());
        SaveGameHelper::SetString(MODE_KEY, ModeList()[static_cast<std::size_t>(SelectModeIndex(r))]);
    }
    State().Initialised = true;
}

bool AbHelper::IsInitialised() { return State().Initialised; }

std::string AbHelper::Mode()
{
    if (!State().Initialised)
        throw Kestrova::InvalidOperationError(NOT_INITIALISED_MESSAGE);
    return SaveGameHelper::GetString(MODE_KEY);
}

const std::vector<std::string>& AbHelper::ModeList()
{
    AbState& state = State();
    if (state.ModeList.empty()) {
        state.ModeList.emplace_back(DEFAULT_POOL_MODE);
        state.ModeList.push_back(ControlModeName());
        for (const std::string& mode : state.Configuration.modeList)
            state.ModeList.push_back(PhasePrefix() + mode);
    }
    return state.ModeList;
}

std::string AbHelper::ControlModeName()
{
    return std::string(Kestrova::PhaseName(State().Configuration.abPhase)) + std::string(CONTROL_MODE_SUFFIX);
}

bool AbHelper::GetActiveMode(std::string& modeName)
{
    modeName.clear();
    if (State().TestActiveMode) {
        modeName = *State().TestActiveMode;
        return true;
    }
    if (!State().Initialised)
        return false;
    const std::string mode = SaveGameHelper::GetString(MODE_KEY);
    const std::string prefix = PhasePrefix();
    // The control mode needs its own test: "Alpha Control" also starts with the prefix "Alpha "
    // and would otherwise pass as a test mode named "Control".
    if (mode == ControlModeName() || !mode.starts_with(prefix))
        return false;
    modeName = mode.substr(prefix.size());
    return true;
}

std::optional<std::string> AbHelper::ModeHash()
{
    if (State().ModeHash)
        return State().ModeHash;
    std::string modeName;
    // The absence of a mode is not cached, so a call made before Initialise does not hide the hash
    // from later calls.
    if (!GetActiveMode(modeName))
        return std::nullopt;
    std::string hash = Md5::HexDigest(modeName).substr(0, MODE_HASH_LENGTH);
    for (char& c : hash)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    State().ModeHash = hash;
    return State().ModeHash;
}

std::string AbHelper::ModeHashSuffix()
{
    const auto hash = ModeHash();
    return hash ? "." + *hash : std::string();
}

void AbHelper::ReportMode() { AnalyticsHelper::SetAbMode(Mode()); }

int AbHelper::DrawRange()
{
    const int modes = static_cast<int>(ModeList().size());
    const int percentage = std::max(0, State().Configuration.individualPercentage);
    // Above 100 in total, the range grows to fit every group: 5 % with five modes needs 20 and
    // stays at 100, 30 % needs 120. The default pool then has no share left.
    return std::max(MINIMUM_DRAW_RANGE, percentage * (modes - 1));
}

int AbHelper::SelectModeIndex(int r)
{
    const int modes = static_cast<int>(ModeList().size());
    const int percentage = State().Configuration.individualPercentage;
    // Index 0, the default pool, takes what the others leave. With 5 % and five modes, r from 0 to
    // 4 gives 1 (control), 5 to 9 gives 2, and 20 or more gives 0.
    for (int i = 1; i < modes; ++i)
        if (r < i * percentage)
            return i;
    return 0;
}

void AbHelper::DebugSetMode(std::string_view modeName)
{
    SaveGameHelper::SetString(MODE_KEY, PhasePrefix() + std::string(modeName));
    State().ModeHash.reset();
}

void AbHelper::DebugResetMode()
{
    SaveGameHelper::DeleteKey(MODE_KEY);
    State().ModeHash.reset();
}

void AbHelper::SetActiveModeForTests(std::string modeName)
{
    State().TestActiveMode = std::move(modeName);
    State().ModeHash.reset();
}

void AbHelper::ResetForTests() { State() = AbState(); }

} // namespace KestrovaHelper
