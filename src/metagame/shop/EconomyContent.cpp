/*
 * Fills one EconomyContent from the shop file and cross-checks the cards that its chests name.
 * Range checks belong to the readers of the single sections. Whether a card exists is a separate
 * pass, run on content that has been read, because it needs a lookup that the caller supplies.
 */
#include "metagame/shop/EconomyContent.h"

#include "engine/ContentReader.h"

namespace Kav::Metagame::Shop {

void Read(Eng::ContentReader& reader, EconomyContent& content)
{
    reader.Required("Shop", content.Shop);
    reader.Required("FreeRewards", content.FreeRewards);
    reader.Required("Blessings", content.Blessings);
}

Eng::ContentResult<EconomyContent> LoadEconomyContent(const std::filesystem::path& contentDir)
{
    return Eng::LoadContentFile<EconomyContent>(contentDir, SHOP_FILE);
}

std::string CheckChestCards(const EconomyContent& content, const std::function<bool(std::string_view)>& isCard)
{
    const auto error = [](std::size_t chest, const std::string& field) {
        return "content/" + std::string(SHOP_FILE) + ": Shop.Chests[" + std::to_string(chest) + "]." + field +
               ": expected a card of content/cards.json";
    };
    const auto& chests = content.Shop.Chests;
    // Stops at the first unknown card, so in one chest the roll table is reported before the
    // predefined loot. A chest with neither passes.
    for (std::size_t c = 0; c < chests.size(); ++c) {
        for (std::size_t e = 0; e < chests[c].CardRollTable.size(); ++e)
            if (!isCard(chests[c].CardRollTable[e].CardId))
                return error(c, "CardRollTable[" + std::to_string(e) + "].Card");
        for (std::size_t l = 0; l < chests[c].PredifnedLoot.size(); ++l)
            for (std::size_t i = 0; i < chests[c].PredifnedLoot[l].Cards.size(); ++i)
                if (!isCard(chests[c].PredifnedLoot[l].Cards[i]))
                    return error(c, "PredifnedLoot[" + std::to_string(l) + "].Cards[" + std::to_string(i) + "]");
    }
    // The empty string means that every named card was accepted.
    return {};
}

} // namespace Kav::Metagame::Shop
