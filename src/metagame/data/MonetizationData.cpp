/*
 * Keeps the free reward state, the chest counters and seeds, and the capped ad records, and moves
 * them between memory, the preference store and the cloud JSON form. InitializeMonetizationData
 * loads them, draws chest seeds when needed and registers an ad record for each placement in the
 * catalogue, which must be filled by then. The setters change a value, write it through and set
 * HasChanged. Ad records sit in CappedAds with a pointer lookup beside it, and Register adds to
 * both.
 */
#include "metagame/data/MonetizationData.h"

#include "core/systems/TimeSystem.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "metagame/data/CloudJsonReader.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/data/SaveSystem.h"

#include <charconv>
#include <string>

namespace Kav::Metagame {

using Core::Systems::TimeSystem;

namespace {

// Joins placement and suffix without a separator; the count and the time of one placement differ
// only in the suffix.
std::string KeyOf(std::string_view placement, std::string_view suffix)
{
    std::string key(placement);
    key += suffix;
    return key;
}

} // namespace

// Starts FreeRewardsTime at the current time, the same default the load uses for a missing key.
// FromCloudJson also relies on this value for its ad records.
std::unique_ptr<MonetizationData> MonetizationData::CreateFresh()
{
    auto section = std::make_unique<MonetizationData>();
    section->FreeRewardsTime = TimeSystem::GetCurrentTimeString();
    return section;
}

void MonetizationData::InitializeMonetizationData()
{
    FreeRewardsIndex = SaveSystem::LoadDataPPInt(FREE_REWARDS_INDEX_KEY, 0);
    FreeRewardsCount = SaveSystem::LoadDataPPInt(FREE_REWARDS_COUNT_KEY, 0);
    FreeRewardsTime = SaveSystem::LoadDataPPString(FREE_REWARDS_TIME_KEY, TimeSystem::GetCurrentTimeString());
    SmallChestsOpened = SaveSystem::LoadDataPPInt(SMALL_CHESTS_OPENED_KEY, 0);
    BigChestsOpened = SaveSystem::LoadDataPPInt(BIG_CHESTS_OPENED_KEY, 0);
    SmallChestSeed = SaveSystem::LoadDataPPInt(SMALL_CHEST_SEED_KEY, 0);
    BigChestSeed = SaveSystem::LoadDataPPInt(BIG_CHEST_SEED_KEY, 0);
    // The two seeds are drawn together so that the chest sequences start from a consistent pair.
    if (SmallChestSeed == 0 || BigChestSeed == 0) {
        // A seed of 0 stands for not drawn yet, and one such seed replaces both: a stored pair of
        // 1234567 and 0 loses the 1234567 too. The new pair is written at once, or the next start
        // would draw different seeds. GenerateChestSeed sets HasChanged, so a section can come out
        // of loading already marked for a push.
        SmallChestSeed = GenerateChestSeed();
        BigChestSeed = GenerateChestSeed();
        SaveSystem::SaveDataPP(SMALL_CHEST_SEED_KEY, SmallChestSeed);
        SaveSystem::SaveDataPP(BIG_CHEST_SEED_KEY, BigChestSeed);
    }
    // Placements not registered here have no record, and SaveCapCount ignores them.
    for (const std::string& placement : PlayerCloudData::Catalogue().CappedAdPlacements)
        AddCappedAd(placement);
}

// Writes the records held in memory and deletes nothing, so keys of placements missing from
// CappedAds keep their old values. HasChanged is not touched.
void MonetizationData::SaveAll()
{
    SaveSystem::SaveDataPP(FREE_REWARDS_COUNT_KEY, FreeRewardsCount);
    SaveSystem::SaveDataPP(FREE_REWARDS_INDEX_KEY, FreeRewardsIndex);
    SaveSystem::SaveDataPP(FREE_REWARDS_TIME_KEY, FreeRewardsTime);
    SaveSystem::SaveDataPP(SMALL_CHESTS_OPENED_KEY, SmallChestsOpened);
    SaveSystem::SaveDataPP(BIG_CHESTS_OPENED_KEY, BigChestsOpened);
    SaveSystem::SaveDataPP(SMALL_CHEST_SEED_KEY, SmallChestSeed);
    SaveSystem::SaveDataPP(BIG_CHEST_SEED_KEY, BigChestSeed);
    for (const CappedAd& cappedAd : CappedAds) {
        SaveSystem::SaveDataPP(KeyOf(cappedAd.Placement, CAP_COUNT_ADD), cappedAd.CapCount);
        SaveSystem::SaveDataPP(KeyOf(cappedAd.Placement, CAP_TIME_ADD), cappedAd.Time);
    }
}

// Removes the stored keys of the catalogue's placements. The records in memory stay, and a later
// SaveAll would write them back.
void MonetizationData::ClearAll()
{
    for (const std::string& placement : PlayerCloudData::Catalogue().CappedAdPlacements)
        ClearCappedAd(placement);
}

// The lookup keeps the address of the stored element, so CappedAds must be a container whose
// emplace_back does not move existing elements. The placement must be new: emplace keeps an
// existing lookup entry, and the list would hold a record that cannot be found.
MonetizationData::CappedAd& MonetizationData::Register(CappedAd cappedAd)
{
    CappedAd& stored = CappedAds.emplace_back(std::move(cappedAd));
    CappedAdsDatabase.emplace(stored.Placement, &stored);
    return stored;
}

// Returns a placement already known without rereading the store. A new one without keys gets count
// 0 and the current time, and neither is written here.
MonetizationData::CappedAd& MonetizationData::AddCappedAd(std::string_view placementName)
{
    if (CappedAd* known = FindCappedAd(placementName))
        return *known;
    CappedAd cappedAd;
    cappedAd.Placement = std::string(placementName);
    cappedAd.CapCount = SaveSystem::LoadDataPPInt(KeyOf(placementName, CAP_COUNT_ADD), 0);
    cappedAd.Time = SaveSystem::LoadDataPPString(KeyOf(placementName, CAP_TIME_ADD), TimeSystem::GetCurrentTimeString());
    return Register(std::move(cappedAd));
}

MonetizationData::CappedAd* MonetizationData::FindCappedAd(std::string_view placementName)
{
    const auto found = CappedAdsDatabase.find(placementName);
    return found == CappedAdsDatabase.end() ? nullptr : found->second;
}

void MonetizationData::SaveFreeRewardsCount(int32_t newCount)
{
    FreeRewardsCount = newCount;
    SaveSystem::SaveDataPP(FREE_REWARDS_COUNT_KEY, newCount);
    HasChanged = true;
}

// The index is neither checked nor wrapped here; the caller keeps it in range.
void MonetizationData::SaveFreeRewardsIndex(int32_t newIndex)
{
    FreeRewardsIndex = newIndex;
    SaveSystem::SaveDataPP(FREE_REWARDS_INDEX_KEY, newIndex);
    HasChanged = true;
}

// Takes no argument: it stamps the moment of the call, so call it when the event happens and not
// later.
void MonetizationData::SaveFreeRewardsTime()
{
    FreeRewardsTime = TimeSystem::GetCurrentTimeString();
    SaveSystem::SaveDataPP(FREE_REWARDS_TIME_KEY, FreeRewardsTime);
    HasChanged = true;
}

void MonetizationData::AddSmallChestsOpenedCount()
{
    ++SmallChestsOpened;
    SaveSystem::SaveDataPP(SMALL_CHESTS_OPENED_KEY, SmallChestsOpened);
    HasChanged = true;
}

void MonetizationData::AddBigChestsOpenedCount()
{
    ++BigChestsOpened;
    SaveSystem::SaveDataPP(BIG_CHESTS_OPENED_KEY, BigChestsOpened);
    HasChanged = true;
}

// Sets the count to the given value rather than adding to it. FromCloudJson refuses a count below
// 0, so a negative one would make the pushed copy unreadable.
void MonetizationData::SaveCapCount(std::string_view placementName, int32_t newCapCount, bool setTime)
{
    CappedAd* cappedAd = FindCappedAd(placementName);
    if (!cappedAd)
        return;
    cappedAd->CapCount = newCapCount;
    SaveSystem::SaveDataPP(KeyOf(placementName, CAP_COUNT_ADD), newCapCount);
    // With setTime the record's time moves to the catalogue's DefaultAdCapTime from now; without
    // it the earlier time stays, so a count can change without restarting the period.
    if (setTime) {
        cappedAd->Time = TimeSystem::GetFutureTimeString(PlayerCloudData::Catalogue().DefaultAdCapTime);
        SaveSystem::SaveDataPP(KeyOf(placementName, CAP_TIME_ADD), cappedAd->Time);
    }
    HasChanged = true;
}

// Works on the store alone and needs no registered record, so it can be called before anything is
// loaded.
void MonetizationData::ClearCappedAd(std::string_view placementName)
{
    SaveSystem::DeleteKey(KeyOf(placementName, CAP_COUNT_ADD));
    SaveSystem::DeleteKey(KeyOf(placementName, CAP_TIME_ADD));
}

// Draws a random text of digits and reads it as a decimal number. It does not store the seed; the
// caller assigns and saves it.
int32_t MonetizationData::GenerateChestSeed()
{
    auto& random = Eng::Services::Random();
    const int32_t digitCount = random.Range(6, 9);
    std::string digits;
    for (int32_t i = 0; i < digitCount; ++i)
        digits += static_cast<char>('0' + random.Range(0, 9));
    // At most eight digits, so the number always fits.
    int32_t seed = 0;
    // Leading zeros vanish in the number: "0417305" becomes 417305, so a seed can have fewer
    // digits than were drawn.
    std::from_chars(digits.data(), digits.data() + digits.size(), seed);
    HasChanged = true;
    return seed;
}

// The ad records go out as an array in list order, and the lookup is left out because it can be
// rebuilt. FromCloudJson reads the same member names, so both must change together.
nlohmann::ordered_json MonetizationData::ToCloudJson() const
{
    nlohmann::ordered_json cappedAds = nlohmann::ordered_json::array();
    for (const CappedAd& cappedAd : CappedAds) {
        nlohmann::ordered_json record = nlohmann::ordered_json::object();
        record["Placement"] = cappedAd.Placement;
        record["CapCount"] = cappedAd.CapCount;
        record["Time"] = cappedAd.Time;
        cappedAds.push_back(std::move(record));
    }
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["CappedAds"] = std::move(cappedAds);
    json["FreeRewardsIndex"] = FreeRewardsIndex;
    json["FreeRewardsCount"] = FreeRewardsCount;
    json["FreeRewardsTime"] = FreeRewardsTime;
    json["SmallChestsOpened"] = SmallChestsOpened;
    json["BigChestsOpened"] = BigChestsOpened;
    json["SmallChestSeed"] = SmallChestSeed;
    json["BigChestSeed"] = BigChestSeed;
    return json;
}

// Reads into a new section and returns it only if no problem was recorded; nothing is written to
// the store. No seeds are drawn here either, since that belongs to InitializeMonetizationData.
std::unique_ptr<MonetizationData> MonetizationData::FromCloudJson(const nlohmann::ordered_json& json)
{
    auto section = CreateFresh();
    CloudJsonReader reader(json, "monetization");
    if (const auto* cappedAds = reader.Array("CappedAds")) {
        for (std::size_t i = 0; i < cappedAds->size() && reader.Ok(); ++i) {
            CloudJsonReader element = reader.Element("CappedAds", i, (*cappedAds)[i]);
            CappedAd cappedAd;
            // This is still the current time from CreateFresh because FreeRewardsTime is read from
            // the copy after the loop. Reading it earlier would give ad records without a time the
            // cloud's reward time instead.
            cappedAd.Time = section->FreeRewardsTime; // now, like a record loaded without its key
            element.String("Placement", cappedAd.Placement);
            element.Int("CapCount", cappedAd.CapCount, 0);
            element.TimeString("Time", cappedAd.Time);
            // Catches an absent name as well, since String then leaves the text empty. The
            // duplicate test below sees the records registered so far.
            if (cappedAd.Placement.empty())
                element.Fail("Placement", "expected a placement name");
            else if (section->FindCappedAd(cappedAd.Placement))
                element.Fail("Placement", "placement " + cappedAd.Placement + " listed twice");
            // Must come before the loop condition is tested again, for the outer reader learns of
            // a bad element only through Adopt. A placement unknown to the catalogue is no problem
            // in this sense: it is logged and dropped, and the loop goes on.
            reader.Adopt(element);
            if (element.Ok() && CloudJsonReader::IsKnown(PlayerCloudData::Catalogue().CappedAdPlacements,
                                                         cappedAd.Placement, "monetization", "placement"))
                section->Register(std::move(cappedAd));
        }
    }
    reader.Int("FreeRewardsIndex", section->FreeRewardsIndex);
    // Counts must be 0 or more, so a copy with -1 is refused, while the index and the two seeds
    // may be any int32_t.
    reader.Int("FreeRewardsCount", section->FreeRewardsCount, 0);
    reader.TimeString("FreeRewardsTime", section->FreeRewardsTime);
    reader.Int("SmallChestsOpened", section->SmallChestsOpened, 0);
    reader.Int("BigChestsOpened", section->BigChestsOpened, 0);
    reader.Int("SmallChestSeed", section->SmallChestSeed);
    reader.Int("BigChestSeed", section->BigChestSeed);
    if (!reader.Ok()) {
        Eng::Log::Error("Cloud monetization data invalid: " + reader.Error());
        return nullptr;
    }
    return section;
}

} // namespace Kav::Metagame
