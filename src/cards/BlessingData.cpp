/*
 * Fills a blessing's offer from content, reporting values that could not make a working offer and
 * leaving the booster to its own Read.
 */
#include "cards/BlessingData.h"

#include "engine/ContentReader.h"

namespace Kav::Metagame::Towers {

void Read(Eng::ContentReader& reader, BlessingData& blessing)
{
    reader.Required("AdPlacementID", blessing.AdPlacementID);
    if (blessing.AdPlacementID.empty())
        reader.Field("AdPlacementID").Fail("a non-empty string");
    // Both durations start at one second, so neither an advert nor a purchase can grant nothing.
    reader.Required("AdTimeInSeconds", blessing.AdTimeInSeconds, Eng::AtLeast(1));
    reader.Required("GemTimeInSeconds", blessing.GemTimeInSeconds, Eng::AtLeast(1));
    // A free purchase would skip the advert and its cap.
    reader.Required("GemPrice", blessing.GemPrice, Eng::AtLeast(1));
    reader.Required("Booster", blessing.Booster);
}

} // namespace Kav::Metagame::Towers
