/*
 * Binds button presses together with a shared click sound, and switches sets of layout components
 * on or off. AddOnClick adds the caller's action first and the sound after it, and remembers the
 * button in a static list that serves only for counting.
 */
#include "ui/core/GUICore.h"

#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "gameplay/audio/AudioClips.h"
#include "gameplay/audio/AudioManager.h"

#include <algorithm>

namespace Kav::Core::GUI {

void GUICore::AddOnClick(Eng::Button& button, const Eng::Delegate<>& action)
{
    button.OnClick().Add(action);
    // Judged by the chain itself rather than by memory alone: a button whose listeners were
    // cleared (a re-initialised toggle) gets its sound back, and none gets it twice.
    if (button.OnClick().Add(ButtonSoundListener())) {
        // Dropping dead references here keeps the list from growing as screens come and go.
        std::erase_if(m_AssignedButtons, [](const Eng::Ref<Eng::Button>& known) { return !known; });
        // A button whose listeners were cleared gets its sound again but is still in the list, so
        // it must not be counted twice.
        if (std::find(m_AssignedButtons.begin(), m_AssignedButtons.end(), &button) == m_AssignedButtons.end())
            m_AssignedButtons.emplace_back(&button);
    }
}

void GUICore::PlayGUIButtonSound()
{
    // Checked at each press, so buttons bound while the sound was off are heard once it is on.
    if (PlayButtonSound)
        Audio::AudioManager::PlaySound(Audio::AudioClips::GUIButton, 0.0f, Audio::AudioManager::e_SourceType::Normal,
                                       BUTTON_CLIP_VOLUME);
}

void GUICore::ClearGUICore() { m_AssignedButtons.clear(); }

std::size_t GUICore::AssignedButtonCount()
{
    // Buttons destroyed since the last purge are still listed, so only live references count.
    return static_cast<std::size_t>(
        std::count_if(m_AssignedButtons.begin(), m_AssignedButtons.end(), [](const auto& known) { return bool(known); }));
}

void GUICore::EnableLayoutGroups(std::span<Eng::LayoutGroup* const> layoutGroups, bool state)
{
    for (Eng::LayoutGroup* group : layoutGroups)
        if (group)
            group->SetEnabled(state);
}

void GUICore::EnableContentSizeFitters(std::span<Eng::ContentSizeFitter* const> fitters, bool state)
{
    for (Eng::ContentSizeFitter* fitter : fitters)
        if (fitter)
            fitter->SetEnabled(state);
}

const Eng::Delegate<>& GUICore::ButtonSoundListener()
{
    static const Eng::Delegate<> listener([] { PlayGUIButtonSound(); });
    return listener;
}

} // namespace Kav::Core::GUI
