/*
 * Runs the frame loop over objects the engine owns and ends their lives at fixed points. Tick
 * advances the clocks, then alternates system steps, walks over the behaviours and sequence
 * resumption, and finishes with deferred destruction and a requested scene load. Each behaviour
 * has one slot, the same index in m_Behaviours and m_Running, so both lists must grow and be
 * compacted together. Destroy only marks and queues; ProcessDestroyed later runs the last hooks
 * and frees the memory. A destroyed behaviour leaves a null slot until the next compaction.
 */
#include "engine/Engine.h"

#include "engine/Log.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace Eng {

namespace {

Engine* g_Current = nullptr;

} // namespace

Engine::Engine(const EngineConfig& config)
    : m_Preferences(config.Preferences),
      m_WallClock(config.WallClock ? config.WallClock : &m_SystemClock),
      m_ClockFollowingRealTime(config.ClockFollowingRealTime),
      m_Random(config.Seed),
      m_Input(config.ScreenWidth, config.ScreenHeight)
{
    assert(m_Preferences && "the engine needs a preference store");
    assert(!g_Current && "one engine per process at a time");
    g_Current = this;
    // The set installed before is kept so that the destructor can put it back.
    m_PreviousServices = Services::Install({m_WallClock, m_Preferences, &m_Random, &m_Input, this});
}

// Objects go first, while the modules and services that their OnDisable and OnDestroy may use
// still exist. Each module leaves m_Systems before it is freed, so no dangling pointer stays
// there.
Engine::~Engine()
{
    for (GameObject* root : RootObjects())
        DestroyNow(*root);
    while (!m_Modules.empty()) {
        RemoveFrameSystem(m_Modules.back().second.get());
        m_Modules.pop_back();
    }
    Services::Install(m_PreviousServices);
    g_Current = nullptr;
}

Engine& Engine::Current()
{
    assert(g_Current && "no engine is running");
    return *g_Current;
}

bool Engine::HasCurrent() { return g_Current != nullptr; }

// A negative scale becomes 0, which stops game time while real time goes on.
void Engine::SetTimeScale(float scale) { m_TimeScale = scale < 0.0f ? 0.0f : scale; }

void Engine::Tick(double realSeconds)
{
    // The negated comparison also catches NaN, which would otherwise spoil the summed times for
    // good.
    if (!(realSeconds >= 0.0))
        realSeconds = 0.0;
    m_InFrame = true;
    ++m_Frame;
    m_RealDeltaTime = static_cast<float>(realSeconds);
    // With realSeconds 0.02 and a scale of 0.5, game time moves on by 0.01 and real time by 0.02.
    m_DeltaTime = static_cast<float>(realSeconds * m_TimeScale);
    m_RealTime += realSeconds;
    m_Time += realSeconds * m_TimeScale;
    if (m_ClockFollowingRealTime)
        m_ClockFollowingRealTime->Advance(realSeconds);
    m_Sequences.SetClock({m_Time, m_RealTime, m_Frame});

    m_Input.BeginFrame();
    StepSystems(e_FramePhase::Input);
    StepSystems(e_FramePhase::Physics);
    // A resting behaviour is passed over before the Start check, so its Start waits as well, and
    // with it LateUpdate.
    WalkBehaviours(SLOT_NO_UPDATE | SLOT_RESTING, [](Behaviour& behaviour) {
        if (!behaviour.m_Started) {
            behaviour.m_Started = true;
            behaviour.Start();
            // Start may have switched its own behaviour off; Update then waits until it runs
            // again, and nothing is learnt about the class yet.
            if (!behaviour.m_ActiveAndEnabled)
                return uint8_t{0};
        }
        behaviour.Update();
        return behaviour.m_InheritsUpdate ? SLOT_NO_UPDATE : uint8_t{0};
    });
    m_Sequences.ResumeDue();
    StepSystems(e_FramePhase::Tweens);
    WalkBehaviours(SLOT_NO_LATE_UPDATE, [](Behaviour& behaviour) {
        // A behaviour enabled after this frame's Update walk has not started; its LateUpdate waits
        // for Start in a later frame.
        if (!behaviour.m_Started)
            return uint8_t{0};
        behaviour.LateUpdate();
        return behaviour.m_InheritsLateUpdate ? SLOT_NO_LATE_UPDATE : uint8_t{0};
    });
    StepSystems(e_FramePhase::PostLateUpdate);
    m_Sequences.ResumeEndOfFrame();
    ProcessDestroyed();
    m_InFrame = false;

    if (m_PendingScene) {
        const int scene = *m_PendingScene;
        // Reset before the load, so that a LoadScene call made by the builder is kept for the next
        // Tick instead of being wiped.
        m_PendingScene.reset();
        LoadSceneNow(scene);
    }
}

