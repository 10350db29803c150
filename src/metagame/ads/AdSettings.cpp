/*
 * Fills the advert cap defaults from their content file, requiring both values to be at least 1.
 */
#include "metagame/ads/AdSettings.h"

#include "engine/ContentReader.h"

namespace Kav::Metagame {

void Read(Eng::ContentReader& reader, AdSettings& settings)
{
    // The key texts must match the content file letter for letter.
    reader.Required("DefaultAdCapCount", settings.DefaultAdCapCount, Eng::AtLeast(1));
    reader.Required("DefualtAdCapTime", settings.DefualtAdCapTime, Eng::AtLeast(1));
}

Eng::ContentResult<AdSettings> LoadAdSettings(const std::filesystem::path& contentDir)
{
    return Eng::LoadContentFile<AdSettings>(contentDir, AD_SETTINGS_FILE);
}

} // namespace Kav::Metagame
