// Feeds arbitrary text to the readers of the six cloud sections of the player's data, as a cloud
// copy reaches them. The first byte picks the section. A copy a reader accepts must write back to
// cloud text that the same reader accepts again and writes identically.

#include "FuzzSupport.h"

#include "metagame/data/CardsData.h"
#include "metagame/data/CurrenciesData.h"
#include "metagame/data/GameData.h"
#include "metagame/data/MonetizationData.h"
#include "metagame/data/QuestsData.h"
#include "metagame/data/TowerStatsData.h"

#include <nlohmann/json.hpp>

#include <string>

namespace {

template <class Section>
void RoundTrip(const nlohmann::ordered_json& json)
{
    const auto section = Section::FromCloudJson(json);
    if (!section)
        return;
    const std::string written = section->ToCloudJson().dump();
    const auto again = Section::FromCloudJson(nlohmann::ordered_json::parse(written));
    if (!again)
        KavFuzz::Broken("a section's own cloud text is refused");
    if (again->ToCloudJson().dump() != written)
        KavFuzz::Broken("a section changed on its way through cloud text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KavFuzz::FuzzEngine::Get();
    if (size == 0)
        return 0;
    const std::string_view text = KavFuzz::Text(data + 1, size - 1);
    const auto json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded())
        return 0;
    using namespace Kav::Metagame;
    switch (data[0] % 6) {
    case 0: RoundTrip<CurrenciesData>(json); break;
    case 1: RoundTrip<TowerStatsData>(json); break;
    case 2: RoundTrip<CardsData>(json); break;
    case 3: RoundTrip<MonetizationData>(json); break;
    case 4: RoundTrip<QuestsData>(json); break;
    default: RoundTrip<GameData>(json); break;
    }
    return 0;
}
