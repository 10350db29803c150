// Feeds arbitrary text to the loader of every kind of content file, through the one content reader
// that the game's start-up uses. The first byte picks the file kind (the table below). A loader
// must either accept the text or give one error line that names the file; nothing may throw, hang
// or crash.
//
// KAV_FUZZ_WRITE_SEEDS=DIR writes one seed per kind to DIR (the shipped file behind its kind byte)
// and exits; scripts/fuzz starts each run from them.

#include "FuzzSupport.h"

#include "core/CoreSettings.h"
#include "engine/Content.h"
#include "gameplay/audio/AudioClips.h"
#include "gameplay/enemies/EnemyContent.h"
#include "gameplay/environment/EnvironmentContent.h"
#include "gameplay/run/RunContent.h"
#include "gameplay/towers/TowerSettings.h"
#include "gameplay/towers/TowerStats.h"
#include "kit/facade/KestrovaConfiguration.h"
#include "kit/privacy/PrivacyScreenTemplate.h"
#include "kit/rate/RatePopupTemplate.h"
#include "metagame/ads/AdSettings.h"
#include "ui/chapters/ChapterViewsBuilder.h"
#include "ui/gameplay/GameplayHudLayout.h"
#include "ui/menu/MenuScreenLayout.h"
#include "ui/rewards/RewardPopupBuilder.h"
#include "ui/upgrades/UpgradePanelLayout.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

using LoadText = std::function<std::string(std::string_view text, const std::string& fileName)>;

// One row of the kind table. File does double duty: it is the path below the shipped content
// folder that a seed is read from, and the name the loader is expected to put in its error.
struct ContentKind {
    const char* File;
    // Gives an empty string when the text is accepted and the error line otherwise, so the caller
    // needs no knowledge of the type that was read.
    LoadText Load;
};

// Adapts the typed reader to LoadText. The loaded value is dropped at once, since only the outcome
// matters here.
template <class T>
LoadText Loader()
{
    return [](std::string_view text, const std::string& fileName) {
        auto result = Eng::LoadContentText<T>(text, fileName);
        return result ? std::string() : result.Error();
    };
}

// The chapters' roll tables name enemy kinds: read them with the shipped enemies.
const Kav::Gameplay::Enemies::EnemyContent& ShippedEnemies()
{
    // A function-local static, so the enemies are read from disk once, when the first chapters
    // input arrives, and later inputs reuse them.
    static const auto enemies = [] {
        auto loaded = Eng::LoadContentFile<Kav::Gameplay::Enemies::EnemyContent>(KAV_CONTENT_DIR,
                                                                                 Kav::Gameplay::Enemies::ENEMIES_FILE);
        if (!loaded)
            KavFuzz::Broken("the shipped enemies do not load");
        return std::move(loaded).Value();
    }();
    return enemies;
}

// The position in this list is the kind byte, so a kind inserted in the middle changes what the
// inputs already saved stand for; one added at the end keeps the seeds' own bytes valid.
const std::vector<ContentKind>& Kinds()
{
    using namespace Kav;
    static const std::vector<ContentKind> kinds = {
        {"core.json", Loader<Core::CoreSettings>()},
        {"tower_stats.json", Loader<Metagame::Towers::TowerStats>()},
        {"gameplay.json", Loader<Gameplay::GameplayContent>()},
        {"tower.json", Loader<Gameplay::Towers::TowerSettings>()},
        {"environments.json", Loader<Gameplay::Progression::EnvironmentContent>()},
        {"enemies.json", Loader<Gameplay::Enemies::EnemyContent>()},
        {"chapters.json",
         [](std::string_view text, const std::string& fileName) {
             // A fresh target for each input, so nothing read from one text can affect the next.
             // It is thrown away with the call.
             Metagame::Progression::ProgressionSettings progression;
             return Gameplay::LoadChaptersText(text, fileName, ShippedEnemies(), progression);
         }},
        {"ad_settings.json", Loader<Metagame::AdSettings>()},
        {"audio.json", Loader<Audio::AudioClips>()},
        {"kestrova_configuration.json", Loader<Kestrova::KestrovaConfiguration>()},
        {"layouts/gameplay_hud.json", Loader<Gameplay::GUI::GameplayHudLayout>()},
        {"layouts/results_popups.json", Loader<Gameplay::GUI::ResultsPopupsLayout>()},
        {"layouts/upgrade_panel.json", Loader<Gameplay::GUI::UpgradePanelLayout>()},
        {"layouts/menu_screen.json", Loader<Metagame::GUI::MenuScreenLayout>()},
        {"layouts/reward_popup.json", Loader<Metagame::GUI::RewardPopupLayout>()},
        {"layouts/chapter_views.json", Loader<Metagame::GUI::ChapterViewsLayout>()},
        {"layouts/privacy_screen.json", Loader<KestrovaUi::PrivacyScreenTemplate>()},
        {"layouts/rate_popup.json", Loader<KestrovaUi::RatePopupTemplate>()},
    };
    return kinds;
}

// Turns every row of the table into one starting input, in table order, so a new kind gets its
// seed without a change here.
void WriteSeeds(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    const auto& kinds = Kinds();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        std::ifstream in(std::filesystem::path(KAV_CONTENT_DIR) / kinds[i].File, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string name = kinds[i].File;
        for (char& c : name)
            if (c == '/')
                c = '_';
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        // The index is below the table's size, so the modulo in LLVMFuzzerTestOneInput maps it
        // back to the same row. One byte holds it while the table has at most 256 rows.
        out << static_cast<char>(i) << text.str();
    }
}

} // namespace

// libFuzzer calls this once before the first input. Writing seeds ends the process here, so no
// fuzzing follows it.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    KavFuzz::QuietLog();
    if (const char* seeds = std::getenv("KAV_FUZZ_WRITE_SEEDS")) {
        WriteSeeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Without a first byte there is no kind to pick, and data[0] would be read past the end.
    if (size == 0)
        return 0;
    const auto& kinds = Kinds();
    // The modulo makes every byte value usable: with 18 rows, byte 24 gives row 6, chapters.json.
    const ContentKind& kind = kinds[data[0] % kinds.size()];
    const std::string fileName = std::string("content/") + kind.File;
    // An input of one byte still runs the loader, on an empty text.
    const std::string error = kind.Load(KavFuzz::Text(data + 1, size - 1), fileName);
    if (!error.empty()) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test, for example for "content/tower.json: ".
        if (error.rfind(fileName + ": ", 0) != 0)
            KavFuzz::Broken("a content error line that does not start with its file");
        if (error.find('\n') != std::string::npos)
            KavFuzz::Broken("a content error of more than one line");
    }
    return 0;
}
