/*
 * Prepares a process for its first frame: it finds and checks the content, claims and opens the
 * player's save, and gives the number labels the device's separators. Loading and opening stop at
 * the first fault and hand back one line of text, so the host has a single message to print.
 * LoadGameContent fills one GameContent in a fixed order, because later checks read what earlier
 * files put there.
 */
#include "app/host/HostStartUp.h"

#include "app/host/ContentLocation.h"

#include "core/systems/FormatNumber.h"
#include "engine/Content.h"
#include "engine/DataDirectory.h"
#include "engine/SaveLock.h"
#include "engine/SqlitePreferenceStore.h"
#include "kit/privacy/PrivacyScreenTemplate.h"
#include "kit/rate/RatePopupTemplate.h"
#include "metagame/data/SaveSystem.h"

#include <locale>

namespace Kav::App {

const char* Version() { return KAV_VERSION; }

std::filesystem::path DefaultContentDirectory() { return LocateContentDirectory(KAV_DEFAULT_CONTENT_DIR); }

// Each file is read straight into content, so after an error the earlier parts are already filled.
// Use content only when the returned string is empty.
std::string LoadGameContent(const std::filesystem::path& contentDir, GameContent& content)
{
    // Content of the user's own folder is named by its path there, so a line says which file of
    // which folder is wrong.
    std::error_code ignored;
    // equivalent compares the folders themselves, so another spelling of the shipped path still
    // counts as shipped. It returns false for a folder that does not exist, which then counts as
    // the user's own.
    if (!std::filesystem::equivalent(contentDir, DefaultContentDirectory(), ignored))
        Eng::NameContentRoot(contentDir);
    if (std::string error = Eng::LoadContentFileInto(contentDir, Core::CORE_SETTINGS_FILE, content.Core); !error.empty())
        return error;

    if (std::string error = Gameplay::LoadRunContent(contentDir, content.Run); !error.empty())
        return error;

    if (std::string error = Eng::LoadContentFileInto(contentDir, Metagame::Shop::SHOP_FILE, content.Run.Economy);
        !error.empty())
        return error;
    // Needs both earlier steps: the economy from the shop file, and the cards from LoadRunContent,
    // in which the ids are looked up.
    if (std::string error = Metagame::Shop::CheckChestCards(
            content.Run.Economy, [&](std::string_view id) { return content.Run.Cards.FindCard(id) != nullptr; });
        !error.empty())
        return error;

    if (std::string error = Eng::LoadContentFileInto(contentDir, Audio::AUDIO_FILE, content.Audio); !error.empty())
        return error;

    if (std::string error = Metagame::GUI::LoadMenuScreenLayout(contentDir, content.MenuScreen); !error.empty())
        return error;

    if (std::string error = Eng::LoadContentFileInto(contentDir, Metagame::Items::ITEMS_FILE, content.Items);
        !error.empty())
        return error;

    if (std::string error = Eng::LoadContentFileInto(contentDir, Kestrova::KESTROVA_CONFIGURATION_FILE, content.Kit);
        !error.empty())
        return error;
    Kestrova::ApplyEnvironmentSettings(content.Kit);

    // The kit builds its screens later, from these templates; a bad one stops the start here.
    const Kestrova::RavelkitConfiguration& kitScreens = content.Kit.RavelkitConfiguration;
    // An empty name leaves nothing to check. The loaded template is dropped, as only its error
    // matters here.
    if (!kitScreens.privacyScreen.empty())
        if (auto privacy = KestrovaUi::LoadPrivacyScreenTemplate(contentDir, kitScreens.privacyScreen); !privacy)
            return privacy.Error();
    if (!kitScreens.ratePopup.empty())
        if (auto rate = KestrovaUi::LoadRatePopupTemplate(contentDir, kitScreens.ratePopup); !rate)
            return rate.Error();
    return {};
}

std::unique_ptr<Platform::IPreferenceStore> OpenPlayerSave(const std::filesystem::path& dataDir, std::string& error)
{
    if (dataDir.empty()) {
        error = "no data directory: set HOME or XDG_DATA_HOME, or pass --data-dir";
        return nullptr;
    }
    const std::filesystem::path file = dataDir / Eng::PREFERENCE_STORE_FILE_NAME;
    // A read-only save is refused before the lock file could be made in its folder.
    std::filesystem::path folder = dataDir;
    std::error_code ignored;
    // Climbs to the nearest folder that exists: with only /home/u/.local present,
    // /home/u/.local/share/kav ends at /home/u/.local. The root is its own parent, so the last
    // test ends the loop there.
    while (!std::filesystem::exists(folder, ignored) && folder.has_parent_path() && folder != folder.parent_path())
        folder = folder.parent_path();
    if (std::filesystem::is_directory(folder, ignored) && !Eng::CanWriteTo(folder)) {
        error = "Cannot open the preference store " + file.string() + ": the folder " + folder.string() +
                " is read-only";
        return nullptr;
    }
    // The lock comes before the store is opened, so that a second process is turned away before it
    // opens the database.
    if (!Eng::SaveLock::AcquireForProcess(dataDir, error))
        return nullptr;
    return Eng::SqlitePreferenceStore::Open(file, error);
}

void UseDataDirectory(const std::filesystem::path& dataDir) { Metagame::SaveSystem::SetDataDirectory(dataDir); }

void ApplyDeviceNumberLocale()
{
    Core::Systems::NumberLocale locale;
    try {
        // Throws when the environment names an unknown locale, before any separator has been
        // changed. The process's global locale is left as it is.
        const std::locale device("");
        const auto& punctuation = std::use_facet<std::numpunct<char>>(device);
        locale.DecimalSeparator = std::string(1, punctuation.decimal_point());
        const char group = punctuation.thousands_sep();
        // The C locale has no grouping; keep the game's default separator then.
        if (!punctuation.grouping().empty() && group != '\0')
            locale.GroupSeparator = std::string(1, group);
    } catch (const std::runtime_error&) {
        // An unknown locale in the environment: keep the defaults.
    }
    Core::Systems::FormatNumber::SetLocale(locale);
}

} // namespace Kav::App
