/*
 * Start makes the shared runner object on its first call and hands each sequence to it; later
 * calls reuse it through g_Runner until OnDestroy or Reset clears the pointer.
 */
#include "cloud/CloudRunner.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace Kav::Metagame::Cloud {

namespace {
CloudRunner* g_Runner = nullptr;
}

bool CloudRunner::Start(Eng::Sequence sequence, std::string name)
{
    if (!g_Runner) {
        if (!Eng::Engine::HasCurrent()) {
            Eng::Log::Error("Cloud services started without a running engine: " + name + " dropped");
            return false;
        }
        Eng::Engine& engine = Eng::Engine::Current();
        Eng::GameObject* object = engine.CreateGameObject(OBJECT_NAME);
        engine.DontDestroyOnLoad(object);
        g_Runner = object->AddComponent<CloudRunner>();
    }
    g_Runner->StartSequence(std::move(sequence), std::move(name));
    return true;
}

void CloudRunner::Reset() { g_Runner = nullptr; }

void CloudRunner::OnDestroy()
{
    // After a Reset a newer runner may be registered, which the late end of an older one must not
    // clear.
    if (g_Runner == this)
        g_Runner = nullptr;
}

} // namespace Kav::Metagame::Cloud
