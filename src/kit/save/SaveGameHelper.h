#pragma once
// The kit's own persistent key-value store: a process-wide map from string keys to loosely typed
// values (booleans, integers, reals, strings, typed dictionaries and sets), kept in memory and
// written as one JSON text under the preference key "SaveGameHelperSaveGame". Kit services call
// it from the main thread, in any phase of the frame; every operation first loads the store, so
// there is no separate set-up. Changes reach the preference store at the end of the frame in which
// they were made (one write for all of a frame's changes, told by PauseHelper's OnFrameEnd), at
// once while the application is paused, and at pause and quit; so a killed process loses at most
// the changes of its last frame.
//
// A stored store that cannot be read is kept, never silently replaced: text that does not parse is
// logged, the kit runs on an empty store, and the first write moves the damaged text to
// DAMAGED_BACKUP_KEY before it writes (when that key already holds other damaged text, nothing is
// written for the rest of the process). A preference key of another type than text is logged as
// an error and left as it is: the kit then runs on a store in memory only.
//
// Reads: the integer and real getters of GetInt/GetFloat accept either width (values read back
// from text are 64-bit) and log a warning and give the default for another kind. The other
// getters want exactly the stored kind and raise SaveGameValueError otherwise. A string stored as
// null reads as an empty string; a collection stored as null reads as an empty collection.
//
// Needs a running Eng::Engine (for PauseHelper and the preference store); without one every
// operation throws Kestrova::InvalidOperationError. Tests call ResetForTests between engines.

#include "kit/save/SaveGameValueError.h"
#include "kit/save/SaveValue.h"

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>

namespace KestrovaHelper {

class SaveGameHelper {
public:
    static constexpr std::string_view KEY_PREFIX = "SaveGameHelper";
    // The preference-store key that holds the whole store as JSON text.
    static constexpr std::string_view SAVE_GAME_KEY = "SaveGameHelperSaveGame";
    // Where damaged text of SAVE_GAME_KEY is moved before the store writes over it.
    static constexpr std::string_view DAMAGED_BACKUP_KEY = "SaveGameHelperSaveGameDamaged";

    SaveGameHelper() = delete;

    // Housekeeping.
    static void Activate();
    static bool HasKey(std::string_view key);
    // Removes the key (nothing if absent) and marks the store changed; works after DisableSaving.
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the JSON text to the preference store if anything changed since the last write.
    static void Save();
    // Replaces the whole store by the given JSON text and writes that text through at once.
    // Empty text is an empty store. Text that does not read as a store (not JSON, or JSON of
    // another shape) changes nothing: the reason is logged as an exception and false is returned.
    static bool Import(std::string_view saveGame);
    // The JSON text of the current contents, as Save would write it.
    static std::string Export();
    // From now on, for the rest of the process, every setter is ignored.
    static void DisableSaving();
    static bool SavingEnabled();
    // Whether the contents differ from what was last written.
    static bool IsDirty();
    // Whether the store runs in memory only (its key held damaged data that could not be kept
    // aside), so nothing it holds is written.
    static bool IsMemoryOnly();

    // Booleans.
    static void SetBoolean(std::string_view key, bool value);
    static bool GetBoolean(std::string_view key, bool defaultValue = false);
    static void SetNullableBoolean(std::string_view key, std::optional<bool> value);
    static std::optional<bool> GetNullableBoolean(std::string_view key);
    static bool GetOrSetBoolen(std::string_view key, bool value);

    // Strings.
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static std::string GetOrSetString(std::string_view key, std::string_view value);

    // 32-bit integers.
    static void SetInt(std::string_view key, int32_t value);
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetNullableInt(std::string_view key, std::optional<int32_t> value);
    static std::optional<int32_t> GetNullableInt(std::string_view key);
    static int32_t GetOrSetInt(std::string_view key, int32_t value);

