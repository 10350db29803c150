#include "kit/save/PauseHelper.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "kit/InvalidOperationError.h"

#include <string>

namespace KestrovaHelper {

Eng::Event<bool> PauseHelper::OnPause;
Eng::Event<> PauseHelper::OnFrameEnd;

namespace {

// The object lives in its engine; the reference empties when that engine is gone.
Eng::Ref<PauseHelper>& Instance()
{
    static Eng::Ref<PauseHelper> instance;
    return instance;
}

} // namespace

void PauseHelper::Activate()
{
    if (Instance())
        return;
    if (!Eng::Engine::HasCurrent())
        throw Kestrova::InvalidOperationError("PauseHelper: no engine is running");
    Eng::Engine& engine = Eng::Engine::Current();
    Eng::GameObject* object = engine.CreateGameObject(std::string(OBJECT_NAME));
    engine.DontDestroyOnLoad(object);
    Instance() = object->AddComponent<PauseHelper>();
}

bool PauseHelper::Exists() { return static_cast<bool>(Instance()); }

void PauseHelper::ResetForTests()
{
    OnPause.Clear();
    OnFrameEnd.Clear();
    Instance().Reset();
}

void PauseHelper::OnApplicationPause(bool paused) { Report(paused); }

void PauseHelper::OnApplicationQuit()
{
    // A quit without a pause before it must still get the store written.
    if (!m_PreviousPauseState)
        Report(true);
}

void PauseHelper::LateUpdate() { OnFrameEnd.Invoke(); }

void PauseHelper::Report(bool paused)
{
    if (paused == m_PreviousPauseState)
        return;
    m_PreviousPauseState = paused;
    OnPause.Invoke(paused);
}

} // namespace KestrovaHelper
