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

} // namespace Kav::Metagame::Shop
