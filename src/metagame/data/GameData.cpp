/*
 * Keeps the player's general progress in memory and moves it between the preference store and the
 * cloud JSON form. InitializeGameData fills a section from the store, the Save and Add setters
 * change one value, write it through and set HasChanged, and SaveAll writes the whole section.
 * Boosters live in a list with a pointer lookup beside it, and Register is where both grow
 * together. The catalogue from PlayerCloudData decides which boosters and chapter rewards are
 * loaded, cleared or accepted from the cloud, so it must be filled before those calls.
 */
#include "metagame/data/GameData.h"

#include "core/systems/TimeSystem.h"
#include "engine/Log.h"
#include "metagame/data/CloudJsonReader.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/data/SaveSystem.h"

#include <algorithm>
#include <limits>
#include <string>

namespace Kav::Metagame {

using Core::Systems::TimeSystem;

namespace {

// Joins id and suffix without a separator: "Shield" with BOOSTER_TIME_ADD gives "ShieldBT_1".
std::string KeyOf(std::string_view boosterId, std::string_view suffix)
{
    std::string key(boosterId);
    key += suffix;
    return key;
}

// Level id "Forest" with reward index 2 gives "Forest_Reward_2". The same text is the store key
// and the entry in ClaimedChapterRewards, so changing the format would orphan claims already
// saved.
std::string RewardKey(const std::string& levelID, int32_t rewardIndex)
{
    return levelID + std::string(GameData::CHAPTER_REWARD_ADD) + std::to_string(rewardIndex);
}

// Builds each valid key and compares whole texts instead of parsing the input, so near misses such
// as "Forest_Reward_02" or "Forest_Reward_3" are refused.
bool IsKnownChapterRewardKey(const std::string& key)
{
    for (const std::string& levelID : PlayerCloudData::Catalogue().ChapterLevelIds)
        for (int32_t reward = 0; reward < GameData::CHAPTER_REWARD_COUNT; ++reward)
            if (key == RewardKey(levelID, reward))
                return true;
    return false;
}

} // namespace

std::unique_ptr<GameData> GameData::CreateFresh() { return std::make_unique<GameData>(); }

// Running this again on the same section rereads the plain numbers, but boosters already
// registered keep the time they have in memory, and claimed rewards are added to, not rebuilt.
void GameData::InitializeGameData()
{
    TutorialPhase = SaveSystem::LoadDataPPInt(TUTORIAL_PHASE_KEY, 0);
    GamesPlayed = SaveSystem::LoadDataPPInt(GAMES_PLAYED_KEY, 0);
    // Only a stored 1 means shown; 0, a missing key or another number reads as false.
    SuperSpeedShown = SaveSystem::LoadDataPPInt(SUPER_SPEED_SHOWN_KEY, 0) == 1;
    SelectedLevel = SaveSystem::LoadDataPPInt(SELECTED_LEVEL_KEY, 0);
    MaxLevelReached = SaveSystem::LoadDataPPInt(MAX_LEVEL_REACHED_KEY, 0);
    TotalGameTime = SaveSystem::LoadDataPPInt(TOTAL_GAME_TIME_KEY, 0);
    ABMode = SaveSystem::LoadDataPPString(AB_MODE_KEY, "");

    // IsABModeValid may be unset, in which case the stored mode is taken without a check.
    const PlayerDataCatalogue& catalogue = PlayerCloudData::Catalogue();
    // A mode that no longer matches is written back unchanged so that the next push carries it.
    if (catalogue.IsABModeValid && !catalogue.IsABModeValid(ABMode))
        SaveABMode();

    for (const std::string& boosterId : catalogue.BoosterIds)
        AddBoosterToDatabase(boosterId);
    OldLevelSystem.InitializeOldLevelSystemData();
    for (const std::string& levelID : catalogue.ChapterLevelIds)
        for (int32_t reward = 0; reward < CHAPTER_REWARD_COUNT; ++reward) {
            // A reward counts as claimed when its key holds 1, the value that SaveAll and
            // SaveChapterRewardAsClaimed write.
            const std::string key = RewardKey(levelID, reward);
            if (SaveSystem::LoadDataPPInt(key, 0) == 1)
                AddChapterRewardToDatabase(key);
        }
}

// Writes what the section holds and removes nothing. When one section replaces another, booster
// and reward keys that the new one lacks stay in the store, and the next load would bring old
// claims back unless ClearAll ran first. HasChanged is not touched.
void GameData::SaveAll()
{
    SaveSystem::SaveDataPP(GAMES_PLAYED_KEY, GamesPlayed);
    SaveSystem::SaveDataPP(TUTORIAL_PHASE_KEY, TutorialPhase);
    SaveSystem::SaveDataPP(SUPER_SPEED_SHOWN_KEY, SuperSpeedShown ? 1 : 0);
    SaveSystem::SaveDataPP(SELECTED_LEVEL_KEY, SelectedLevel);
    SaveSystem::SaveDataPP(MAX_LEVEL_REACHED_KEY, MaxLevelReached);
    SaveSystem::SaveDataPP(TOTAL_GAME_TIME_KEY, TotalGameTime);
    SaveSystem::SaveDataPP(AB_MODE_KEY, ABMode);
    for (const BoosterTime& booster : BoosterTimes)
        SaveSystem::SaveDataPP(KeyOf(booster.BoosterId, BOOSTER_TIME_ADD), booster.Time);
    for (const std::string& key : ClaimedChapterRewards)
        SaveSystem::SaveDataPP(key, 1);
    OldLevelSystem.SaveAll();
}

// Works from the catalogue and not from the lists in memory, so it also removes keys this section
// never loaded. The fields in memory and the plain number keys stay as they are.
void GameData::ClearAll()
{
    const PlayerDataCatalogue& catalogue = PlayerCloudData::Catalogue();
    for (const std::string& boosterId : catalogue.BoosterIds)
        SaveSystem::DeleteKey(KeyOf(boosterId, BOOSTER_TIME_ADD));
    for (const std::string& levelID : catalogue.ChapterLevelIds)
        for (int32_t reward = 0; reward < CHAPTER_REWARD_COUNT; ++reward)
            SaveSystem::DeleteKey(RewardKey(levelID, reward));
}

// The phase is stored unchecked, but FromCloudJson refuses one below 0, so callers must pass 0 or
// more or the pushed copy cannot be read back.
void GameData::SaveTutorialPhase(int32_t newPhase)
{
    TutorialPhase = newPhase;
    SaveSystem::SaveDataPP(TUTORIAL_PHASE_KEY, newPhase);
    HasChanged = true;
}

void GameData::SaveSelectedLevel(int32_t newIndex)
{
    SelectedLevel = newIndex;
    SaveSystem::SaveDataPP(SELECTED_LEVEL_KEY, newIndex);
    HasChanged = true;
}

// Does not compare with the old value: saving 7 over 12 lowers the record, so the caller has to
// check that the level is higher.
void GameData::SaveMaxLevelReachedNew(int32_t newMaxLevel)
{
    MaxLevelReached = newMaxLevel;
    SaveSystem::SaveDataPP(MAX_LEVEL_REACHED_KEY, newMaxLevel);
    HasChanged = true;
}

void GameData::AddGamesPlayed()
{
    ++GamesPlayed;
    SaveSystem::SaveDataPP(GAMES_PLAYED_KEY, GamesPlayed);
    HasChanged = true;
}

void GameData::AddTotalGameTime(int32_t addedTime)
{
    // Saturates instead of wrapping, so a bad caller cannot turn the running time negative.
    const int64_t total = int64_t{TotalGameTime} + addedTime;
    // The sum is formed in 64 bits first: 2147483000 plus 1000 is 2147484000, which is then
    // clamped to 2147483647.
    TotalGameTime = static_cast<int32_t>(std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(),
                                                             std::numeric_limits<int32_t>::max()));
    SaveSystem::SaveDataPP(TOTAL_GAME_TIME_KEY, TotalGameTime);
    HasChanged = true;
}