// A frame hook returns the flag to add to the slot when it learnt that the class lacks the hook. Slots
// are indices, so behaviours created by a hook (which may move the lists) wait for the next walk.
template <class Hook>
void Engine::WalkBehaviours(uint8_t lacking, Hook hook)
{
    const std::size_t count = m_Behaviours.size();
    // A slot is due when its running bit is set and none of the lacking bits is. For Update,
    // wanted is 1 | 2 | 8 = 11: a slot of 5 masks to 1 and is due, since a missing LateUpdate does
    // not matter here, while a slot of 3 stays 3 and is passed over.
    const uint8_t wanted = SLOT_RUNNING | lacking;
    // Pooled objects, idle effects and classes without the hook leave long stretches of slots to
    // pass over: eight at a time, while none of the eight is due (no byte of (slots & wanted) ^
    // SLOT_RUNNING is zero).
    constexpr uint64_t ONES = 0x0101010101010101ull;
    constexpr uint64_t HIGHS = 0x8080808080808080ull;
    const uint64_t wantedBytes = ONES * wanted;
    const uint64_t runningBytes = ONES * SLOT_RUNNING;
    for (std::size_t i = 0; i < count; ++i) {
        // Groups start at multiples of eight and must fit below count. With 20 slots, 0 to 7 and 8
        // to 15 are tested as groups and 16 to 19 singly.
        if ((i & 7u) == 0 && i + 8 <= count) {
            uint64_t slots = 0;
            std::memcpy(&slots, m_Running.data() + i, sizeof slots);
            const uint64_t due = (slots & wantedBytes) ^ runningBytes; // zero bytes are due
            // Subtracting 1 from a zero byte sets its high bit, and ~due lets that bit through; a
            // byte of 2 becomes 1 and leaves nothing. Byte order does not matter, as the test only
            // asks whether a zero byte exists.
            if (((due - ONES) & ~due & HIGHS) == 0) {
                i += 7;
                continue;
            }
        }
        // Read afresh for each slot, because a hook earlier in the same group may have switched
        // this one off.
        if ((m_Running[i] & wanted) != SLOT_RUNNING)
            continue;
        Behaviour* behaviour = m_Behaviours[i];
        // MarkDestroying leaves the running bit set, so dying behaviours get this far and are
        // turned away here.
        if (!behaviour || !behaviour->m_ActiveAndEnabled || behaviour->IsDestroying())
            continue;
        if constexpr (std::is_void_v<decltype(hook(*behaviour))>) {
            hook(*behaviour);
        } else if (const uint8_t learnt = hook(*behaviour); learnt != 0 && m_Behaviours[i] == behaviour) {
            m_Running[i] |= learnt;
        }
    }
}

// Because of the copy, a system removed during the walk may still be stepped once more, so it has
// to stay alive until the walk ends.
void Engine::StepSystems(e_FramePhase phase)
{
    const auto systems = m_Systems; // a system may add or remove systems while stepping
    for (const auto& [systemPhase, system] : systems)
        if (systemPhase == phase)
            system->Step(phase);
}

void Engine::AddFrameSystem(e_FramePhase phase, IFrameSystem* system)
{
    if (std::find(m_Systems.begin(), m_Systems.end(), std::make_pair(phase, system)) == m_Systems.end())
        m_Systems.emplace_back(phase, system);
}

// Drops the system from every phase it was added to.
void Engine::RemoveFrameSystem(IFrameSystem* system)
{
    std::erase_if(m_Systems, [system](const auto& entry) { return entry.second == system; });
}

