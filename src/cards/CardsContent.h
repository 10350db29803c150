#pragma once
// content/cards.json: the card and perk records, the copy thresholds, the prices and the most equip
// slots. Loaded and validated once by the host at start-up (every error names the file and the field:
// an unknown kind, a field that the kind does not have, an id used twice, an empty price array); the
// registry builds its CardSettings from it. Plain data.

#include "cards/CardRecord.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Eng {
class ContentReader;
}

namespace Kav::Metagame::Cards {

inline constexpr std::string_view CARDS_FILE = "cards.json";

struct CardsContent {
    std::vector<CardRecord> Cards;
    std::vector<CardRecord> Perks;
    std::vector<int32_t> RequiredCardsToUpgrade;
    std::vector<int32_t> UpgradePrice{0};
    int32_t MaxCardEquipSlots = 1;
    std::vector<int32_t> CardEquipSlotPrice{0};

    // A record of Cards by id (children are inside their parent); nullptr when unknown.
    const CardRecord* FindCard(std::string_view cardID) const;
};

void Read(Eng::ContentReader& reader, CardsContent& content);
void Read(Eng::ContentReader& reader, CardRecord& record);

// Empty on success, else the one error line.
std::string LoadCardsContent(const std::filesystem::path& contentDir, CardsContent& content);

} // namespace Kav::Metagame::Cards
