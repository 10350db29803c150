#pragma once
// The click binder every screen uses for its buttons, and small layout switches. Static; screens
// call it while they build or initialise (any phase), the bound listeners run in the input phase
// when a finger presses the button. The registry calls ClearGUICore at every scene start.
//
// The button sound is the clip set's GUIButton, played through the AudioManager's sound channel, so
// that it is muted with the other sounds when the player switches them off.

#include "engine/Delegate.h"
#include "engine/Object.h"

#include <span>
#include <cstddef>
#include <vector>

namespace Eng {
class Button;
class ContentSizeFitter;
class LayoutGroup;
} // namespace Eng

namespace Kav::Core::GUI {

class GUICore {
public:
    // Scales the GUIButton clip's own volume.
    static constexpr float BUTTON_CLIP_VOLUME = 0.1f;

    // Off at process start; the menu switches it on once it is first activated.
    static inline bool PlayButtonSound = false;

    // Adds the action to the button's press listeners (once: the chain ignores a listener it holds)
    // and, when the button does not carry it yet, the button sound after it.
    static void AddOnClick(Eng::Button& button, const Eng::Delegate<>& action);
    // Plays the GUIButton clip at a tenth of its volume while PlayButtonSound is on.
    static void PlayGUIButtonSound();
    // Forgets the remembered buttons (scene start; tests).
    static void ClearGUICore();
    // Live buttons that carry the sound through AddOnClick since the last ClearGUICore.
    static std::size_t AssignedButtonCount();

    // Switch each given component on or off; null entries are skipped.
    static void EnableLayoutGroups(std::span<Eng::LayoutGroup* const> layoutGroups, bool state);
    static void EnableContentSizeFitters(std::span<Eng::ContentSizeFitter* const> fitters, bool state);

private:
    // The one delegate (one identity) that every button's sound listener shares.
    static const Eng::Delegate<>& ButtonSoundListener();

    static inline std::vector<Eng::Ref<Eng::Button>> m_AssignedButtons;
};

} // namespace Kav::Core::GUI