void GameData::SaveSuperSpeedAsShown()
{
    SuperSpeedShown = true;
    SaveSystem::SaveDataPP(SUPER_SPEED_SHOWN_KEY, 1);
    HasChanged = true;
}

void GameData::SaveBoosterTime(std::string_view boosterId, std::string_view newTimeString)
{
    const auto found = BoosterTimesDatabase.find(boosterId);
    if (found == BoosterTimesDatabase.end())
        return;
    // The lookup points at the record in BoosterTimes, so this one assignment is also what SaveAll
    // and ToCloudJson will see. The text is not checked here; it must be readable as a time, or
    // FromCloudJson will refuse the copy made from it.
    found->second->Time = std::string(newTimeString);
    SaveSystem::SaveDataPP(KeyOf(boosterId, BOOSTER_TIME_ADD), newTimeString);
    HasChanged = true;
}

// The reward index is not checked, and loading looks at 0 to CHAPTER_REWARD_COUNT - 1, so a claim
// saved under a higher index would be missing after a restart.
void GameData::SaveChapterRewardAsClaimed(int32_t chapterIndex, int32_t rewardIndex)
{
    const std::string key = GetChapterRewardKey(chapterIndex, rewardIndex);
    if (key.empty()) {
        Eng::Log::Error("Chapter " + std::to_string(chapterIndex) + " does not exist; reward " +
                        std::to_string(rewardIndex) + " not saved");
        return;
    }
    if (std::find(ClaimedChapterRewards.begin(), ClaimedChapterRewards.end(), key) == ClaimedChapterRewards.end()) {
        ClaimedChapterRewards.push_back(key);
        SaveSystem::SaveDataPP(key, 1);
    }
    HasChanged = true;
}