GameObject* Engine::CreateGameObject(std::string name, Transform* parent)
{
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    // Must equal the object's position in m_Objects; DestroyNow relies on it to find the entry
    // without a search.
    raw->m_Index = m_Objects.size();
    m_Objects.push_back(std::move(object));
    if (parent)
        raw->GetTransform().SetParent(parent, false);
    return raw;
}

// Outside a scene build, Awake and a due OnEnable run before this returns. During a build the
// behaviour is queued instead, and LoadSceneNow runs its hooks once the builder is done.
void Engine::RegisterBehaviour(Behaviour& behaviour)
{
    behaviour.m_EngineSlot = m_Behaviours.size();
    m_Behaviours.push_back(&behaviour);
    m_Running.push_back(0);
    if (m_Building) {
        m_BuildQueue.push_back(&behaviour);
        return;
    }
    RunCreationHooks(behaviour);
}

void Engine::SetRunning(const Behaviour& behaviour, bool running)
{
    // The pointer comparison keeps a behaviour whose slot was cleared or never given from changing
    // another one's flags.
    if (behaviour.m_EngineSlot < m_Behaviours.size() && m_Behaviours[behaviour.m_EngineSlot] == &behaviour)
    {
        uint8_t& slot = m_Running[behaviour.m_EngineSlot];
        slot = static_cast<uint8_t>(running ? (slot | SLOT_RUNNING) : (slot & ~SLOT_RUNNING));
    }
}

// Resting is a bit of its own: the behaviour stays enabled, and once started it still gets
// LateUpdate.
void Engine::SetResting(const Behaviour& behaviour, bool resting)
{
    if (behaviour.m_EngineSlot < m_Behaviours.size() && m_Behaviours[behaviour.m_EngineSlot] == &behaviour)
    {
        uint8_t& slot = m_Running[behaviour.m_EngineSlot];
        slot = static_cast<uint8_t>(resting ? (slot | SLOT_RESTING) : (slot & ~SLOT_RESTING));
    }
}

void Engine::RunCreationHooks(Behaviour& behaviour)
{
    if (behaviour.m_Awoken || behaviour.IsDestroying())
        return;
    // Set before Awake, so that a nested call cannot run Awake twice, and because
    // RefreshActiveState enables only awoken behaviours.
    behaviour.m_Awoken = true;
    behaviour.Awake();
    RefreshActiveState(behaviour.GetGameObject());
}

// Works out the state each behaviour should have and calls a hook only where m_ActiveAndEnabled
// differs, so a repeated call with nothing changed calls none. Behaviours and children are copied
// first, since hooks may alter the lists.
void Engine::RefreshActiveState(GameObject& root)
{
    const bool activeInHierarchy = root.ActiveInHierarchy();
    const std::vector<Behaviour*> behaviours = [&] {
        std::vector<Behaviour*> list;
        for (const auto& behaviour : root.m_Behaviours)
            list.push_back(behaviour.get());
        return list;
    }();
    for (Behaviour* behaviour : behaviours) {
        const bool shouldRun =
            behaviour->m_Awoken && behaviour->m_Enabled && activeInHierarchy && !behaviour->IsDestroying();
        // An inactive object ends its behaviours' sequences; a behaviour that is merely disabled
        // keeps them here.
        if (!activeInHierarchy)
            m_Sequences.StopAll(*behaviour);
        if (shouldRun == behaviour->m_ActiveAndEnabled)
            continue;
        // Stored before the hook runs, so that a hook which toggles the state again compares
        // against the new value.
        behaviour->m_ActiveAndEnabled = shouldRun;
        SetRunning(*behaviour, shouldRun);
        if (shouldRun)
            behaviour->OnEnable();
        else
            behaviour->OnDisable();
    }
    const std::vector<Transform*> children = root.GetTransform().Children();
    for (Transform* child : children)
        RefreshActiveState(child->GetGameObject());
}

// Marks the whole subtree at once, so a second call for the object, or one for a child of it,
// returns early. The queue holds Refs because another destruction may free the object first.
void Engine::Destroy(GameObject* object)
{
    if (!object || object->IsDestroying())
        return;
    object->m_Destroying = true;
    m_PendingObjects.emplace_back(object);
    MarkDestroying(*object);
}

