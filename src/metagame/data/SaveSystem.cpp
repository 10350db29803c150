#include "metagame/data/SaveSystem.h"

#include "engine/Services.h"

namespace Kav::Metagame {

void SaveSystem::SaveDataPP(std::string_view key, int32_t value) { Eng::Services::Preferences().SetInt(key, value); }

void SaveSystem::SaveDataPP(std::string_view key, float value) { Eng::Services::Preferences().SetFloat(key, value); }

void SaveSystem::SaveDataPP(std::string_view key, std::string_view value)
{
    Eng::Services::Preferences().SetString(key, value);
}

int32_t SaveSystem::LoadDataPPInt(std::string_view key, int32_t nullValue)
{
    const auto& store = Eng::Services::Preferences();
    return store.HasKey(key) ? store.GetInt(key, nullValue) : nullValue;
}

float SaveSystem::LoadDataPPFloat(std::string_view key, float nullValue)
{
    const auto& store = Eng::Services::Preferences();
    return store.HasKey(key) ? store.GetFloat(key, nullValue) : nullValue;
}

std::string SaveSystem::LoadDataPPString(std::string_view key, std::string_view nullValue)
{
    const auto& store = Eng::Services::Preferences();
    return store.HasKey(key) ? store.GetString(key, nullValue) : std::string(nullValue);
}

bool SaveSystem::HasKey(std::string_view key) { return Eng::Services::Preferences().HasKey(key); }

void SaveSystem::DeleteKey(std::string_view key)
{
    auto& store = Eng::Services::Preferences();
    if (store.HasKey(key))
        store.DeleteKey(key);
}

} // namespace Kav::Metagame
