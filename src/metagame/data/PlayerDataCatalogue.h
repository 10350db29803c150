#pragma once
// The identifiers the saved sections are keyed by: card, quest, booster and chapter names, advert
// placements and the first levels of the earlier level system, plus the two settings the sections
// need (the advert cap window, the A/B check). The registry fills it from the content of those
// settings and installs it with PlayerCloudData::SetCatalogue before the sections are loaded; an
// empty list means no item of that kind is saved. Plain data, copied on install.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Kav::Metagame {

struct PlayerDataCatalogue {
    // One level of the earlier level system: its LevelID (unlock and level keys) and its asset
    // name (progress reward keys).
    struct OldLevel {
        std::string LevelID;
        std::string AssetName;
    };

    // Every card of the card catalogue, in catalogue order.
    std::vector<std::string> CardIds;
    // Achievements, then daily quests (both in catalogue order), then the quest for completing all
    // daily quests of a day and the quest for doing so on several days.
    std::vector<std::string> QuestIds;
    // "SuperSpeed", then the advert placements of the experience and the damage blessing.
    std::vector<std::string> CappedAdPlacements;
    // The boosters of the experience blessing, then of the damage blessing.
    std::vector<std::string> BoosterIds;
    // The LevelID of every chapter, in play order; chapter indices index this list.
    std::vector<std::string> ChapterLevelIds;
    // The first three levels of the gameplay settings' level list; missing entries have no keys.
    std::vector<OldLevel> OldLevels;
    // Seconds an advert cap window lasts after a counted advert.
    int32_t DefaultAdCapTime = 0;
    // True when the remembered A/B mode matches the current A/B state; empty: every mode matches.
    std::function<bool(std::string_view abMode)> IsABModeValid;
};

} // namespace Kav::Metagame