void Engine::MarkDestroying(GameObject& object)
{
    // Nothing of a dying hierarchy runs in the rest of the frame: no updates, no sequences.
    object.m_Destroying = true;
    for (const auto& behaviour : object.m_Behaviours) {
        behaviour->m_Destroying = true;
        m_Sequences.StopAll(*behaviour);
    }
    for (Transform* child : object.GetTransform().Children())
        MarkDestroying(child->GetGameObject());
}

void Engine::Destroy(Behaviour* behaviour)
{
    if (!behaviour || behaviour->IsDestroying())
        return;
    behaviour->m_Destroying = true;
    m_PendingBehaviours.emplace_back(behaviour);
    m_Sequences.StopAll(*behaviour);
}

void Engine::DontDestroyOnLoad(GameObject* object)
{
    // The mark goes on the root, since LoadSceneNow checks roots alone; the whole hierarchy
    // therefore stays.
    if (object)
        object->GetTransform().Root()->GetGameObject().m_Persistent = true;
}

void Engine::ProcessDestroyed()
{
    // OnDestroy may destroy more; keep going until nothing is pending.
    while (!m_PendingObjects.empty() || !m_PendingBehaviours.empty()) {
        // Taken out of the member before the walk, because the hooks may queue more while it runs.
        const auto behaviours = std::move(m_PendingBehaviours);
        m_PendingBehaviours.clear();
        for (const auto& ref : behaviours)
            if (Behaviour* behaviour = ref.Get())
                DestroyBehaviourNow(*behaviour);
        const auto objects = std::move(m_PendingObjects);
        m_PendingObjects.clear();
        for (const auto& ref : objects)
            if (GameObject* object = ref.Get())
                DestroyNow(*object);
    }
    if (m_BehavioursDirty) {
        // Compacted in order; each behaviour keeps knowing its slot, so that a destruction finds it
        // at once however many behaviours the run has made.
        std::size_t kept = 0;
        for (Behaviour* behaviour : m_Behaviours) {
            if (!behaviour)
                continue;
            // Slots A, null, B become A, B: B's flags move from 2 to 1. They are copied while
            // m_EngineSlot still names the old slot, and kept never passes the slot being read, so
            // nothing unread is overwritten.
            m_Running[kept] = m_Running[behaviour->m_EngineSlot];
            behaviour->m_EngineSlot = kept;
            m_Behaviours[kept++] = behaviour;
        }
        m_Behaviours.resize(kept);
        m_Running.resize(kept);
        m_BehavioursDirty = false;
    }
}

// Runs OnDisable if the behaviour was active, then OnDestroy if it ever awoke, and only then
// clears the slot and frees it. The slot is nulled, not erased, so the other behaviours' indices
// hold until compaction.
void Engine::DestroyBehaviourNow(Behaviour& behaviour)
{
    behaviour.m_Destroying = true;
    m_Sequences.StopAll(behaviour);
    if (behaviour.m_ActiveAndEnabled) {
        behaviour.m_ActiveAndEnabled = false;
        SetRunning(behaviour, false);
        behaviour.OnDisable();
    }
    if (behaviour.m_Awoken)
        behaviour.OnDestroy();
    m_Sequences.StopAll(behaviour); // sequences started by OnDisable or OnDestroy
    if (behaviour.m_EngineSlot < m_Behaviours.size() && m_Behaviours[behaviour.m_EngineSlot] == &behaviour) {
        m_Behaviours[behaviour.m_EngineSlot] = nullptr;
        m_Running[behaviour.m_EngineSlot] = 0;
        m_BehavioursDirty = true;
    }
    std::erase(m_BuildQueue, &behaviour);
    auto& owned = behaviour.GetGameObject().m_Behaviours;
    auto found = std::find_if(owned.begin(), owned.end(), [&](const auto& entry) { return entry.get() == &behaviour; });
    if (found != owned.end()) {
        // Moved out before the erase, so the destructor runs when the owner's list no longer has
        // the entry.
        std::unique_ptr<Behaviour> dying = std::move(*found);
        owned.erase(found);
    }
}

