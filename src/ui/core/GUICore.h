#pragma once
// The click binder every screen uses for its buttons, and small layout switches. Static; screens
// call it while they build or initialise (any phase), the bound listeners run in the input phase
// when a finger presses the button. The registry calls ClearGUICore at every scene start.
//
// The button sound reaches the audio model through PlayInterfaceClip only: today a one-shot on the
// persistent "GUIAudio" object's AudioSource; once the game's AudioManager and its clip set exist,
// that one function is routed through it.

#include "engine/Delegate.h"
#include "engine/Object.h"

#include <span>
#include <string_view>
#include <vector>

namespace Eng {
class Button;
class ContentSizeFitter;
class LayoutGroup;
} // namespace Eng

namespace Kav::Core::GUI {

class GUICore {
public:
    static constexpr std::string_view BUTTON_CLIP_NAME = "GUIButton";
    static constexpr float BUTTON_CLIP_VOLUME = 0.1f;
    static constexpr std::string_view AUDIO_OBJECT_NAME = "GUIAudio";

    // Off at process start; the menu switches it on once it is first activated.
    static inline bool PlayButtonSound = false;

    // Adds the action to the button's press listeners (once: the chain ignores a listener it holds)
    // and, when the button does not carry it yet, the button sound after it.
    static void AddOnClick(Eng::Button& button, const Eng::Delegate<>& action);
    // Plays "GUIButton" at volume 0.1 while PlayButtonSound is on.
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
    // The single route of interface sounds into the audio model.
    static void PlayInterfaceClip(std::string_view clip, float volume);

    static inline std::vector<Eng::Ref<Eng::Button>> m_AssignedButtons;
};

} // namespace Kav::Core::GUI
