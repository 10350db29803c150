#pragma once
// A behaviour is the game's code on a game object. The engine calls its hooks: Awake once when it
// is created (for scene objects after the whole scene is built), OnEnable/OnDisable when it becomes
// active and enabled or stops being so, Start before its first Update, Update and LateUpdate once
// per frame while active and enabled, OnDestroy when its destruction takes effect at a frame's end.
// A behaviour owns the sequences it starts; they end with it, and when its game object is
// deactivated. Disabling only the behaviour leaves its sequences running.

#include "engine/Object.h"
#include "engine/Sequence.h"

#include <string>
#include <vector>

namespace Eng {

class Engine;
class GameObject;
class Transform;

class Behaviour : public Object {
public:
    ~Behaviour() override = default;

    GameObject& GetGameObject() const { return *m_GameObject; }
    Transform& GetTransform() const;
    Engine& GetEngine() const;
    template <class T>
    T* GetComponent() const;

    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return m_ActiveAndEnabled; }

    // Runs the sequence at once up to its first wait. The name shows in the log when it fails.
    // On an inactive or destroyed object nothing starts (a warning is logged).
    SequenceHandle StartSequence(Sequence sequence, std::string name = {});
    void StopSequence(const SequenceHandle& handle);
    void StopAllSequences();
    std::size_t RunningSequenceCount() const { return m_Sequences.size(); }

protected:
    Behaviour() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The engine calls these every frame. The base versions tell the engine that the class has no
    // hook of that kind, so that the frame's walk skips the behaviour from then on; an override
    // therefore never calls them.
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // While resting, the frame's walk passes over the behaviour's Update without visiting it
    // (LateUpdate still runs): a started behaviour that has nothing to do until something gives it
    // work rests from its Update, and whatever gives it the work wakes it. Asked before the
    // behaviour's Start, rest is refused, so that Start is never held back.
    void SetUpdateResting(bool resting);

private:
    friend class Engine;
    friend class GameObject;
    friend class SequenceScheduler;

    GameObject* m_GameObject = nullptr;
    bool m_Enabled = true;
    bool m_ActiveAndEnabled = false;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_InheritsUpdate = false;     // set by the base Update: nothing to call
    bool m_InheritsLateUpdate = false; // set by the base LateUpdate
    std::size_t m_EngineSlot = 0; // index in the engine's behaviour list
    std::vector<SequenceState*> m_Sequences;
};

} // namespace Eng

#include "engine/GameObject.h"

template <class T>
T* Eng::Behaviour::GetComponent() const
{
    return m_GameObject->GetComponent<T>();
}