// Saves the mode as it stands in ABMode, so a caller assigns the member first.
void GameData::SaveABMode()
{
    SaveSystem::SaveDataPP(AB_MODE_KEY, ABMode);
    HasChanged = true;
}

// The id must not be registered yet: emplace would keep the old lookup entry while the list gained
// a second record. BoosterTimes is a deque because its emplace_back leaves existing elements in
// place; a vector could move them and leave the lookup pointers dangling.
GameData::BoosterTime& GameData::Register(BoosterTime boosterTime)
{
    BoosterTime& stored = BoosterTimes.emplace_back(std::move(boosterTime));
    BoosterTimesDatabase.emplace(stored.BoosterId, &stored);
    return stored;
}

// A booster without a stored time gets the current time, which GetBoosterSeconds reports as 0
// seconds left, so it starts out inactive.
GameData::BoosterTime& GameData::AddBoosterToDatabase(std::string_view boosterId)
{
    if (const auto found = BoosterTimesDatabase.find(boosterId); found != BoosterTimesDatabase.end())
        return *found->second;
    BoosterTime booster;
    booster.BoosterId = std::string(boosterId);
    booster.Time = SaveSystem::LoadDataPPString(KeyOf(boosterId, BOOSTER_TIME_ADD), TimeSystem::GetCurrentTimeString());
    return Register(std::move(booster));
}

void GameData::AddChapterRewardToDatabase(std::string_view chapterKey)
{
    if (std::find(ClaimedChapterRewards.begin(), ClaimedChapterRewards.end(), chapterKey) == ClaimedChapterRewards.end())
        ClaimedChapterRewards.emplace_back(chapterKey);
}

std::string GameData::GetChapterRewardKey(int32_t chapterIndex, int32_t rewardIndex)
{
    const auto& chapters = PlayerCloudData::Catalogue().ChapterLevelIds;
    if (chapterIndex < 0 || static_cast<std::size_t>(chapterIndex) >= chapters.size())
        return {};
    return RewardKey(chapters[static_cast<std::size_t>(chapterIndex)], rewardIndex);
}

bool GameData::IsChapterRewardClaimed(int32_t chapterIndex, int32_t rewardIndex) const
{
    const std::string key = GetChapterRewardKey(chapterIndex, rewardIndex);
    return !key.empty() &&
           std::find(ClaimedChapterRewards.begin(), ClaimedChapterRewards.end(), key) != ClaimedChapterRewards.end();
}

int32_t GameData::GetBoosterSeconds(std::string_view boosterId) const
{
    const auto found = BoosterTimesDatabase.find(boosterId);
    if (found == BoosterTimesDatabase.end())
        return 0;
    // The difference is now minus the end time, so it is negative while the booster runs: -90
    // means 90 seconds left, and 30 means it ended 30 seconds ago.
    const int32_t elapsed = TimeSystem::GetTimeDifferenceInSecondsByTimeString(found->second->Time);
    if (elapsed > 0)
        return 0;
    // The difference is clamped to 32 bits, so its lowest value has no positive counterpart.
    return elapsed == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -elapsed;
}

// Either measure is enough, so this is not an ordering: with 10 games and 500 seconds locally
// against 8 games and 900 seconds in the cloud, each copy counts as further than the other. Equal
// copies give false.
bool GameData::IsCloudFurther(const GameData& local, const GameData& cloud)
{
    return local.GamesPlayed < cloud.GamesPlayed || local.TotalGameTime < cloud.TotalGameTime;
}

// The booster lookup is left out since it holds pointers; Register rebuilds it on reading. The
// member names must match those in FromCloudJson, where a renamed member would count as absent and
// silently keep its fresh value.
nlohmann::ordered_json GameData::ToCloudJson() const
{
    nlohmann::ordered_json boosters = nlohmann::ordered_json::array();
    for (const BoosterTime& booster : BoosterTimes) {
        nlohmann::ordered_json record = nlohmann::ordered_json::object();
        record["BoosterId"] = booster.BoosterId;
        record["Time"] = booster.Time;
        boosters.push_back(std::move(record));
    }
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["TutorialPhase"] = TutorialPhase;
    json["GamesPlayed"] = GamesPlayed;
    json["SuperSpeedShown"] = SuperSpeedShown;
    json["SelectedLevel"] = SelectedLevel;
    json["MaxLevelReached"] = MaxLevelReached;
    json["BoosterTimes"] = std::move(boosters);
    json["OldLevelSystem"] = OldLevelSystem.ToCloudJson();
    json["TotalGameTime"] = TotalGameTime;
    json["ABMode"] = ABMode;
    json["ClaimedChapterRewards"] = ClaimedChapterRewards;
    return json;
}

