/*
 * Carries the old levels' unlock flags, reached levels and reward values between fixed-size
 * arrays, the preference store and a cloud JSON object. The two routes are sized differently:
 * store access covers just the levels the catalogue lists, while the cloud form has fixed array
 * lengths whatever the catalogue holds. The catalogue therefore has to be installed before loading
 * or saving, or no key is touched. Cloud reading works in place through one reader that gathers
 * the failure, so a rejected copy can leave this object partly overwritten.
 */
#include "metagame/data/OldLevelSystemData.h"

#include "metagame/data/CloudJsonReader.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/data/SaveSystem.h"

#include <algorithm>
#include <string>

namespace Kav::Metagame {

namespace {

// The catalogue's old levels that have keys: at most the first three.
std::size_t KeyedLevelCount()
{
    // Bounds both the catalogue lookups and the array indices: five listed levels give 3, one
    // gives 1, and an empty list gives 0.
    return std::min(PlayerCloudData::Catalogue().OldLevels.size(), OldLevelSystemData::LEVEL_COUNT);
}

const PlayerDataCatalogue::OldLevel& LevelAt(std::size_t level) { return PlayerCloudData::Catalogue().OldLevels[level]; }

// The index is joined without padding or separator, so asset name "Forest" and reward 7 give
// "Forest7PR_1".
std::string RewardKey(std::size_t level, std::size_t reward)
{
    return LevelAt(level).AssetName + std::to_string(reward) + std::string(OldLevelSystemData::PROGRESS_REWARD_KEY);
}

template <std::size_t N>
nlohmann::ordered_json ToArray(const std::array<int32_t, N>& values)
{
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (int32_t value : values)
        array.push_back(value);
    return array;
}

template <std::size_t N>
void ReadIntArray(CloudJsonReader& reader, std::string_view member, std::array<int32_t, N>& target)
{
    const auto* array = reader.Array(member);
    if (!array)
        return;
    // The loop below indexes N entries unchecked, so a wrong length has to be turned away first.
    if (array->size() != N) {
        reader.Fail(member, "expected " + std::to_string(N) + " entries");
        return;
    }
    // Entries are stored as they are read; a bad entry 5 leaves entries 0 to 4 already replaced.
    for (std::size_t i = 0; i < N; ++i)
        if (!CloudJsonReader::ToInt((*array)[i], target[i], std::numeric_limits<int32_t>::min(),
                                    std::numeric_limits<int32_t>::max())) {
            reader.Fail(std::string(member) + "[" + std::to_string(i) + "]", "expected a 32-bit whole number");
            return;
        }
}

} // namespace

// Any level other than 0 and 1 ends up at the third array, so callers must keep to 0 to 2.
std::array<int32_t, OldLevelSystemData::PROGRESS_REWARD_COUNT>& OldLevelSystemData::ProgressRewards(std::size_t level)
{
    return level == 0 ? ProgressRewards0 : level == 1 ? ProgressRewards1 : ProgressRewards2;
}

const std::array<int32_t, OldLevelSystemData::PROGRESS_REWARD_COUNT>&
OldLevelSystemData::ProgressRewards(std::size_t level) const
{
    return level == 0 ? ProgressRewards0 : level == 1 ? ProgressRewards1 : ProgressRewards2;
}

void OldLevelSystemData::InitializeOldLevelSystemData()
{
    for (std::size_t level = 0; level < KeyedLevelCount(); ++level) {
        const std::string& levelID = LevelAt(level).LevelID;
        // Only a stored 1 means unlocked; a missing key, 0 or 2 reads as locked.
        LevelUnlocked[level] = SaveSystem::LoadDataPPInt(levelID + std::string(UNLOCKED_KEY), 0) == 1;
        ReachedLevel[level] = SaveSystem::LoadDataPPInt(levelID + std::string(LEVEL_KEY), 0);
        for (std::size_t reward = 0; reward < PROGRESS_REWARD_COUNT; ++reward)
            ProgressRewards(level)[reward] = SaveSystem::LoadDataPPInt(RewardKey(level, reward), 0);
    }
    // Has to follow the loop, which may just have read a 0 for this level; it also holds when the
    // catalogue lists no levels.
    LevelUnlocked[0] = true;
}

void OldLevelSystemData::SaveAll() const
{
    const std::size_t levels = KeyedLevelCount();
    for (std::size_t level = 0; level < levels; ++level) {
        const std::string& levelID = LevelAt(level).LevelID;
        SaveSystem::SaveDataPP(levelID + std::string(UNLOCKED_KEY), LevelUnlocked[level] ? 1 : 0);
        SaveSystem::SaveDataPP(levelID + std::string(LEVEL_KEY), ReachedLevel[level]);
    }
    for (std::size_t reward = 0; reward < PROGRESS_REWARD_COUNT; ++reward)
        for (std::size_t level = 0; level < levels; ++level)
            SaveSystem::SaveDataPP(RewardKey(level, reward), ProgressRewards(level)[reward]);
}

nlohmann::ordered_json OldLevelSystemData::ToCloudJson() const
{
    // Built by hand because ToArray takes only 32-bit integers, and ReadCloudJson accepts only
    // true and false here, not 0 and 1.
    nlohmann::ordered_json unlocked = nlohmann::ordered_json::array();
    for (bool value : LevelUnlocked)
        unlocked.push_back(value);
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["LevelUnlocked"] = std::move(unlocked);
    json["ReachedLevel"] = ToArray(ReachedLevel);
    json["ProgressRewards0"] = ToArray(ProgressRewards0);
    json["ProgressRewards1"] = ToArray(ProgressRewards1);
    json["ProgressRewards2"] = ToArray(ProgressRewards2);
    return json;
}

bool OldLevelSystemData::ReadCloudJson(const nlohmann::ordered_json& json, std::string& error)
{
    CloudJsonReader reader(json, "OldLevelSystem");
    if (const auto* unlocked = reader.Array("LevelUnlocked")) {
        if (unlocked->size() != LEVEL_COUNT)
            reader.Fail("LevelUnlocked", "expected " + std::to_string(LEVEL_COUNT) + " entries");
        // Testing Ok() before each entry keeps a list of the wrong length from being indexed and
        // stops at the first entry that is not a boolean.
        for (std::size_t i = 0; i < LEVEL_COUNT && reader.Ok(); ++i) {
            if (!(*unlocked)[i].is_boolean())
                reader.Fail("LevelUnlocked[" + std::to_string(i) + "]", "expected true or false");
            else
                LevelUnlocked[i] = (*unlocked)[i].get<bool>();
        }
    }
    ReadIntArray(reader, "ReachedLevel", ReachedLevel);
    ReadIntArray(reader, "ProgressRewards0", ProgressRewards0);
    ReadIntArray(reader, "ProgressRewards1", ProgressRewards1);
    ReadIntArray(reader, "ProgressRewards2", ProgressRewards2);
    // Taken once after all five members, so a failure in any of them decides the result.
    error = reader.Error();
    return reader.Ok();
}

} // namespace Kav::Metagame
