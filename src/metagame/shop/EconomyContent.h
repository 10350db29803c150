#pragma once
// content/shop.json: the shop (chests, gold and super-speed packs), the free reward sets and the
// two blessings. Loaded and validated by the host at start-up and handed to the registry, which
// copies it (PersistantData::SetEconomyContent); must outlive nothing.

#include "cards/BoostersSettings.h"
#include "engine/Content.h"
#include "metagame/shop/FreeRewards.h"
#include "metagame/shop/ShopSettings.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Kav::Metagame::Shop {

inline constexpr std::string_view SHOP_FILE = "shop.json";

struct EconomyContent {
    ShopSettings Shop;
    Shop::FreeRewards FreeRewards;
    Towers::BoostersSettings Blessings;
};

void Read(Eng::ContentReader& reader, EconomyContent& content);

Eng::ContentResult<EconomyContent> LoadEconomyContent(const std::filesystem::path& contentDir);

// The one error line ("content/shop.json: Shop.Chests[0].CardRollTable[2].Card: expected a card of
// content/cards.json") when a chest names a card that the card content lacks; empty otherwise.
std::string CheckChestCards(const EconomyContent& content, const std::function<bool(std::string_view)>& isCard);

} // namespace Kav::Metagame::Shop