// Fills a new section and hands it over only if the whole copy was read without a problem, so the
// caller's current section is never left half replaced. Nothing is written to the store, and
// HasChanged stays false.
std::unique_ptr<GameData> GameData::FromCloudJson(const nlohmann::ordered_json& json)
{
    auto section = CreateFresh();
    CloudJsonReader reader(json, "gameData");
    // The lower bound 0 makes a negative phase fail the copy; SelectedLevel below has no such
    // bound and takes any int32_t.
    reader.Int("TutorialPhase", section->TutorialPhase, 0);
    reader.Int("GamesPlayed", section->GamesPlayed, 0);
    reader.Bool("SuperSpeedShown", section->SuperSpeedShown);
    reader.Int("SelectedLevel", section->SelectedLevel);
    reader.Int("MaxLevelReached", section->MaxLevelReached, 0);
    if (const auto* boosters = reader.Array("BoosterTimes")) {
        for (std::size_t i = 0; i < boosters->size() && reader.Ok(); ++i) {
            CloudJsonReader element = reader.Element("BoosterTimes", i, (*boosters)[i]);
            BoosterTime booster;
            booster.Time = TimeSystem::GetCurrentTimeString(); // like a record loaded without its key
            element.String("BoosterId", booster.BoosterId);
            element.TimeString("Time", booster.Time);
            // An absent id leaves the text empty and ends up here. If the id was of the wrong
            // kind, String has already recorded that, and Fail keeps the earlier problem.
            if (booster.BoosterId.empty())
                element.Fail("BoosterId", "expected a booster id");
            else if (section->BoosterTimesDatabase.count(booster.BoosterId) != 0)
                element.Fail("BoosterId", "booster " + booster.BoosterId + " listed twice");
            // Passes a problem in the element on to the outer reader, which ends the loop and
            // rejects the copy. An id missing from the catalogue is milder: IsKnown logs it and
            // only that record is dropped.
            reader.Adopt(element);
            if (element.Ok() &&
                CloudJsonReader::IsKnown(PlayerCloudData::Catalogue().BoosterIds, booster.BoosterId, "gameData", "booster"))
                section->Register(std::move(booster));
        }
    }
    if (const auto* oldLevelSystem = reader.Object("OldLevelSystem"); oldLevelSystem && reader.Ok()) {
        std::string error;
        // The old level system reports through its own error text, which has to be handed to the
        // reader or the final Ok() check would miss it.
        if (!section->OldLevelSystem.ReadCloudJson(*oldLevelSystem, error))
            reader.Fail("", error);
    }
    reader.Int("TotalGameTime", section->TotalGameTime, 0);
    // The last argument lets a null mode pass as the empty text, which means no mode.
    reader.String("ABMode", section->ABMode, true);
    if (const auto* rewards = reader.Array("ClaimedChapterRewards")) {
        for (std::size_t i = 0; i < rewards->size() && reader.Ok(); ++i) {
            const auto& reward = (*rewards)[i];
            // The kind is tested first because get_ref throws when the value is not a string. A
            // wrong kind or an empty text rejects the copy, while an unknown key is dropped with a
            // warning.
            if (!reward.is_string() || reward.get_ref<const std::string&>().empty())
                reader.Fail("ClaimedChapterRewards[" + std::to_string(i) + "]", "expected a chapter reward key");
            // The keys are written as preference keys: only the reward keys of known chapters
            // may come in, or a copy could set any key of the store to 1.
            else if (IsKnownChapterRewardKey(reward.get_ref<const std::string&>()))
                section->AddChapterRewardToDatabase(reward.get_ref<const std::string&>());
            else
                Eng::Log::Warning("Cloud gameData data: unknown chapter reward key " +
                                  reward.get_ref<const std::string&>().substr(0, CloudJsonReader::MAX_TEXT_LENGTH) +
                                  " dropped");
        }
    }
    if (!reader.Ok()) {
        Eng::Log::Error("Cloud gameData data invalid: " + reader.Error());
        return nullptr;
    }
    return section;
}

} // namespace Kav::Metagame
