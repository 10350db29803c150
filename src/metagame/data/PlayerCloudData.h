#pragma once
// The player's saved progress: six process-wide slots, one per section, each empty until
// LoadLocalData fills it from the preference store. Sections stay in their slots for the whole
// process; the cloud synchronisation replaces them wholesale with copies read from the cloud and
// then writes them to the store with SaveAllLocalData, which empties the slots until the next load.
// ClearSlots (the registry's destruction) also drops the catalogue, so consecutive engines in one
// process start afresh. Main thread only.

#include "metagame/data/PlayerDataCatalogue.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Kav::Metagame {

class CurrenciesData;
class TowerStatsData;
class CardsData;
class MonetizationData;
class QuestsData;
class GameData;
struct BasicSaveData;

class PlayerCloudData {
public:
    // The cloud save entries of the six sections.
    static constexpr std::string_view CurrenciesKey = "currencies";
    static constexpr std::string_view TowerStatsKey = "towerStats";
    static constexpr std::string_view CardsKey = "cards";
    static constexpr std::string_view MonetizationKey = "monetization";
    static constexpr std::string_view QuestsKey = "quests";
    static constexpr std::string_view GameDataKey = "gameData";
    // In slot order.
    static constexpr std::array<std::string_view, 6> CLOUD_KEYS = {CurrenciesKey, TowerStatsKey,   CardsKey,
                                                                   MonetizationKey, QuestsKey, GameDataKey};

    // nullptr until loaded, and again after SaveAllLocalData until the next load.
    static CurrenciesData* Currencies();
    static TowerStatsData* TowerStats();
    static CardsData* Cards();
    static MonetizationData* Monetization();
    static QuestsData* Quests();
    static GameData* Game();

    // Replace a slot's section (the cloud synchronisation puts the copies it read here).
    static void SetCurrencies(std::unique_ptr<CurrenciesData> section);
    static void SetTowerStats(std::unique_ptr<TowerStatsData> section);
    static void SetCards(std::unique_ptr<CardsData> section);
    static void SetMonetization(std::unique_ptr<MonetizationData> section);
    static void SetQuests(std::unique_ptr<QuestsData> section);
    static void SetGame(std::unique_ptr<GameData> section);

    // The identifiers the sections are keyed by; install before LoadLocalData. Empty until set.
    static const PlayerDataCatalogue& Catalogue();
    static void SetCatalogue(PlayerDataCatalogue catalogue);

    // Fills every empty slot from the preference store, in slot order; slots that hold a section
    // are kept.
    static void LoadLocalData();
    // Makes the store hold exactly the sections now in the slots: clears the per-item keys of
    // cards, capped ads, boosters and chapter rewards (and the cards' new marks), writes every
    // section, then empties the slots. An empty slot is skipped and its keys are left alone.
    static void SaveAllLocalData();
    // Empties every slot and the catalogue.
    static void ClearSlots();

    // The summary of the loaded save; zeros for sections not loaded.
    static BasicSaveData GetBasicSaveData();

    // The cloud text of the section under cloudKey; empty when its slot is empty or the key is
    // not one of CLOUD_KEYS.
    static std::string ToCloudText(std::string_view cloudKey);
    // Reads text as the cloud copy of the section under cloudKey into a new section and puts it
    // in that slot. When the text does not fit (malformed JSON, wrong kinds, out-of-range
    // numbers) an error is logged and a freshly created section goes into that slot instead; no
    // other slot and no stored key is touched. Returns whether the copy was read. An unknown key
    // logs an error and changes nothing.
    static bool ReadCloudSection(std::string_view cloudKey, std::string_view text);
    // Parses cloud text; nothing, with an error naming the entry logged, when it is not JSON.
    static std::optional<nlohmann::ordered_json> ParseCloudText(std::string_view cloudKey, std::string_view text);
};

} // namespace Kav::Metagame
