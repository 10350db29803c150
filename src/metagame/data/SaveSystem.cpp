/*
 * Reads and writes single values in the engine's preference store and whole files in a data
 * folder. A load first checks that the key exists, then probes its type; a key of another type
 * goes into a table of kept values together with the default that was handed out. Saves and
 * DeleteKey consult that table, so a load must come before a save for the stored value to be
 * protected. File writes go to a temporary file that is renamed into place, and file reads give
 * back the bytes or nothing.
 */
#include "metagame/data/SaveSystem.h"

#include "engine/DataDirectory.h"
#include "engine/DurableFile.h"
#include "engine/Log.h"
#include "engine/Services.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <type_traits>
#include <variant>
#include <system_error>

namespace Kav::Metagame {

namespace {

std::filesystem::path g_DataDirectory;

using StoredValue = std::variant<int32_t, float, std::string>;

// The keys read with another type than they hold, with the value the game was given instead, for
// the store they were read from.
struct KeptKeys {
    const Platform::IPreferenceStore* Store = nullptr;
    std::map<std::string, StoredValue, std::less<>> Values;
};

// One table serves the whole process and belongs to one store at a time. When the address of the
// store differs from the remembered one, the entries are dropped, since they describe keys of the
// previous store.
std::map<std::string, StoredValue, std::less<>>& KeptValues(const Platform::IPreferenceStore& store)
{
    static KeptKeys kept;
    if (kept.Store != &store) {
        kept.Store = &store;
        kept.Values.clear();
    }
    return kept.Values;
}

// A key of another type reads as the default; no stored value of the asked type reads as both.
template <class T>
bool HoldsOtherType(const Platform::IPreferenceStore& store, std::string_view key, T first, T second)
{
    // The getter is asked twice with different defaults, and only a key it cannot read as T echoes
    // both. For int32_t with 0 and 1, a stored 0 answers 0 and 0, a stored 7 answers 7 at once,
    // and a stored text answers 0 then 1, which gives true. A missing key would echo both too, so
    // callers test HasKey first.
    if constexpr (std::is_same_v<T, int32_t>)
        return store.GetInt(key, first) == first && store.GetInt(key, second) == second;
    else if constexpr (std::is_same_v<T, float>)
        return store.GetFloat(key, first) == first && store.GetFloat(key, second) == second;
    else
        return store.GetString(key, first) == first && store.GetString(key, second) == second;
}

void KeepKey(const Platform::IPreferenceStore& store, std::string_view key, std::string_view type, StoredValue given)
{
    auto& values = KeptValues(store);
    // The first default handed out stays on record; a later load with another default neither
    // replaces it nor warns again.
    if (values.find(key) != values.end())
        return;
    Eng::Log::Warning("Saved value " + std::string(key) + " is not " + std::string(type) +
                      "; the game reads its default and keeps the stored value until the game changes it");
    values.emplace(std::string(key), std::move(given));
}

// Whether a write of value to key would replace a kept value that the game has not changed.
bool KeepsValue(std::string_view key, const StoredValue& value)
{
    auto& values = KeptValues(Eng::Services::Preferences());
    const auto found = values.find(key);
    if (found == values.end())
        return false;
    // Example: a text key loaded as an integer with default 1 is on record as 1. Saving 1 is held
    // back, saving 2 erases the entry and goes through, and a later save of 1 is then written
    // normally. The variant compares the type as well, so integer 0 and float 0 count as
    // different.
    if (found->second == value)
        return true;
    values.erase(found);
    return false;
}

} // namespace

void SaveSystem::SaveDataPP(std::string_view key, int32_t value)
{
    if (!KeepsValue(key, value))
        Eng::Services::Preferences().SetInt(key, value);
}

void SaveSystem::SaveDataPP(std::string_view key, float value)
{
    if (!KeepsValue(key, value))
        Eng::Services::Preferences().SetFloat(key, value);
}

void SaveSystem::SaveDataPP(std::string_view key, std::string_view value)
{
    if (!KeepsValue(key, std::string(value)))
        Eng::Services::Preferences().SetString(key, value);
}

int32_t SaveSystem::LoadDataPPInt(std::string_view key, int32_t nullValue)
{
    const auto& store = Eng::Services::Preferences();
    if (!store.HasKey(key))
        return nullValue;
    // The two probe values must differ from each other; nullValue plays no part in the probe, only
    // in what is recorded and returned.
    if (HoldsOtherType<int32_t>(store, key, 0, 1)) {
        KeepKey(store, key, "a whole number", nullValue);
        return nullValue;
    }
    return store.GetInt(key, nullValue);
}

float SaveSystem::LoadDataPPFloat(std::string_view key, float nullValue)
{
    const auto& store = Eng::Services::Preferences();
    if (!store.HasKey(key))
        return nullValue;
    if (HoldsOtherType<float>(store, key, 0.0f, 1.0f)) {
        KeepKey(store, key, "a number", nullValue);
        return nullValue;
    }
    return store.GetFloat(key, nullValue);
}

std::string SaveSystem::LoadDataPPString(std::string_view key, std::string_view nullValue)
{
    const auto& store = Eng::Services::Preferences();
    if (!store.HasKey(key))
        return std::string(nullValue);
    if (HoldsOtherType<std::string_view>(store, key, "a", "b")) {
        KeepKey(store, key, "text", std::string(nullValue));
        return std::string(nullValue);
    }
    return store.GetString(key, nullValue);
}

bool SaveSystem::HasKey(std::string_view key) { return Eng::Services::Preferences().HasKey(key); }

void SaveSystem::DeleteKey(std::string_view key)
{
    auto& store = Eng::Services::Preferences();
    // A kept value goes only when the game writes another one over it.
    if (KeptValues(store).contains(key))
        return;
    if (store.HasKey(key))
        store.DeleteKey(key);
}

std::filesystem::path SaveSystem::DataDirectory()
{
    return g_DataDirectory.empty() ? Eng::DefaultDataDirectory() : g_DataDirectory;
}

void SaveSystem::SetDataDirectory(std::filesystem::path directory) { g_DataDirectory = std::move(directory); }

std::filesystem::path SaveSystem::GetPath(std::string_view fileName) { return DataDirectory() / fileName; }

bool SaveSystem::SaveData(std::string_view fileName, std::string_view bytes)
{
    const std::filesystem::path path = GetPath(fileName);
    const std::filesystem::path directory = path.parent_path();
    if (directory.empty()) {
        Eng::Log::Error("Cannot save " + std::string(fileName) + ": no data directory");
        return false;
    }
    std::error_code failure;
    std::filesystem::create_directories(directory, failure);
    if (failure) {
        Eng::Log::Error("Cannot create " + directory.string() + ": " + failure.message());
        return false;
    }
    // The temporary file sits in the same folder, so the rename stays within one file system;
    // "a.dat" is first written as "a.dat.tmp".
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    std::string error;
    if (!Eng::WriteFileDurably(temporary, bytes, Eng::e_FileAccess::Shared, Eng::e_FileCreation::Replace, error)) {
        Eng::Log::Error("Cannot write " + temporary.string() + ": " + error);
        std::filesystem::remove(temporary, failure);
        return false;
    }
    std::filesystem::rename(temporary, path, failure);
    if (failure) {
        // Logged before the removal, because remove reuses failure and would overwrite the reason.
        Eng::Log::Error("Cannot replace " + path.string() + ": " + failure.message());
        std::filesystem::remove(temporary, failure);
        return false;
    }
    return true;
}

std::optional<std::string> SaveSystem::LoadData(std::string_view fileName)
{
    return LoadData(fileName, SIZE_MAX);
}

std::optional<std::string> SaveSystem::LoadData(std::string_view fileName, std::size_t maxBytes)
{
    const std::filesystem::path path = GetPath(fileName);
    std::error_code failure;
    if (!std::filesystem::is_regular_file(path, failure)) {
        Eng::Log::Warning(path.string() + " not found!");
        return std::nullopt;
    }
    // If the size cannot be determined, this check is passed over and the open below decides
    // whether the file is readable.
    if (const std::uintmax_t size = std::filesystem::file_size(path, failure); !failure && size > maxBytes) {
        Eng::Log::Error(path.string() + ": " + std::to_string(size) + " bytes, more than the " +
                        std::to_string(maxBytes) + " bytes such a file may have");
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    std::string bytes;
    if (file.is_open())
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (!file.is_open() || file.bad()) {
        Eng::Log::Error("Cannot read " + path.string());
        return std::nullopt;
    }
    // An empty file arrives here and gives an empty string, which callers can tell from nullopt.
    return bytes;
}

void SaveSystem::ReportUnreadable(std::string_view fileName, const std::string& error)
{
    Eng::Log::Error(GetPath(fileName).string() + ": cannot be read: " + error);
}

bool SaveSystem::FileExists(std::string_view fileName)
{
    // The error_code overload keeps a failed query from throwing; it then counts as no file.
    std::error_code failure;
    return std::filesystem::is_regular_file(GetPath(fileName), failure);
}

} // namespace Kav::Metagame
