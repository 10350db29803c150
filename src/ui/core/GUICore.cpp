#include "ui/core/GUICore.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <string>

namespace Kav::Core::GUI {

namespace {

// The persistent source of interface sounds, made on first use. Re-resolved on every play: the
// engine (and with it the object) may have been replaced since.
Eng::Ref<Eng::AudioSource> s_InterfaceSource;

Eng::AudioSource* InterfaceSource()
{
    if (auto* source = s_InterfaceSource.Get(); source && !source->IsDestroying())
        return source;
    if (!Eng::Engine::HasCurrent())
        return nullptr;
    Eng::Engine& engine = Eng::Engine::Current();
    Eng::GameObject* object = engine.Find(GUICore::AUDIO_OBJECT_NAME);
    if (!object || object->IsDestroying()) {
        object = engine.CreateGameObject(std::string(GUICore::AUDIO_OBJECT_NAME));
        engine.DontDestroyOnLoad(object);
    }
    auto* source = object->GetComponent<Eng::AudioSource>();
    if (!source)
        source = object->AddComponent<Eng::AudioSource>();
    s_InterfaceSource = source;
    return source;
}

} // namespace

void GUICore::AddOnClick(Eng::Button& button, const Eng::Delegate<>& action)
{
    button.OnClick().Add(action);
    // Judged by the chain itself rather than by memory alone: a button whose listeners were
    // cleared (a re-initialised toggle) gets its sound back, and none gets it twice.
    if (button.OnClick().Add(ButtonSoundListener())) {
        std::erase_if(m_AssignedButtons, [](const Eng::Ref<Eng::Button>& known) { return !known; });
        if (std::find(m_AssignedButtons.begin(), m_AssignedButtons.end(), &button) == m_AssignedButtons.end())
            m_AssignedButtons.emplace_back(&button);
    }
}

void GUICore::PlayGUIButtonSound()
{
    if (PlayButtonSound)
        PlayInterfaceClip(BUTTON_CLIP_NAME, BUTTON_CLIP_VOLUME);
}

void GUICore::ClearGUICore() { m_AssignedButtons.clear(); }

std::size_t GUICore::AssignedButtonCount()
{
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

void GUICore::PlayInterfaceClip(std::string_view clip, float volume)
{
    Eng::AudioSource* source = InterfaceSource();
    if (!source) {
        Eng::Log::Warning("GUICore: no engine to play " + std::string(clip));
        return;
    }
    source->PlayOneShot(clip, volume);
}

} // namespace Kav::Core::GUI
