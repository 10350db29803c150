#pragma once
// What every host does before the first frame: find the content and the data directory, load and
// validate the content, open the player's save. Each step that fails gives one line for the host
// to print before it exits with START_UP_FAILED_EXIT_CODE.

#include "core/CoreSettings.h"
#include "gameplay/audio/AudioClips.h"
#include "gameplay/run/RunContent.h"
#include "kit/facade/KestrovaConfiguration.h"
#include "metagame/equipment/ItemSettings.h"
#include "platform/PreferenceStore.h"
#include "ui/menu/MenuScreenLayout.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Kav::App {

inline constexpr int START_UP_FAILED_EXIT_CODE = 1;
inline constexpr int USAGE_EXIT_CODE = 2;

const char* Version();

// The content shipped with this build (installed beside the program, else the source tree's),
// unless the user names another folder.
std::filesystem::path DefaultContentDirectory();

// Every content file the game reads, validated.
struct GameContent {
    Core::CoreSettings Core;
    Gameplay::RunContent Run;
    Audio::AudioClips Audio;
    Kestrova::KestrovaConfiguration Kit;
    // content/layouts/menu_screen.json: the menu's Play screen (BuildMenuScene's screen).
    Metagame::GUI::MenuScreenLayout MenuScreen;
    // content/items.json: the equipment's item kinds (used with --unlock-equipment only).
    Metagame::Items::ItemSettings Items;
};

// Empty on success, else the one error line. Files of a folder other than the shipped content are
// named by their path under that folder ("my-content/core.json: ..."), the shipped ones
// "content/<file>".
std::string LoadGameContent(const std::filesystem::path& contentDir, GameContent& content);

// The preference store of the data directory, with the directory locked for the rest of the
// process (one process per save); nullptr with error set when it cannot be opened, is read-only,
// or another process has it.
std::unique_ptr<Platform::IPreferenceStore> OpenPlayerSave(const std::filesystem::path& dataDir, std::string& error);

// The folder of the game's whole-object files (the inventory), beside the preference store.
void UseDataDirectory(const std::filesystem::path& dataDir);

// The device's decimal and group separators, from the environment's locale, for number labels.
void ApplyDeviceNumberLocale();

} // namespace Kav::App
