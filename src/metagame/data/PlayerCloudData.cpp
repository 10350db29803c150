/*
 * Owns the six saved sections and the catalogue as process-wide state, and routes loading, saving
 * and cloud text to the right section. Small templates do the shared work for a slot, and each
 * section supplies its own reading, writing and JSON form. Loading fills only empty slots, so a
 * section put there from a cloud copy wins over the store until it is saved. Saving ends by
 * emptying the slots, which makes the next load read everything back from the store.
 */
#include "metagame/data/PlayerCloudData.h"

#include "engine/Log.h"
#include "metagame/data/BasicSaveData.h"
#include "metagame/data/CardsData.h"
#include "metagame/data/CurrenciesData.h"
#include "metagame/data/GameData.h"
#include "metagame/data/MonetizationData.h"
#include "metagame/data/QuestsData.h"
#include "metagame/data/TowerStatsData.h"

#include <nlohmann/json.hpp>

namespace Kav::Metagame {

namespace {

// The slots own their sections. Replacing or resetting one destroys the old section, so a pointer
// obtained earlier from an accessor must not be kept across those calls.
std::unique_ptr<CurrenciesData> g_Currencies;
std::unique_ptr<TowerStatsData> g_TowerStats;
std::unique_ptr<CardsData> g_Cards;
std::unique_ptr<MonetizationData> g_Monetization;
std::unique_ptr<QuestsData> g_Quests;
std::unique_ptr<GameData> g_Game;
PlayerDataCatalogue g_Catalogue;

// Writes compact JSON on one line. An empty slot gives empty text, which is not valid JSON, so it
// cannot be mistaken for a section with default values.
template <typename Section>
std::string TextOf(const std::unique_ptr<Section>& slot)
{
    // Texts from the store may hold bytes that are not UTF-8; they are replaced instead of failing.
    return slot ? slot->ToCloudJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                : std::string();
}

// Reads into a new section and swaps it in only when the whole copy fits, so a bad copy never
// leaves a half-read section behind.
template <typename Section>
bool ReadInto(std::unique_ptr<Section>& slot, std::string_view cloudKey, std::string_view text)
{
    // Stays null both when the text is not JSON and when the section rejects its content, so one
    // test below covers both failures.
    std::unique_ptr<Section> section;
    if (auto json = PlayerCloudData::ParseCloudText(cloudKey, text))
        section = Section::FromCloudJson(*json);
    // Must be noted before the fallback fills the pointer; tested afterwards, a failed read would
    // look like a success.
    const bool read = section != nullptr;
    if (!read) {
        Eng::Log::Warning("Cloud " + std::string(cloudKey) + " data unreadable, creating new");
        section = Section::CreateFresh();
    }
    slot = std::move(section);
    return read;
}


void ResetSlots()
{
    g_Currencies.reset();
    g_TowerStats.reset();
    g_Cards.reset();
    g_Monetization.reset();
    g_Quests.reset();
    g_Game.reset();
}

// An empty slot gets its section loaded from the store (a fresh one where the store has nothing).
template <class Section>
void LoadSlot(std::unique_ptr<Section>& slot, void (Section::*initialize)())
{
    // Keeps a section that is already present, including one read from the cloud but not yet
    // written to the store.
    if (slot)
        return;
    // The section sits in its slot before it is initialised, so the matching accessor already
    // returns it while the load runs.
    slot = std::make_unique<Section>();
    ((*slot).*initialize)();
}

} // namespace

CurrenciesData* PlayerCloudData::Currencies() { return g_Currencies.get(); }
TowerStatsData* PlayerCloudData::TowerStats() { return g_TowerStats.get(); }
CardsData* PlayerCloudData::Cards() { return g_Cards.get(); }
MonetizationData* PlayerCloudData::Monetization() { return g_Monetization.get(); }
QuestsData* PlayerCloudData::Quests() { return g_Quests.get(); }
GameData* PlayerCloudData::Game() { return g_Game.get(); }

void PlayerCloudData::SetCurrencies(std::unique_ptr<CurrenciesData> section) { g_Currencies = std::move(section); }
void PlayerCloudData::SetTowerStats(std::unique_ptr<TowerStatsData> section) { g_TowerStats = std::move(section); }
void PlayerCloudData::SetCards(std::unique_ptr<CardsData> section) { g_Cards = std::move(section); }
void PlayerCloudData::SetMonetization(std::unique_ptr<MonetizationData> section)
{
    g_Monetization = std::move(section);
}
void PlayerCloudData::SetQuests(std::unique_ptr<QuestsData> section) { g_Quests = std::move(section); }
void PlayerCloudData::SetGame(std::unique_ptr<GameData> section) { g_Game = std::move(section); }

const PlayerDataCatalogue& PlayerCloudData::Catalogue() { return g_Catalogue; }
// References into the previous catalogue's lists and strings do not survive this call.
void PlayerCloudData::SetCatalogue(PlayerDataCatalogue catalogue) { g_Catalogue = std::move(catalogue); }

// Can be called repeatedly: if only the cards slot is filled, the other five are loaded and the
// cards stay as they are.
void PlayerCloudData::LoadLocalData()
{
    LoadSlot(g_Currencies, &CurrenciesData::InitializeCurrenciesData);
    LoadSlot(g_TowerStats, &TowerStatsData::InitializeTowerStatsData);
    LoadSlot(g_Cards, &CardsData::InitializeCardsData);
    LoadSlot(g_Monetization, &MonetizationData::InitializeMonetizationData);
    LoadSlot(g_Quests, &QuestsData::InitializeQuestData);
    LoadSlot(g_Game, &GameData::InitializeGameData);
}

void PlayerCloudData::SaveAllLocalData()
{
    // Per-item keys go first so that items the new sections lack do not survive in the store.
    if (g_Cards)
        g_Cards->ClearAll();
    if (g_Monetization)
        g_Monetization->ClearAll();
    if (g_Game)
        g_Game->ClearAll();

    // Writing starts only after every clear has finished, so no clear can remove a key that a
    // section has just written.
    if (g_Currencies)
        g_Currencies->SaveAll();
    if (g_TowerStats)
        g_TowerStats->SaveAll();
    if (g_Cards)
        g_Cards->SaveAll();
    if (g_Monetization)
        g_Monetization->SaveAll();
    if (g_Quests)
        g_Quests->SaveAll();
    if (g_Game)
        g_Game->SaveAll();

    // Without this, LoadSlot would find the slots occupied and the next load would skip the store.
    ResetSlots();
}

void PlayerCloudData::ClearSlots()
{
    ResetSlots();
    // Also releases the IsABModeValid callback together with anything it captured; ResetSlots
    // alone leaves the catalogue in place, so a save can be followed by a load without installing
    // it again.
    g_Catalogue = {};
}

// The two sections are looked at independently: with only currencies loaded, gold and gems are
// filled in while games and play time stay zero.
BasicSaveData PlayerCloudData::GetBasicSaveData()
{
    BasicSaveData summary;
    if (g_Currencies) {
        summary.Gold = g_Currencies->Gold;
        summary.Gems = g_Currencies->Gems;
    }
    if (g_Game) {
        summary.PlayedGames = g_Game->GamesPlayed;
        summary.PlayTime = g_Game->TotalGameTime;
    }
    return summary;
}

// The key comparisons here and in ReadCloudSection must stay in step with CLOUD_KEYS; a key
// missing here silently yields empty text.
std::string PlayerCloudData::ToCloudText(std::string_view cloudKey)
{
    if (cloudKey == CurrenciesKey)
        return TextOf(g_Currencies);
    if (cloudKey == TowerStatsKey)
        return TextOf(g_TowerStats);
    if (cloudKey == CardsKey)
        return TextOf(g_Cards);
    if (cloudKey == MonetizationKey)
        return TextOf(g_Monetization);
    if (cloudKey == QuestsKey)
        return TextOf(g_Quests);
    if (cloudKey == GameDataKey)
        return TextOf(g_Game);
    return {};
}

// False covers two outcomes: for a known key the slot now holds a fresh section and its former one
// is gone, while for an unknown key every slot is unchanged.
bool PlayerCloudData::ReadCloudSection(std::string_view cloudKey, std::string_view text)
{
    if (cloudKey == CurrenciesKey)
        return ReadInto(g_Currencies, cloudKey, text);
    if (cloudKey == TowerStatsKey)
        return ReadInto(g_TowerStats, cloudKey, text);
    if (cloudKey == CardsKey)
        return ReadInto(g_Cards, cloudKey, text);
    if (cloudKey == MonetizationKey)
        return ReadInto(g_Monetization, cloudKey, text);
    if (cloudKey == QuestsKey)
        return ReadInto(g_Quests, cloudKey, text);
    if (cloudKey == GameDataKey)
        return ReadInto(g_Game, cloudKey, text);
    Eng::Log::Error("Unknown cloud save entry " + std::string(cloudKey) + " ignored");
    return false;
}

// Checks syntax only. Text such as "[1]" passes as valid JSON, and it is left to the section's
// FromCloudJson to judge whether the content fits.
std::optional<nlohmann::ordered_json> PlayerCloudData::ParseCloudText(std::string_view cloudKey, std::string_view text)
{
    // Without exceptions: a parse error gives a discarded value.
    auto json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        Eng::Log::Error("Cloud " + std::string(cloudKey) + " data invalid: not JSON");
        return std::nullopt;
    }
    return json;
}

} // namespace Kav::Metagame
