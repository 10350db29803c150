#pragma once
// The thin storage layer under the saved sections: single values in the engine's preference store,
// by key. Static; reaches the store installed by the running engine (Eng::Services), so it is usable
// only while an engine lives. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

namespace Kav::Metagame {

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
};

} // namespace Kav::Metagame