    // 32-bit reals.
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetNullableFloat(std::string_view key, std::optional<float> value);
    static std::optional<float> GetNullableFloat(std::string_view key);
    static float GetOrSetFloat(std::string_view key, float value);

    // 64-bit reals.
    static void SetDouble(std::string_view key, double value);
    static double GetDouble(std::string_view key, double defaultValue = 0.0);
    static void SetNullableDouble(std::string_view key, std::optional<double> value);
    static std::optional<double> GetNullableDouble(std::string_view key);
    static double GetOrSetDouble(std::string_view key, double value);

    // 64-bit integers.
    static void SetLong(std::string_view key, int64_t value);
    static int64_t GetLong(std::string_view key, int64_t defaultValue = 0);
    static void SetNullableLong(std::string_view key, std::optional<int64_t> value);
    static std::optional<int64_t> GetNullableLong(std::string_view key);
    static int64_t GetOrSetLong(std::string_view key, int64_t value);

    // Enumerations, stored as their underlying integer. Reading accepts an integer of either
    // width; one that does not fit the enumeration's underlying type is an overflow error.
    template <class E>
        requires std::is_enum_v<E>
    static void SetEnumeration(std::string_view key, E value);
    template <class E>
        requires std::is_enum_v<E>
    static E GetEnumeration(std::string_view key, E defaultValue = E{});
    template <class E>
        requires std::is_enum_v<E>
    static void SetNullableEnumeration(std::string_view key, std::optional<E> value);
    template <class E>
        requires std::is_enum_v<E>
    static std::optional<E> GetNullableEnumeration(std::string_view key);
    template <class E>
        requires std::is_enum_v<E>
    static E GetOrSetEnumeration(std::string_view key, E value);

    // Dictionaries K -> V (K a string or an integer; V a boolean, integer, real or string).
    template <SaveKeyType K, SaveElementType V>
    static void SetDictionary(std::string_view key, const std::map<K, V>& value);
    template <SaveKeyType K, SaveElementType V>
    static std::map<K, V> GetDictionary(std::string_view key, const std::map<K, V>& defaultValue = {});
    template <SaveKeyType K, SaveElementType V>
    static std::map<K, V> GetOrSetDictionary(std::string_view key, const std::map<K, V>& value);

    // Sets of T (a boolean, integer, real or string).
    template <SaveElementType T>
    static void SetHashSet(std::string_view key, const std::set<T>& value);
    template <SaveElementType T>
    static std::set<T> GetHashSet(std::string_view key, const std::set<T>& defaultValue = {});
    template <SaveElementType T>
    static std::set<T> GetOrSetHashSet(std::string_view key, const std::set<T>& value);

