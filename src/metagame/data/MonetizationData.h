#pragma once
// The saved monetization section: advert cap windows per placement, the free-rewards counters and
// the chest counters and seeds. Lives in its PlayerCloudData slot; every change is written through
// to the preference store at once and marks the section for the next cloud push. Main thread only.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Kav::Metagame {

class MonetizationData {
public:
    struct CappedAd {
        std::string Placement;
        int32_t CapCount = 0;
        std::string Time; // time text: the end of the cap window
    };

    static constexpr std::string_view FREE_REWARDS_INDEX_KEY = "FreeRewardsIndex_1";
    static constexpr std::string_view FREE_REWARDS_COUNT_KEY = "FreeRewards_1";
    static constexpr std::string_view FREE_REWARDS_TIME_KEY = "FreeRewardsTime_1";
    static constexpr std::string_view SMALL_CHESTS_OPENED_KEY = "SmallChestsOpened_1";
    static constexpr std::string_view BIG_CHESTS_OPENED_KEY = "BigChestsOpened_1";
    static constexpr std::string_view SMALL_CHEST_SEED_KEY = "SmallChestSeed";
    static constexpr std::string_view BIG_CHEST_SEED_KEY = "BigChestSeed";
    // Per-placement keys: the placement name followed by the suffix.
    static constexpr std::string_view CAP_COUNT_ADD = "Cap";
    static constexpr std::string_view CAP_TIME_ADD = "CapTime";
    // The placement of the super-speed advert, the first registered one.
    static constexpr std::string_view SUPER_SPEED_PLACEMENT = "SuperSpeed";

    MonetizationData() = default;
    // The lookup map points into the list, so a section is moved, never copied.
    MonetizationData(const MonetizationData&) = delete;
    MonetizationData& operator=(const MonetizationData&) = delete;
    MonetizationData(MonetizationData&&) = default;
    MonetizationData& operator=(MonetizationData&&) = default;

    bool HasChanged = false;
    // Lookup over CappedAds (not persisted); entries point into CappedAds.
    std::map<std::string, CappedAd*, std::less<>> CappedAdsDatabase;
    std::deque<CappedAd> CappedAds; // in registration order
    int32_t FreeRewardsIndex = 0;
    int32_t FreeRewardsCount = 0;
    std::string FreeRewardsTime; // time text; now in a fresh or loaded section
    int32_t SmallChestsOpened = 0;
    int32_t BigChestsOpened = 0;
    int32_t SmallChestSeed = 0;
    int32_t BigChestSeed = 0;

    // A freshly created section: counters 0, no capped ads, FreeRewardsTime now.
    static std::unique_ptr<MonetizationData> CreateFresh();

    // Reads the counters; generates and writes both seeds when either is 0; registers the
    // catalogue's placements.
    void InitializeMonetizationData();
    void SaveAll();
    // Deletes the cap keys of every catalogue placement.
    void ClearAll();

    // Reads the placement's keys and appends it to the list and the lookup; writes nothing. A
    // placement already registered is returned as it is.
    CappedAd& AddCappedAd(std::string_view placementName);
    CappedAd* FindCappedAd(std::string_view placementName);

    void SaveFreeRewardsCount(int32_t newCount);
    void SaveFreeRewardsIndex(int32_t newIndex);
    // FreeRewardsTime = now.
    void SaveFreeRewardsTime();
    void AddSmallChestsOpenedCount();
    void AddBigChestsOpenedCount();
    // Sets CapCount; with setTime the window also ends the catalogue's DefaultAdCapTime seconds
    // from now. Unknown placement: ignored.
    void SaveCapCount(std::string_view placementName, int32_t newCapCount, bool setTime);
    // Deletes the placement's two keys; the record and HasChanged stay as they are.
    void ClearCappedAd(std::string_view placementName);

    // Six to eight digits, each 0 to 8, read as a decimal number (below 100,000,000; 0 when every
    // digit drawn is 0). Marks the section changed.
    int32_t GenerateChestSeed();

    // The cloud form: {CappedAds: [{Placement, CapCount, Time}...], FreeRewardsIndex,
    // FreeRewardsCount, FreeRewardsTime, SmallChestsOpened, BigChestsOpened, SmallChestSeed,
    // BigChestSeed}.
    nlohmann::ordered_json ToCloudJson() const;
    // A new section read from a cloud copy, lookup rebuilt; absent members keep the fresh values.
    // nullptr, with an error logged, when the copy does not fit (including unreadable time texts
    // and a placement listed twice).
    static std::unique_ptr<MonetizationData> FromCloudJson(const nlohmann::ordered_json& json);

private:
    CappedAd& Register(CappedAd cappedAd);
};

} // namespace Kav::Metagame