// Destroys depth first: children, then the object's own behaviours from the last to the first,
// then the object. The children are copied because each one detaches itself from its parent on the
// way.
void Engine::DestroyNow(GameObject& object)
{
    object.m_Destroying = true;
    const std::vector<Transform*> children = object.GetTransform().Children();
    for (Transform* child : children)
        DestroyNow(child->GetGameObject());
    while (!object.m_Behaviours.empty())
        DestroyBehaviourNow(*object.m_Behaviours.back());
    object.GetTransform().SetParent(nullptr, false);

    // Swap-remove from the object list.
    const std::size_t index = object.m_Index;
    assert(index < m_Objects.size() && m_Objects[index].get() == &object);
    std::unique_ptr<GameObject> dying = std::move(m_Objects[index]);
    // Removing index 1 of 5 moves the object at 4 into 1 and updates its m_Index. This is why
    // m_Objects does not keep creation order.
    if (index + 1 != m_Objects.size()) {
        m_Objects[index] = std::move(m_Objects.back());
        m_Objects[index]->m_Index = index;
    }
    m_Objects.pop_back();
}

GameObject* Engine::Find(std::string_view path) const
{
    // For "A/B/C" the head is "A" and the root's transform looks up "B/C". If that fails, the
    // search goes on with the next root of the same name.
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& object : m_Objects) {
        if (object->GetTransform().Parent() || object->Name() != head || object->IsDestroying())
            continue;
        if (slash == std::string_view::npos)
            return object.get();
        if (Transform* found = object->GetTransform().Find(path.substr(slash + 1)))
            return &found->GetGameObject();
    }
    return nullptr;
}

// Returns a copy, which callers that destroy roots need, as DestroyNow reorders m_Objects.
std::vector<GameObject*> Engine::RootObjects() const
{
    std::vector<GameObject*> roots;
    for (const auto& object : m_Objects)
        if (!object->GetTransform().Parent())
            roots.push_back(object.get());
    return roots;
}

void Engine::RegisterScene(int index, SceneBuilder builder) { m_SceneBuilders[index] = std::move(builder); }

// An unknown index is logged and changes nothing. During a frame or a build the request is only
// noted, and a later one replaces it.
void Engine::LoadScene(int index)
{
    if (!m_SceneBuilders.contains(index)) {
        Log::Error("LoadScene: there is no scene " + std::to_string(index));
        return;
    }
    if (m_InFrame || m_Building) {
        m_PendingScene = index;
        return;
    }
    LoadSceneNow(index);
}

void Engine::LoadSceneNow(int index)
{
    for (GameObject* root : RootObjects())
        if (!root->m_Persistent)
            DestroyNow(*root);
    // Also carries out what the hooks above queued, and compacts the slots before the new scene
    // adds its own.
    ProcessDestroyed();

    m_ActiveScene = index;
    m_Building = true;
    m_SceneBuilders.at(index)(*this);
    m_Building = false;

    // Creation hooks in a fixed order: every Awake in creation order, then every OnEnable.
    const std::vector<Behaviour*> created = std::move(m_BuildQueue);
    m_BuildQueue.clear();
    // Refs, because a behaviour may be gone by the time the second loop reaches it.
    std::vector<Ref<Behaviour>> awoken;
    for (Behaviour* behaviour : created) {
        if (behaviour->IsDestroying())
            continue;
        behaviour->m_Awoken = true;
        awoken.emplace_back(behaviour);
        behaviour->Awake();
    }
    for (const auto& ref : awoken)
        if (Behaviour* behaviour = ref.Get())
            RefreshActiveState(behaviour->GetGameObject());
    m_SceneLoaded.Invoke(index);
    // Carries out Destroy calls made by the builder, the hooks or the SceneLoaded listeners,
    // without waiting for the next Tick.
    if (!m_InFrame)
        ProcessDestroyed();
}

void Engine::NotifyApplicationPause(bool paused)
{
    // With no lacking bits, resting behaviours and those without an Update are told too.
    WalkBehaviours(0, [paused](Behaviour& behaviour) { behaviour.OnApplicationPause(paused); });
}

void Engine::NotifyApplicationFocus(bool focused)
{
    WalkBehaviours(0, [focused](Behaviour& behaviour) { behaviour.OnApplicationFocus(focused); });
}

void Engine::NotifyApplicationQuit()
{
    WalkBehaviours(0, [](Behaviour& behaviour) { behaviour.OnApplicationQuit(); });
}

} // namespace Eng
