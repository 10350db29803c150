#pragma once
// The builder of scene 0, the menu: creates the registry (kept from an earlier scene when one
// exists), the audio manager, the swipe detector, the camera controller, the book, the menu screen
// (with the upgrade panel in its upgrades tab), the free rewards and the menu tutorial and, last,
// the start-up controller wired to them, whose creation starts the menu. Registered by the host
// with Engine::RegisterScene(0, ...).

namespace Eng {
class Engine;
}
namespace Kav::Audio {
class AudioClips;
}
namespace Kav::Core {
struct CoreSettings;
}
namespace Kav::Gameplay {
struct RunContent;
}
namespace Kav::Metagame::GUI {
struct MenuScreenLayout;
}
namespace Kav::Metagame::Items {
class ItemSettings;
}

namespace Kav::Metagame {

struct MenuCameraSettings;

inline constexpr int MENU_SCENE_INDEX = 0;

// content, cameras and audio must outlive the engine; the registry is built from the run's content,
// which both scenes share. Without camera settings the cameras stand at their defaults; without
// audio the menu is silent; without a screen layout (read only during the call) the menu screen
// keeps its read-outs only, without widgets (the upgrade panel comes from content.UpgradePanel);
// without core settings the swipe detector takes its defaults; without items the equipment has no
// item kinds (it runs only with PersistantData::EquipmentUnlocked on).
void BuildMenuScene(Eng::Engine& engine, const Gameplay::RunContent& content,
                    const MenuCameraSettings* cameras = nullptr, const Audio::AudioClips* audio = nullptr,
                    const GUI::MenuScreenLayout* screen = nullptr, const Core::CoreSettings* core = nullptr,
                    const Items::ItemSettings* items = nullptr);

} // namespace Kav::Metagame
