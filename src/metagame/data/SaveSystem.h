#pragma once
// The thin storage layer under the saved sections: single values in the engine's preference store,
// by key, and whole-object files in the application's data directory, either as bytes or as an
// object written in the binary object format (a type with BinarySerialize/BinaryDeserialize found
// by argument lookup, such as the equipment inventory). Static; the store is the one
// installed by the running engine (Eng::Services), so those calls are usable only while an engine
// lives. Main thread only.
//
// A key that holds a value of another type than the one read (a damaged or foreign save) reads as
// the null value, with one warning naming the key, and is kept: writing the value it was read as
// leaves the key untouched (the sections write every value back at start-up), and so does
// deleting it; only a different value, a real change by the game, replaces it.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Kav::Metagame {

// An object the binary serialiser can write and read back: its codec is found by argument lookup.
template <class T>
concept BinarySerializable = requires(const T& value, T& out, std::string_view bytes, std::string& error) {
    { BinarySerialize(value) } -> std::same_as<std::string>;
    { BinaryDeserialize(bytes, out, error) } -> std::same_as<bool>;
};

class SaveSystem {
public:
    static void SaveDataPP(std::string_view key, int32_t value);
    static void SaveDataPP(std::string_view key, float value);
    static void SaveDataPP(std::string_view key, std::string_view value);

    // The stored value, or nullValue when the key does not exist.
    static int32_t LoadDataPPInt(std::string_view key, int32_t nullValue);
    static float LoadDataPPFloat(std::string_view key, float nullValue);
    static std::string LoadDataPPString(std::string_view key, std::string_view nullValue);

    static bool HasKey(std::string_view key);
    // Deletes only a key that exists.
    static void DeleteKey(std::string_view key);

    // The folder for whole-object files: the one the host set, else Eng::DefaultDataDirectory().
    static std::filesystem::path DataDirectory();
    // The host's data folder (--data-dir, tests); an empty path goes back to the default.
    static void SetDataDirectory(std::filesystem::path directory);
    // DataDirectory() / fileName.
    static std::filesystem::path GetPath(std::string_view fileName);

    // Replaces the file's whole content with bytes, atomically: a reader sees the old or the new
    // content, never a mix (written to a temporary file beside it, then renamed over it). Creates
    // the data folder when absent. False, with an error logged, when it cannot be written; the old
    // file is then left as it was.
    static bool SaveData(std::string_view fileName, std::string_view bytes);
    // The file's whole content; nothing, with the warning path + " not found!", when it does not
    // exist, and nothing with an error when it cannot be read.
    static std::optional<std::string> LoadData(std::string_view fileName);
    static bool FileExists(std::string_view fileName);
    // The same, refusing (with one error line) a file larger than maxBytes without reading it.
    static std::optional<std::string> LoadData(std::string_view fileName, std::size_t maxBytes);

    // Files of serialised objects larger than this are refused unread.
    static constexpr std::size_t BINARY_FILE_MAX_BYTES = std::size_t{1} << 20;

    // Writes the object graph with the binary serialiser over the file's old content (atomically,
    // as SaveData of bytes).
    template <BinarySerializable T>
    static bool SaveData(std::string_view fileName, const T& storageClass)
    {
        const std::string bytes = BinarySerialize(storageClass);
        return SaveData(fileName, std::string_view(bytes));
    }

    // The object read back: nothing, with the warning path + " not found!", when the file does not
    // exist; nothing, with the serialiser's one error line, when the file cannot be read as a T.
    template <BinarySerializable T>
    static std::optional<T> LoadData(std::string_view fileName)
    {
        std::optional<std::string> bytes = LoadData(fileName, BINARY_FILE_MAX_BYTES);
        if (!bytes)
            return std::nullopt;
        T value;
        std::string error;
        if (!BinaryDeserialize(std::string_view(*bytes), value, error)) {
            ReportUnreadable(fileName, error);
            return std::nullopt;
        }
        return value;
    }

private:
    static void ReportUnreadable(std::string_view fileName, const std::string& error);
};

} // namespace Kav::Metagame
