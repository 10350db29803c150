/*
 * Keeps the kit's values in one in-memory map and writes it as JSON text to the preference store
 * after changes. Setters go through Set and typed getters through Find, and both reach the map by
 * Contents, which has Activate load it first. A change sets Dirty; Save, run at frame end, on
 * pause, or straight from SetDirty while paused, writes and clears it. Save and Import both ask
 * MayReplaceStoredText before writing, so that unreadable stored text is moved aside before it is
 * overwritten. The state is one StoreState for the process, used with no lock, so calls must stay
 * on one thread.
 */
#include "kit/save/SaveGameHelper.h"

#include "engine/Delegate.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "kit/InvalidOperationError.h"
#include "kit/save/PauseHelper.h"
#include "kit/save/SaveGameJson.h"

#include <cmath>
#include <optional>

namespace KestrovaHelper {

namespace {

struct StoreState {
    // Stops Set only: DeleteKey, DeleteAll and Import still change the map when this is false.
    bool SavingEnabled = true;
    bool Dirty = false;
    bool ApplicationPaused = false;
    // Empty until Activate has loaded the store; a loaded store with no keys is an engaged
    // optional holding an empty map.
    std::optional<SaveMap> Map;
    // Both delegates are kept so that ResetForTests can remove the very listeners that Activate
    // added.
    Eng::Delegate<bool> PauseListener;
    Eng::Delegate<> FrameEndListener;
    // The stored text that did not parse, until it has been moved to the backup key.
    std::optional<std::string> DamagedText;
    // Nothing is written for the rest of the process (the stored value could not be kept aside).
    bool MemoryOnly = false;
};

// Whether key holds text: a key of another type reads as the default, and no text reads as both.
bool HoldsText(const Platform::IPreferenceStore& store, std::string_view key)
{
    // Two different defaults tell a stored text from a fallback. The text "a" equals the first
    // default but not the second, so it counts as text; a number gives back "a" and then "b", so
    // neither test holds.
    return store.GetString(key, "a") != "a" || store.GetString(key, "b") != "b";
}

StoreState& State()
{
    // Built on first use, so it does not depend on the order in which static objects of other
    // files are set up.
    static StoreState state;
    return state;
}

SaveMap& Contents()
{
    // Activate either fills Map or throws, which is what makes the dereference below valid.
    SaveGameHelper::Activate();
    return *State().Map;
}

Platform::IPreferenceStore& Preferences() { return Eng::Services::Preferences(); }

std::string ToString(std::string_view text) { return std::string(text); }

// Values read back from text keep non-finite reals as these strings; the real getters take them.
std::optional<double> NonFinite(const SaveValue& value)
{
    // The match is exact: "NaN" converts, while "nan" or "+Infinity" gives nullopt and the getter
    // treats the value as an ordinary string.
    const auto* text = std::get_if<std::string>(&value);
    if (!text)
        return std::nullopt;
    if (*text == "NaN")
        return std::nan("");
    if (*text == "Infinity")
        return HUGE_VAL;
    if (*text == "-Infinity")
        return -HUGE_VAL;
    return std::nullopt;
}

// A double outside the range of float converts to the infinity of its sign, not to undefined
// behaviour.
float ToFloat(double value)
{
    // The range test comes before the cast: 1e300 gives infinity and -1e300 gives minus infinity.
    // NaN and infinities are not finite, so they skip it and convert directly.
    if (std::isfinite(value) && std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// Being noreturn, it can end a getter without a return after it. For the key "coins" read by
// GetDouble the message is "Get: coins: Reading Double from a null value".
[[noreturn]] void ThrowNull(std::string_view key, std::string_view requested)
{
    throw SaveGameValueError(e_SaveGameValueError::e_NullValue,
                             "Get: " + ToString(key) + ": Reading " + ToString(requested) + " from a null value");
}

} // namespace

// Loads the store once and subscribes to PauseHelper; later calls return at the first test. Any
// failure to read ends in an empty map, not in an exception to the caller.
void SaveGameHelper::Activate()
{
    StoreState& state = State();
    if (state.Map)
        return;
    // Tested before anything is changed, so a call made too early throws and a later one can still
    // load.
    if (!Eng::Engine::HasCurrent() || !Eng::Services::HasPreferences())
        throw Kestrova::InvalidOperationError("SaveGameHelper: no engine is running");
    PauseHelper::Activate();

    SaveMap map;
    const Platform::IPreferenceStore& preferences = Preferences();
    if (preferences.HasKey(SAVE_GAME_KEY) && !HoldsText(preferences, SAVE_GAME_KEY)) {
        // Another program or an old build wrote a number there; writing text over it would lose it.
        Eng::Log::Error("SaveGameHelper: the preference key " + std::string(SAVE_GAME_KEY) +
                        " holds a value that is not text; it is left as it is and the kit's store is kept in "
                        "memory only");
        state.MemoryOnly = true;
    } else if (const std::string text = preferences.GetString(SAVE_GAME_KEY, ""); !text.empty()) {
        // An absent key and an empty text both skip this branch and start an empty store, with
        // nothing to back up.
        std::string error;
        if (!SaveGameJson::Read(text, map, error)) {
            Eng::Log::Exception("SaveGameHelper: cannot read the saved store: " + error + "; it is kept under " +
                                std::string(DAMAGED_BACKUP_KEY) + " before the store is written again");
            // Drops whatever the failed read put into map, so that no part of a damaged store is
            // mixed with new values.
            map.clear();
            state.DamagedText = text;
        }
    }
    // An engaged Map is what marks the store as loaded. A throw above this line leaves it empty,
    // and the next call loads again.
    state.Map = std::move(map);
    state.PauseListener = Eng::Delegate<bool>(&SaveGameHelper::OnPause);
    PauseHelper::OnPause.Add(state.PauseListener);
    state.FrameEndListener = Eng::Delegate<>(&SaveGameHelper::OnFrameEnd);
    PauseHelper::OnFrameEnd.Add(state.FrameEndListener);
}

// Decides whether SAVE_GAME_KEY may be overwritten, and does the pending backup on the way. The
// backup is set before the caller writes, because the damaged text would otherwise be lost.
bool SaveGameHelper::MayReplaceStoredText()
{
    StoreState& state = State();
    if (state.MemoryOnly)
        return false;
    if (!state.DamagedText)
        return true;
    Platform::IPreferenceStore& preferences = Preferences();
    // Three cases: no backup yet, so the text is copied there; a backup with the same text, which
    // counts as already moved; anything else under that key, which is not overwritten and ends all
    // writing.
    if (!preferences.HasKey(DAMAGED_BACKUP_KEY)) {
        preferences.SetString(DAMAGED_BACKUP_KEY, *state.DamagedText);
        Eng::Log::Warning("SaveGameHelper: the unreadable store was moved to " + std::string(DAMAGED_BACKUP_KEY));
    } else if (!HoldsText(preferences, DAMAGED_BACKUP_KEY) ||
               preferences.GetString(DAMAGED_BACKUP_KEY, "") != *state.DamagedText) {
        Eng::Log::Error("SaveGameHelper: " + std::string(DAMAGED_BACKUP_KEY) +
                        " already keeps another unreadable store; the unreadable " + std::string(SAVE_GAME_KEY) +
                        " is left as it is and the kit's store is kept in memory only");
        state.MemoryOnly = true;
        return false;
    }
    // With the text set aside, later calls pass at the test above without touching the backup key
    // again.
    state.DamagedText.reset();
    return true;
}

bool SaveGameHelper::HasKey(std::string_view key)
{
    const SaveMap& map = Contents();
    return map.find(key) != map.end();
}

void SaveGameHelper::DeleteKey(std::string_view key)
{
    SaveMap& map = Contents();
    // Erases by the iterator of the lookup, so an absent key leaves the map as it was.
    if (const auto found = map.find(key); found != map.end())
        map.erase(found);
    SetDirty();
}

void SaveGameHelper::DeleteAll()
{
    Contents().clear();
    SetDirty();
}

// Does nothing when Dirty is false, so extra calls cost no write. Contents comes first, so even an
// early call loads the store and needs a running engine.
void SaveGameHelper::Save()
{
    const SaveMap& map = Contents();
    StoreState& state = State();
    if (!state.Dirty)
        return;
    if (!MayReplaceStoredText()) {
        // Cleared although nothing was written, so that frame ends do not keep retrying a store
        // that stays in memory.
        state.Dirty = false;
        return;
    }
    Preferences().SetString(SAVE_GAME_KEY, SaveGameJson::Write(map));
    // Cleared only after SetString has returned; if that throws, the change stays marked for the
    // next attempt.
    state.Dirty = false;
}

bool SaveGameHelper::Import(std::string_view saveGame)
{
    SaveMap& map = Contents();
    // Parsed into a separate map, so a text that fails halfway leaves the current contents
    // untouched.
    SaveMap imported;
    if (!saveGame.empty()) {
        std::string error;
        if (!SaveGameJson::Read(saveGame, imported, error)) {
            // Keeping what we have: replacing a player's store by nothing would lose it.
            Eng::Log::Exception("SaveGameHelper: cannot import the store: " + error);
            return false;
        }
    }
    map = std::move(imported);
    // Still a success: the imported values are in use in memory even if they may not be written.
    if (!MayReplaceStoredText())
        return true;
    Preferences().SetString(SAVE_GAME_KEY, saveGame);
    Preferences().Save();
    return true;
}

// Serialises the map in memory, so changes that are not yet written are included.
std::string SaveGameHelper::Export() { return SaveGameJson::Write(Contents()); }

void SaveGameHelper::DisableSaving()
{
    Activate();
    State().SavingEnabled = false;
}

bool SaveGameHelper::SavingEnabled()
{
    Activate();
    return State().SavingEnabled;
}

bool SaveGameHelper::IsDirty()
{
    Activate();
    return State().Dirty;
}

bool SaveGameHelper::IsMemoryOnly()
{
    // The answer can turn from false to true later: a conflict over the backup key shows up only
    // at the first attempt to write.
    Activate();
    return State().MemoryOnly;
}

// Works on State directly, not through Contents, so it neither loads a store nor needs an engine.
// Changes not yet written are dropped.
void SaveGameHelper::ResetForTests()
{
    StoreState& state = State();
    if (state.PauseListener)
        PauseHelper::OnPause.Remove(state.PauseListener);
    if (state.FrameEndListener)
        PauseHelper::OnFrameEnd.Remove(state.FrameEndListener);
    state = StoreState{};
}

// The common end of the typed setters. The store is loaded even when saving is disabled, so a
// missing engine still throws. An existing value is replaced whatever its type: SetInt over a
// string makes GetString on that key throw.
void SaveGameHelper::Set(std::string_view key, SaveValue value)
{
    SaveMap& map = Contents();
    if (!State().SavingEnabled)
        return;
    map.insert_or_assign(std::string(key), std::move(value));
    SetDirty();
}

// The pointer leads into the map itself. It is valid until the key is deleted or the map is
// cleared or replaced, so callers should use it at once.
const SaveValue* SaveGameHelper::Find(std::string_view key)
{
    const SaveMap& map = Contents();
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

void SaveGameHelper::ThrowTypeMismatch(std::string_view key, const SaveValue& stored, std::string_view requested)
{
    throw SaveGameValueError(e_SaveGameValueError::e_TypeMismatch, "Get: " + ToString(key) + ": Reading " +
                                                                       ToString(requested) +
                                                                       " from a key of type: " + SaveValueTypeName(stored));
}

// Serves GetEnumeration, which checks the range of its own type afterwards. Both widths are taken
// because SetInt stores 32 bits and SetEnumeration 64; an absent key gives nullopt, so the default
// is chosen by the caller.
std::optional<int64_t> SaveGameHelper::GetIntegerValue(std::string_view key)
{
    const SaveValue* stored = Find(key);
    if (!stored)
        return std::nullopt;
    if (const auto* narrow = std::get_if<int32_t>(stored))
        return *narrow;
    if (const auto* wide = std::get_if<int64_t>(stored))
        return *wide;
    if (std::holds_alternative<std::monostate>(*stored))
        ThrowNull(key, "Enumeration");
    ThrowTypeMismatch(key, *stored, "Enumeration");
}

void SaveGameHelper::SetDirty()
{
    StoreState& state = State();
    state.Dirty = true;
    // While paused, each change is written at once instead of waiting for a frame end. Save does
    // not call SetDirty, so this cannot recurse.
    if (state.ApplicationPaused)
        Save();
}

void SaveGameHelper::OnPause(bool paused)
{
    // Set before Save, and on resume merely cleared, which brings back one write per frame.
    State().ApplicationPaused = paused;
    if (paused)
        Save();
}

void SaveGameHelper::OnFrameEnd()
{
    if (State().Dirty)
        Save();
}

// Booleans.

void SaveGameHelper::SetBoolean(std::string_view key, bool value) { Set(key, value); }

// The default stands in for an absent key only; a null or a value of another type throws.
bool SaveGameHelper::GetBoolean(std::string_view key, bool defaultValue)
{
    const SaveValue* stored = Find(key);
    if (!stored)
        return defaultValue;
    if (const auto* value = std::get_if<bool>(stored))
        return *value;
    if (std::holds_alternative<std::monostate>(*stored))
        ThrowNull(key, "Boolean");
    ThrowTypeMismatch(key, *stored, "Boolean");
}

void SaveGameHelper::SetNullableBoolean(std::string_view key, std::optional<bool> value)
{
    // This test is needed because DeleteKey ignores the disabled flag: without it, passing nullopt
    // would erase the key even after DisableSaving.
    if (!SavingEnabled())
        return;
    if (!value)
        DeleteKey(key);
    else
        SetBoolean(key, *value);
}

std::optional<bool> SaveGameHelper::GetNullableBoolean(std::string_view key)
{
    if (!HasKey(key))
        return std::nullopt;
    return GetBoolean(key, false);
}

bool SaveGameHelper::GetOrSetBoolen(std::string_view key, bool value)
{
    if (HasKey(key))
        return GetBoolean(key, value);
    // Ignored when saving is disabled, yet the caller still gets value back.
    SetBoolean(key, value);
    return value;
}

// Strings.

void SaveGameHelper::SetString(std::string_view key, std::string_view value)
{
    // The alternative is named because std::string converts from a string_view only explicitly.
    Set(key, SaveValue(std::in_place_type<std::string>, value));
}

std::string SaveGameHelper::GetString(std::string_view key, std::string_view defaultValue)
{
    const SaveValue* stored = Find(key);
    if (!stored)
        return std::string(defaultValue);
    if (const auto* value = std::get_if<std::string>(stored))
        return *value;
    // Null gives an empty string here, not defaultValue, which is kept for an absent key.
    if (std::holds_alternative<std::monostate>(*stored))
        return {};
    ThrowTypeMismatch(key, *stored, "String");
}

std::string SaveGameHelper::GetOrSetString(std::string_view key, std::string_view value)
{
    if (HasKey(key))
        return GetString(key, value);
    SetString(key, value);
    return std::string(value);
}

// 32-bit integers.

void SaveGameHelper::SetInt(std::string_view key, int32_t value) { Set(key, value); }

int32_t SaveGameHelper::GetInt(std::string_view key, int32_t defaultValue)
{
    const SaveValue* stored = Find(key);
    if (!stored)
        return defaultValue;
    if (const auto* narrow = std::get_if<int32_t>(stored))
        return *narrow;
    if (const auto* wide = std::get_if<int64_t>(stored)) {
        // Compared in 64 bits before narrowing: 3000000000 exceeds 2147483647 and throws
        // e_Overflow, while 5 passes and is returned as an int32_t.
        if (*wide < std::numeric_limits<int32_t>::min() || *wide > std::numeric_limits<int32_t>::max())
            throw SaveGameValueError(e_SaveGameValueError::e_Overflow,
                                     "Get: " + ToString(key) + ": value is too large for an Int32");
        return static_cast<int32_t>(*wide);
    }
    // Null ends up here too, so unlike GetLong this getter does not throw for it.
    Eng::Log::Warning("Get: " + ToString(key) + ": Reading integer from a key of type: " + SaveValueTypeName(*stored));
    return defaultValue;
}

void SaveGameHelper::SetNullableInt(std::string_view key, std::optional<int32_t> value)
{
    if (!SavingEnabled())
        return;
    if (!value)
        DeleteKey(key);
    else
        SetInt(key, *value);
}

std::optional<int32_t> SaveGameHelper::GetNullableInt(std::string_view key)
{
    if (!HasKey(key))
        return std::nullopt;
    // A present key of another kind, such as a string, gives 0 with a warning, not nullopt.
    return GetInt(key, 0);
}

int32_t SaveGameHelper::GetOrSetInt(std::string_view key, int32_t value)
{
    if (HasKey(key))
        return GetInt(key, value);
    SetInt(key, value);
    return value;
}

// 32-bit reals.

void SaveGameHelper::SetFloat(std::string_view key, float value) { Set(key, value); }

float SaveGameHelper::GetFloat(std::string_view key, float defaultValue)
{
    const SaveValue* stored = Find(key);
    if (!stored)
        return defaultValue;
    if (const auto* narrow = std::get_if<float>(stored))
        return *narrow;
    if (const auto* wide = std::get_if<double>(stored))
        return ToFloat(*wide);
    // Comes before the warning because NaN or an infinity is a string once the store has been read
    // back from text.
    if (const auto special = NonFinite(*stored))
        return static_cast<float>(*special);
    Eng::Log::Warning("Get: " + ToString(key) + ": Reading float from a key of type: " + SaveValueTypeName(*stored));
    return defaultValue;
}

void SaveGameHelper::SetNullableFloat(std::string_view key, std::optional<float> value)
{
    if (!SavingEnabled())
        return;
    if (!value)
        DeleteKey(key);
    else
        SetFloat(key, *value);
}

std::optional<float> SaveGameHelper::GetNullableFloat(std::string_view key)
{
    if (!HasKey(key))
        return std::nullopt;
    return GetFloat(key, 0.0f);
}

float SaveGameHelper::GetOrSetFloat(std::string_view key, float value)
{
    if (HasKey(key))
        return GetFloat(key, value);
    SetFloat(key, value);
    return value;
}

// 64-bit reals.

void SaveGameHelper::SetDouble(std::string_view key, double value) { Set(key, value); }

// A value held as float, as SetFloat stores it, is a type mismatch here; GetFloat is the getter
// that takes both widths.
double SaveGameHelper::GetDouble(std::string_view key, double defaultValue)
{
    const SaveValue* stored = Find(key);
    if (!stored)
        return defaultValue;
    if (const auto* value = std::get_if<double>(stored))
        return *value;
    if (const auto special = NonFinite(*stored))
        return *special;
    if (std::holds_alternative<std::monostate>(*stored))
        ThrowNull(key, "Double");
    ThrowTypeMismatch(key, *stored, "Double");
}

void SaveGameHelper::SetNullableDouble(std::string_view key, std::optional<double> value)
{
    if (!SavingEnabled())
        return;
    if (!value)
        DeleteKey(key);
    else
        SetDouble(key, *value);
}

std::optional<double> SaveGameHelper::GetNullableDouble(std::string_view key)
{
    if (!HasKey(key))
        return std::nullopt;
    return GetDouble(key, 0.0);
}

double SaveGameHelper::GetOrSetDouble(std::string_view key, double value)
{
    if (HasKey(key))
        return GetDouble(key, value);
    SetDouble(key, value);
    return value;
}

// 64-bit integers.

void SaveGameHelper::SetLong(std::string_view key, int64_t value) { Set(key, value); }

// Takes 64 bits only: an int32_t put in by SetInt during this run throws, whereas GetInt reads
// either width.
int64_t SaveGameHelper::GetLong(std::string_view key, int64_t defaultValue)
{
    const SaveValue* stored = Find(key);
    if (!stored)
        return defaultValue;
    if (const auto* value = std::get_if<int64_t>(stored))
        return *value;
    if (std::holds_alternative<std::monostate>(*stored))
        ThrowNull(key, "Int64");
    ThrowTypeMismatch(key, *stored, "Int64");
}

void SaveGameHelper::SetNullableLong(std::string_view key, std::optional<int64_t> value)
{
    if (!SavingEnabled())
        return;
    if (!value)
        DeleteKey(key);
    else
        SetLong(key, *value);
}

std::optional<int64_t> SaveGameHelper::GetNullableLong(std::string_view key)
{
    if (!HasKey(key))
        return std::nullopt;
    // The 0 is never returned as a default, since the key is present: GetLong gives the stored
    // number or throws.
    return GetLong(key, 0);
}

int64_t SaveGameHelper::GetOrSetLong(std::string_view key, int64_t value)
{
    if (HasKey(key))
        return GetLong(key, value);
    SetLong(key, value);
    return value;
}

} // namespace KestrovaHelper