    // Forgets the loaded contents, the disabled flag and the pause state, and unsubscribes from
    // PauseHelper, so that the next operation loads again from the installed preference store.
    static void ResetForTests();

private:
    static void Set(std::string_view key, SaveValue value);
    // The stored value after activation, or nullptr when the key is absent.
    static const SaveValue* Find(std::string_view key);
    [[noreturn]] static void ThrowTypeMismatch(std::string_view key, const SaveValue& stored,
                                               std::string_view requested);
    static std::optional<int64_t> GetIntegerValue(std::string_view key);
    static void SetDirty();
    static void OnPause(bool paused);
    static void OnFrameEnd();
    // Whether the stored key may be written now: moves damaged text to the backup key first.
    static bool MayReplaceStoredText();
};

template <class E>
    requires std::is_enum_v<E>
void SaveGameHelper::SetEnumeration(std::string_view key, E value)
{
    Set(key, SaveValue(std::in_place_type<int64_t>, static_cast<int64_t>(static_cast<std::underlying_type_t<E>>(value))));
}

template <class E>
    requires std::is_enum_v<E>
E SaveGameHelper::GetEnumeration(std::string_view key, E defaultValue)
{
    using Underlying = std::underlying_type_t<E>;
    const std::optional<int64_t> stored = GetIntegerValue(key);
    if (!stored)
        return defaultValue;
    const int64_t value = *stored;
    bool fits;
    if constexpr (std::is_signed_v<Underlying>)
        fits = value >= std::numeric_limits<Underlying>::min() && value <= std::numeric_limits<Underlying>::max();
    else
        fits = value >= 0 && static_cast<uint64_t>(value) <= std::numeric_limits<Underlying>::max();
    if (!fits)
        throw SaveGameValueError(e_SaveGameValueError::e_Overflow,
                                 "Get: " + std::string(key) + ": value does not fit the enumeration");
    return static_cast<E>(static_cast<Underlying>(value));
}

template <class E>
    requires std::is_enum_v<E>
void SaveGameHelper::SetNullableEnumeration(std::string_view key, std::optional<E> value)
{
    if (!SavingEnabled())
        return;
    if (!value)
        DeleteKey(key);
    else
        SetEnumeration(key, *value);
}

template <class E>
    requires std::is_enum_v<E>
std::optional<E> SaveGameHelper::GetNullableEnumeration(std::string_view key)
{
    if (!HasKey(key))
        return std::nullopt;
    return GetEnumeration(key, E{});
}

template <class E>
    requires std::is_enum_v<E>
E SaveGameHelper::GetOrSetEnumeration(std::string_view key, E value)
{
    if (HasKey(key))
        return GetEnumeration(key, value);
    SetEnumeration(key, value);
    return value;
}

template <SaveKeyType K, SaveElementType V>
void SaveGameHelper::SetDictionary(std::string_view key, const std::map<K, V>& value)
{
    Set(key, SaveValue(ToSaveDictionary(value)));
}

template <SaveKeyType K, SaveElementType V>
std::map<K, V> SaveGameHelper::GetDictionary(std::string_view key, const std::map<K, V>& defaultValue)
{
    const SaveValue* stored = Find(key);
    if (!stored)
        return defaultValue;
    if (std::holds_alternative<std::monostate>(*stored))
        return {};
    const auto* dictionary = std::get_if<SaveDictionary>(stored);
    if (!dictionary || dictionary->KeyType != SaveElement<K>::TYPE_NAME ||
        dictionary->ValueType != SaveElement<V>::TYPE_NAME)
        ThrowTypeMismatch(key, *stored, SaveValueTypeName(SaveValue(ToSaveDictionary(std::map<K, V>{}))));
    return FromSaveDictionary<K, V>(*dictionary);
}

template <SaveKeyType K, SaveElementType V>
std::map<K, V> SaveGameHelper::GetOrSetDictionary(std::string_view key, const std::map<K, V>& value)
{
    if (HasKey(key))
        return GetDictionary(key, value);
    SetDictionary(key, value);
    return value;
}

template <SaveElementType T>
void SaveGameHelper::SetHashSet(std::string_view key, const std::set<T>& value)
{
    Set(key, SaveValue(ToSaveHashSet(value)));
}

template <SaveElementType T>
std::set<T> SaveGameHelper::GetHashSet(std::string_view key, const std::set<T>& defaultValue)
{
    const SaveValue* stored = Find(key);
    if (!stored)
        return defaultValue;
    if (std::holds_alternative<std::monostate>(*stored))
        return {};
    const auto* elements = std::get_if<SaveHashSet>(stored);
    if (!elements || elements->ElementType != SaveElement<T>::TYPE_NAME)
        ThrowTypeMismatch(key, *stored, SaveValueTypeName(SaveValue(ToSaveHashSet(std::set<T>{}))));
    return FromSaveHashSet<T>(*elements);
}

template <SaveElementType T>
std::set<T> SaveGameHelper::GetOrSetHashSet(std::string_view key, const std::set<T>& value)
{
    if (HasKey(key))
        return GetHashSet(key, value);
    SetHashSet(key, value);
    return value;
}

} // namespace KestrovaHelper
