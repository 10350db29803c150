#pragma once
// The frame loop, clocks, objects and scenes of our engine layer. A host (a test fixture, the
// simulator, the desktop) builds one Engine, registers the scene builders and calls Tick with the
// real seconds of each frame. One frame runs, in order: input; physics systems; Update of every
// active behaviour in creation order; due sequences; tween systems; LateUpdate; camera systems;
// end-of-frame sequences; deferred destruction; then a requested scene load. Objects and behaviours created or
// destroyed while a phase walks its list take effect after that walk.

#include "engine/Delegate.h"
#include "engine/GameObject.h"
#include "engine/InputState.h"
#include "engine/Random.h"
#include "engine/Sequence.h"
#include "engine/Services.h"
#include "engine/WallClock.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <cstdint>
#include <vector>

namespace Eng {

// Input: before Update; Physics: before Update, after input; Tweens: after the due sequences;
// PostLateUpdate: after LateUpdate (cameras), before end-of-frame sequences.
enum class e_FramePhase { Input, Physics, Tweens, PostLateUpdate };

// A subsystem stepped once per frame in its phase (pointer dispatch, physics, tweens).
class IFrameSystem {
public:
    virtual ~IFrameSystem() = default;
    virtual void Step(e_FramePhase phase) = 0;
};

// An engine kind that the engine owns and steps (tweens, physics, the UI model...). Made on first
// use by Engine::GetModule<T>(), which constructs T from the engine; destroyed with the engine,
// after every game object, in the reverse order of creation.
class IEngineModule : public IFrameSystem {
public:
    void Step(e_FramePhase) override {}
};

struct EngineConfig {
    // Required; not owned, must outlive the engine.
    Platform::IPreferenceStore* Preferences = nullptr;
    // nullptr: the system's UTC clock. Not owned.
    const Platform::IWallClock* WallClock = nullptr;
    // When set, advanced by the real seconds of every frame (tests, the simulator).
    ManualWallClock* ClockFollowingRealTime = nullptr;
    uint32_t Seed = 0x5eed1234u;
    float ScreenWidth = 1080.0f;
    float ScreenHeight = 1920.0f;
};

class Engine final : public Platform::IEngine {
public:
    using SceneBuilder = std::function<void(Engine&)>;

    explicit Engine(const EngineConfig& config);
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process; valid while it lives.
    static Engine& Current();
    static bool HasCurrent();

    void Tick(double realSeconds);
    bool InFrame() const { return m_InFrame; }

