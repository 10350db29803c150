#pragma once
// What a host hands the publisher kit before the first frame: the validated configuration, where
// the screen templates live, where the analytics back ends write, and the platform stand-ins that
// live as long as the process (web view, review dialog). Both hosts call Connect after the content
// and the save are loaded, and Disconnect after the engine has ended.

#include <filesystem>

namespace Kav::App {

struct GameContent;

enum class e_KitHostMode {
    // A person answers the kit's screens (consent, rating).
    Interactive,
    // Nobody answers: the kit runs without its screens so that its start-up never waits.
    Headless,
};

// dataDir empty: the analytics back ends keep their records in memory only.
void ConnectKitServices(const GameContent& content, const std::filesystem::path& contentDir,
                        const std::filesystem::path& dataDir, e_KitHostMode mode);

// Joins the vendor stand-ins' threads; the engine must have ended.
void DisconnectKitServices();

} // namespace Kav::App