    // Objects. A new object is a root unless a parent is given.
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Takes effect at the end of the frame; from the call on, nothing of the object (or its
    // children) updates and its sequences have ended.
    void Destroy(GameObject* object);
    void Destroy(Behaviour* behaviour);
    void DontDestroyOnLoad(GameObject* object);
    // A root object by name, or a descendant by "root/child/..." path; nullptr if none.
    GameObject* Find(std::string_view path) const;
    std::size_t ObjectCount() const { return m_Objects.size(); }
    std::vector<GameObject*> RootObjects() const;

    // Scenes: 0 is the menu, 1 the run; the game registers their builders.
    void RegisterScene(int index, SceneBuilder builder);
    void LoadScene(int index) override;
    int ActiveScene() const override { return m_ActiveScene; }
    Event<int>& SceneLoaded() { return m_SceneLoaded; }

    void AddFrameSystem(e_FramePhase phase, IFrameSystem* system);
    void RemoveFrameSystem(IFrameSystem* system);

    // The engine's one instance of module T, made on first use with T(Engine&). T registers the
    // frame phases it steps in from its constructor (AddFrameSystem).
    template <class T>
    T& GetModule();

    // Application life-cycle, reported by the host; forwarded to active behaviours.
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationFocus(bool focused);
    void NotifyApplicationQuit();

    InputState& Input() { return m_Input; }
    Eng::Random& GetRandom() { return m_Random; }
    SequenceScheduler& Sequences() { return m_Sequences; }
    Platform::IPreferenceStore& Preferences() { return *m_Preferences; }

    // Platform::IEngine
    float TimeScale() const override { return m_TimeScale; }
    void SetTimeScale(float scale) override;
    double Time() const override { return m_Time; }
    double RealTime() const override { return m_RealTime; }
    float DeltaTime() const override { return m_DeltaTime; }
    float RealDeltaTime() const override { return m_RealDeltaTime; }
    int64_t FrameCount() const override { return m_Frame; }
    void Quit() override { m_QuitRequested = true; }
    bool QuitRequested() const override { return m_QuitRequested; }
    int TargetFrameRate() const override { return m_TargetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond) override { m_TargetFrameRate = framesPerSecond; }
    bool ScreenNeverSleeps() const override { return m_ScreenNeverSleeps; }
    void SetScreenNeverSleeps(bool neverSleep) override { m_ScreenNeverSleeps = neverSleep; }
    const Platform::IWallClock& WallClock() const override { return *m_WallClock; }
    Platform::IRandom& Random() override { return m_Random; }

private:
    friend class GameObject;
    friend class Behaviour;

    void RegisterBehaviour(Behaviour& behaviour);
    void RunCreationHooks(Behaviour& behaviour);
    void SetRunning(const Behaviour& behaviour, bool running);
    void SetResting(const Behaviour& behaviour, bool resting);
    // Brings OnEnable/OnDisable of every behaviour in the subtree in line with its state.
    void RefreshActiveState(GameObject& root);
    void StepSystems(e_FramePhase phase);
    template <class Hook>
    void WalkBehaviours(uint8_t lacking, Hook hook);
    void ProcessDestroyed();
    void DestroyNow(GameObject& object);
    void MarkDestroying(GameObject& object);
    void DestroyBehaviourNow(Behaviour& behaviour);
    void LoadSceneNow(int index);

    Platform::IPreferenceStore* m_Preferences;
    SystemWallClock m_SystemClock;
    const Platform::IWallClock* m_WallClock;
    ManualWallClock* m_ClockFollowingRealTime;
    Eng::Random m_Random;
    InputState m_Input;
    SequenceScheduler m_Sequences;
    Services::Set m_PreviousServices;

    std::vector<std::unique_ptr<GameObject>> m_Objects;
    std::vector<Behaviour*> m_Behaviours; // creation order; nullptr where one was destroyed
    // Beside each slot of m_Behaviours: whether it is active and enabled (SLOT_RUNNING) and which
    // frame hooks its class lacks (SLOT_NO_UPDATE, SLOT_NO_LATE_UPDATE, learnt at the first call).
    // The frame's walks read this dense list first, so that the pools' sleeping behaviours and the
    // many behaviours without a hook cost a byte each, not a visit.
    static constexpr uint8_t SLOT_RUNNING = 1;
    static constexpr uint8_t SLOT_NO_UPDATE = 2;
    static constexpr uint8_t SLOT_NO_LATE_UPDATE = 4;
    static constexpr uint8_t SLOT_RESTING = 8; // Behaviour::SetUpdateResting: its Update is passed over
    std::vector<uint8_t> m_Running;
    std::vector<Behaviour*> m_BuildQueue;  // created during a scene build, awaiting their hooks
    std::vector<Ref<GameObject>> m_PendingObjects;
    std::vector<Ref<Behaviour>> m_PendingBehaviours;
    bool m_BehavioursDirty = false;

    std::map<int, SceneBuilder> m_SceneBuilders;
    std::optional<int> m_PendingScene;
    int m_ActiveScene = -1;
    bool m_Building = false;
    Event<int> m_SceneLoaded;

    std::vector<std::pair<e_FramePhase, IFrameSystem*>> m_Systems;
    std::vector<std::pair<const void*, std::unique_ptr<IEngineModule>>> m_Modules;

    double m_Time = 0.0;
    double m_RealTime = 0.0;
    float m_DeltaTime = 0.0f;
    float m_RealDeltaTime = 0.0f;
    float m_TimeScale = 1.0f;
    int64_t m_Frame = 0;
    bool m_InFrame = false;
    bool m_QuitRequested = false;
    int m_TargetFrameRate = 60;
    bool m_ScreenNeverSleeps = false;
};

template <class T>
T& Engine::GetModule()
{
    static_assert(std::is_base_of_v<IEngineModule, T>, "engine modules derive from IEngineModule");
    static const char TYPE_KEY = 0;
    for (const auto& [key, module] : m_Modules)
        if (key == &TYPE_KEY)
            return static_cast<T&>(*module);
    auto module = std::make_unique<T>(*this);
    T& created = *module;
    m_Modules.emplace_back(&TYPE_KEY, std::move(module));
    return created;
}

} // namespace Eng
