/*
 * Runs a headless engine a fixed number of frames at a time and checks what its objects saw.
 * Behaviours write their hooks to a shared global list, which tests clear after the setup and then
 * compare as a whole, so an extra, missing or misplaced hook fails. The transform tests compare
 * placement and sibling order with values worked out by hand or by a plain list. The last tests
 * cover touch input, which hands out one transition per frame, and modules, which live as long as
 * their engine.
 */
#include "support/HeadlessEngine.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace Eng;

namespace {

// Global because behaviours are also made by scene builders and by other behaviours, and all of
// them must write to one ordered list.
std::vector<std::string> g_Hooks;

// Logs every hook it receives as "name:Hook".
class Hooked : public Behaviour {
public:
    explicit Hooked(std::string name) : m_Name(std::move(name)) {}

    Ref<GameObject> SpawnOnUpdate;
    // Works once: Update resets it before asking for the destruction.
    bool DestroySelfOnUpdate = false;

protected:
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override
    {
        Record("Update");
        if (DestroySelfOnUpdate) {
            DestroySelfOnUpdate = false;
            // Only a request at this point. The object stays in place until the end of the frame,
            // so the rest of this hook can still use it.
            GetEngine().Destroy(&GetGameObject());
        }
    }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    // One hook reports both directions and is logged under two names to tell them apart.
    void OnApplicationPause(bool paused) override { Record(paused ? "Pause" : "Resume"); }

private:
    void Record(const char* hook) { g_Hooks.push_back(m_Name + ":" + hook); }
    std::string m_Name;
};

class EngineTest : public KavTest::EngineFixture {
protected:
    // The list is global and would otherwise still hold the hooks of the test before.
    void SetUp() override { g_Hooks.clear(); }
    // Gives the object and its behaviour the same name, so log entries can be matched to objects.
    // The engine owns both, and the pointer is good only until their destruction takes effect.
    Hooked* Make(const std::string& name, Transform* parent = nullptr)
    {
        return Engine().CreateGameObject(name, parent)->AddComponent<Hooked>(name);
    }
};

TEST_F(EngineTest, BehavioursGetAwakeEnableStartThenUpdateAndLateUpdateInCreationOrder)
{
    Make("a");
    Make("b");
    // Awake and OnEnable run during creation, before any frame. Start waits for the first frame.
    EXPECT_EQ(g_Hooks, (std::vector<std::string>{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
    g_Hooks.clear();
    Frames(2);
    // In the first frame each behaviour gets Start directly before its own first Update, so b
    // starts only after a has updated. LateUpdate begins once all the Updates are done. The second
    // frame has no Start.
    EXPECT_EQ(g_Hooks, (std::vector<std::string>{"a:Start", "a:Update", "b:Start", "b:Update", "a:LateUpdate",
                                                 "b:LateUpdate", "a:Update", "b:Update", "a:LateUpdate",
                                                 "b:LateUpdate"}));
}

TEST_F(EngineTest, DestroyTakesEffectAtTheEndOfTheFrameWithChildren)
{
    Hooked* parent = Make("parent");
    Hooked* child = Make("child", &parent->GetTransform());
    // References are taken now because the plain pointers may not be used after the destruction,
    // while a Ref can still be asked and then gives null.
    Ref<GameObject> parentRef(&parent->GetGameObject());
    Ref<Hooked> childRef(child);
    Frames(1);
    g_Hooks.clear();

    // The child was created later and so would update after the parent in this frame. Its missing
    // Update shows that the request stops the whole hierarchy at once, and the destroy hooks then
    // run child first.
    parent->DestroySelfOnUpdate = true;
    Frames(1);
    // From the call on nothing of the hierarchy updates; the hooks run at the frame's end.
    EXPECT_EQ(g_Hooks, (std::vector<std::string>{"parent:Update", "child:OnDisable", "child:OnDestroy",
                                                 "parent:OnDisable", "parent:OnDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_EQ(childRef.Get(), nullptr);
    EXPECT_EQ(Engine().ObjectCount(), 0u);
}

TEST_F(EngineTest, ARefStaysValidUntilTheDestructionTakesEffect)
{
    Hooked* target = Make("target");
    Ref<Hooked> ref(target);
    // Called between frames, the request waits as well: it takes effect at the end of the next
    // frame.
    Engine().Destroy(&target->GetGameObject());
    EXPECT_EQ(ref.Get(), target);
    EXPECT_TRUE(target->IsDestroying());
    Frames(1);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(EngineTest, DeactivatingCallsOnDisableBelowAndStopsUpdates)
{
    Hooked* parent = Make("parent");
    Make("child", &parent->GetTransform());
    Frames(1);
    g_Hooks.clear();
    parent->GetGameObject().SetActive(false);
    // The hooks run inside SetActive without waiting for a frame, and the parent comes first,
    // unlike in destruction, where the child does.
    EXPECT_EQ(g_Hooks, (std::vector<std::string>{"parent:OnDisable", "child:OnDisable"}));
    g_Hooks.clear();
    Frames(1);
    EXPECT_TRUE(g_Hooks.empty());
    parent->GetGameObject().SetActive(true);
    EXPECT_EQ(g_Hooks, (std::vector<std::string>{"parent:OnEnable", "child:OnEnable"}));
}

// Classes with one frame hook each: the walk learns which hook a class lacks and skips only that.
class StartAndUpdateOnly : public Behaviour {
protected:
    void Start() override { g_Hooks.push_back("u:Start"); }
    void Update() override { g_Hooks.push_back("u:Update"); }
};

class LateUpdateOnly : public Behaviour {
protected:
    void Start() override { g_Hooks.push_back("l:Start"); }
    void LateUpdate() override { g_Hooks.push_back("l:LateUpdate"); }
};

TEST_F(EngineTest, ABehaviourWithoutOneFrameHookStillGetsItsOtherHooksAcrossDisabling)
{
    Behaviour* updating = Engine().CreateGameObject("u")->AddComponent<StartAndUpdateOnly>();
    Engine().CreateGameObject("l")->AddComponent<LateUpdateOnly>();
    Frames(2);
    EXPECT_EQ(g_Hooks, (std::vector<std::string>{"u:Start", "u:Update", "l:Start", "l:LateUpdate", "u:Update",
                                                 "l:LateUpdate"}));
    g_Hooks.clear();
    updating->GetGameObject().SetActive(false);
    Frames(1);
    updating->GetGameObject().SetActive(true);
    // Slots move when destroyed behaviours are compacted away; what was learnt moves with them.
    Engine().Destroy(Engine().CreateGameObject("gone"));
    Frames(2);
    // The first of these frames runs with u inactive and gives only the LateUpdate of l. The two
    // frames after it give both hooks again. There is no second u:Start, since Start runs once and
    // not on each enabling.
    EXPECT_EQ(g_Hooks, (std::vector<std::string>{"l:LateUpdate", "u:Update", "l:LateUpdate", "u:Update",
                                                 "l:LateUpdate"}));
}

class Spawner : public Behaviour {
public:
    int Spawned = 0;

protected:
    void Update() override
    {
        // Only the first Update, which sees 0, creates an object. Later ones just count on.
        if (Spawned++ == 0)
            GetEngine().CreateGameObject("spawned")->AddComponent<Hooked>("spawned");
    }
};

TEST_F(EngineTest, ObjectsCreatedDuringUpdateFirstUpdateNextFrame)
{
    Engine().CreateGameObject("spawner")->AddComponent<Spawner>();
    Frames(1);
    // Creation runs Awake and OnEnable on the spot, but the new behaviour gets neither Start nor
    // LateUpdate in the frame that made it.
    EXPECT_EQ(g_Hooks, (std::vector<std::string>{"spawned:Awake", "spawned:OnEnable"}));
    g_Hooks.clear();
    Frames(1);
    EXPECT_EQ(g_Hooks, (std::vector<std::string>{"spawned:Start", "spawned:Update", "spawned:LateUpdate"}));
}

TEST_F(EngineTest, SceneLoadKeepsPersistentObjectsAndRunsCreationHooksAfterTheBuild)
{
    Engine().RegisterScene(0, [](Eng::Engine& engine) {
        engine.CreateGameObject("menu")->AddComponent<Hooked>("menu");
        engine.CreateGameObject("book")->AddComponent<Hooked>("book");
        // Logged as the builder's last act, so that its place in the list shows whether creation
        // hooks ran during the build or after it.
        g_Hooks.push_back("built");
    });
    Engine().RegisterScene(1, [](Eng::Engine& engine) { engine.CreateGameObject("run")->AddComponent<Hooked>("run"); });
    Hooked* registry = Make("registry");
    // Keeps the registry out of the scene's destruction. Its hooks are missing from both lists
    // below, and it is still found after the second load.
    Engine().DontDestroyOnLoad(&registry->GetGameObject());
    g_Hooks.clear();

    Engine().LoadScene(0);
    // Within a scene build all the Awakes run before the first OnEnable. Objects made outside a
    // build get both hooks one after the other instead.
    EXPECT_EQ(g_Hooks,
              (std::vector<std::string>{"built", "menu:Awake", "book:Awake", "menu:OnEnable", "book:OnEnable"}));
    EXPECT_EQ(Engine().ActiveScene(), 0);
    g_Hooks.clear();

    Engine().LoadScene(1);
    // The old scene is taken down completely, object by object in creation order, before the new
    // one wakes.
    EXPECT_EQ(g_Hooks, (std::vector<std::string>{"menu:OnDisable", "menu:OnDestroy", "book:OnDisable", "book:OnDestroy",
                                                 "run:Awake", "run:OnEnable"}));
    EXPECT_NE(Engine().Find("registry"), nullptr);
    EXPECT_EQ(Engine().Find("menu"), nullptr);
    EXPECT_NE(Engine().Find("run"), nullptr);
}

class LoadsScene : public Behaviour {
protected:
    // Asks again in each Update, but the object goes with the old scene at the end of its first
    // frame, so the test sees a single load.
    void Update() override { GetEngine().LoadScene(1); }
};

TEST_F(EngineTest, SceneLoadRequestedInAFrameHappensAtItsEnd)
{
    int loads = 0;
    Engine().RegisterScene(1, [&](Eng::Engine& engine) {
        ++loads;
        engine.CreateGameObject("run");
    });
    Engine().CreateGameObject("loader")->AddComponent<LoadsScene>();
    // Created after the loader, so its Update comes after the request and shows that the frame
    // still runs to its end.
    Make("later");
    g_Hooks.clear();
    Frames(1);
    EXPECT_EQ(loads, 1);
    // The rest of the frame ran before the load destroyed the old scene.
    EXPECT_EQ(g_Hooks, (std::vector<std::string>{"later:Start", "later:Update", "later:LateUpdate", "later:OnDisable",
                                                 "later:OnDestroy"}));
    EXPECT_EQ(Engine().Find("loader"), nullptr);
}

TEST_F(EngineTest, LoadingAnUnknownSceneIsAnErrorAndChangesNothing)
{
    Make("kept");
    // No scene is registered under this number. The active objects must survive, so the check for
    // the scene has to come before anything is destroyed.
    Engine().LoadScene(7);
    EXPECT_TRUE(Log().Contains(e_LogLevel::Error, "no scene 7"));
    EXPECT_NE(Engine().Find("kept"), nullptr);
}

TEST_F(EngineTest, ApplicationEventsReachActiveBehaviours)
{
    Make("active");
    Hooked* sleeping = Make("sleeping");
    sleeping->GetGameObject().SetActive(false);
    g_Hooks.clear();
    // The events are delivered at once without a frame, and the inactive behaviour gets neither of
    // them.
    Engine().NotifyApplicationPause(true);
    Engine().NotifyApplicationPause(false);
    EXPECT_EQ(g_Hooks, (std::vector<std::string>{"active:Pause", "active:Resume"}));
}

TEST_F(EngineTest, ClocksFollowTheTimeScaleAndTheWallClockFollowsRealTime)
{
    const auto start = Headless.Clock().UtcNow();
    Engine().SetTimeScale(5.0f);
    // One real second in steps of 0.1 makes 10 frames. At scale 5 the game clock gains 5 seconds,
    // 0.5 in each frame, while real time and the wall clock gain 1 second.
    Advance(1.0, 0.1);
    EXPECT_NEAR(Engine().Time(), 5.0, 1e-9);
    EXPECT_NEAR(Engine().RealTime(), 1.0, 1e-9);
    EXPECT_FLOAT_EQ(Engine().DeltaTime(), 0.5f);
    EXPECT_FLOAT_EQ(Engine().RealDeltaTime(), 0.1f);
    EXPECT_EQ(Engine().FrameCount(), 10);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(Headless.Clock().UtcNow() - start).count(), 1000);
}

TEST_F(EngineTest, FindWalksPaths)
{
    GameObject* root = Engine().CreateGameObject("Canvas");
    GameObject* panel = Engine().CreateGameObject("Panel", &root->GetTransform());
    GameObject* button = Engine().CreateGameObject("Button", &panel->GetTransform());
    // The first name must be a root object and each further one a direct child of the one before.
    // Canvas/Button fails because it skips Panel, and Panel alone fails because it is not a root.
    EXPECT_EQ(Engine().Find("Canvas/Panel/Button"), button);
    EXPECT_EQ(Engine().Find("Canvas/Button"), nullptr);
    EXPECT_EQ(Engine().Find("Panel"), nullptr);
}

TEST(TransformTest, WorldPlacementComposesParentsAndSurvivesReparenting)
{
    KavTest::HeadlessEngine headless;
    auto& engine = headless.Engine();
    Transform& parent = engine.CreateGameObject("parent")->GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(Quaternion::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    Transform& child = engine.CreateGameObject("child", &parent)->GetTransform();
    // The parent's scale makes this 2 units long, its rotation points it along +x, and its
    // position adds 10, which gives 12.
    child.SetLocalPosition({0, 0, 1});

    // Forward (z) of a parent turned 90 degrees about y is +x; scaled by 2.
    const Vector3 world = child.Position();
    EXPECT_NEAR(world.x, 12.0f, 1e-5f);
    EXPECT_NEAR(world.z, 0.0f, 1e-5f);

    // The true asks for the world placement to be kept, so the local values are worked out again:
    // without a parent the child takes over the scale of 2 itself. Going back under the parent
    // reverses this, and local z is (12 - 10) / 2 = 1 again.
    child.SetParent(nullptr, true);
    EXPECT_NEAR(child.Position().x, 12.0f, 1e-5f);
    EXPECT_NEAR(child.LossyScale().x, 2.0f, 1e-5f);

    child.SetParent(&parent, true);
    EXPECT_NEAR(child.LocalPosition().z, 1.0f, 1e-5f);

    // The child is under this parent again at this point, so the call would close a loop. It must
    // log an error and leave the parent at the root.
    parent.SetParent(&child); // a cycle is refused
    EXPECT_EQ(parent.Parent(), nullptr);
    EXPECT_TRUE(headless.Log().Contains(e_LogLevel::Error, "cannot become a child of its own descendant"));
}

TEST(TransformTest, SiblingOrderCanBeChanged)
{
    KavTest::HeadlessEngine headless;
    auto& engine = headless.Engine();
    Transform& parent = engine.CreateGameObject("parent")->GetTransform();
    Transform& a = engine.CreateGameObject("a", &parent)->GetTransform();
    Transform& b = engine.CreateGameObject("b", &parent)->GetTransform();
    Transform& c = engine.CreateGameObject("c", &parent)->GetTransform();
    a.SetAsLastSibling();
    EXPECT_EQ(parent.Children(), (std::vector<Transform*>{&b, &c, &a}));
    c.SetAsFirstSibling();
    EXPECT_EQ(parent.Children(), (std::vector<Transform*>{&c, &b, &a}));
    // An index past the end means the last place.
    b.SetSiblingIndex(99);
    EXPECT_EQ(parent.Children(), (std::vector<Transform*>{&c, &a, &b}));
    EXPECT_EQ(a.GetSiblingIndex(), 1u);
}

// Each child of five moved to each place (and past the end): it lands there, or last, and the
// others keep their order around it.
TEST(TransformTest, AMovedSiblingKeepsTheOthersInOrder)
{
    constexpr std::size_t COUNT = 5;
    for (std::size_t from = 0; from < COUNT; ++from)
        for (std::size_t to = 0; to <= COUNT + 1; ++to) {
            KavTest::HeadlessEngine headless;
            auto& engine = headless.Engine();
            Transform& parent = engine.CreateGameObject("parent")->GetTransform();
            std::vector<Transform*> children;
            for (std::size_t i = 0; i < COUNT; ++i)
                children.push_back(&engine.CreateGameObject("child", &parent)->GetTransform());
            std::vector<Transform*> expected = children;
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(from));
            // The index counts places after the child has been taken out. Moving child 1 to 3
            // turns 0 1 2 3 4 into 0 2 3 4 and then into 0 2 3 1 4. Four children remain after the
            // removal, so 4 is the largest place for the insert.
            expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(std::min(to, COUNT - 1)), children[from]);

            children[from]->SetSiblingIndex(to);
            EXPECT_EQ(parent.Children(), expected) << "from " << from << " to " << to;
            EXPECT_EQ(children[from]->GetSiblingIndex(), std::min(to, COUNT - 1));
        }
}

// Moves to the end are kept until the order is read; mixed with joins, leaves, other moves and
// reads they must give the order that each operation applied at once gives.
TEST(TransformTest, MovesToTheEndMixedWithOtherChangesKeepTheOrder)
{
    enum class e_Op { Last, Join, Leave, Place, Read };
    struct Step {
        e_Op Op;
        std::size_t Child = 0; // index into the children made so far
        std::size_t Index = 0; // for Place
    };
    // Each script starts with five children, and a Join adds the next number, so 5 in the second
    // script is the child that joined. In the first script the order goes from 0 1 2 3 4 to 1 2 3
    // 4 0, then 2 3 4 0 1, then 2 3 4 1 0. The last script moves the same children over and over
    // and ends as 1 3 4 2 0.
    const std::vector<std::vector<Step>> scripts = {
        {{e_Op::Last, 0}, {e_Op::Last, 1}, {e_Op::Last, 0}},
        {{e_Op::Last, 2}, {e_Op::Join}, {e_Op::Last, 1}, {e_Op::Read}, {e_Op::Last, 5}},
        {{e_Op::Last, 0}, {e_Op::Leave, 0}, {e_Op::Last, 3}, {e_Op::Place, 3, 0}},
        {{e_Op::Last, 4}, {e_Op::Last, 3}, {e_Op::Place, 0, 2}, {e_Op::Last, 4}, {e_Op::Leave, 1}, {e_Op::Join}},
        {{e_Op::Last, 0}, {e_Op::Last, 1}, {e_Op::Last, 2}, {e_Op::Last, 3}, {e_Op::Last, 4}, {e_Op::Last, 0},
         {e_Op::Last, 1}, {e_Op::Last, 2}, {e_Op::Last, 3}, {e_Op::Last, 4}, {e_Op::Last, 2}, {e_Op::Last, 0}},
    };
    for (std::size_t s = 0; s < scripts.size(); ++s) {
        KavTest::HeadlessEngine headless;
        auto& engine = headless.Engine();
        Transform& parent = engine.CreateGameObject("parent")->GetTransform();
        Transform& elsewhere = engine.CreateGameObject("elsewhere")->GetTransform();
        // Holds the children in the order they were made and never shrinks, so the numbers in a
        // script stay valid after a child leaves. The expected list is the plain model of the
        // order and changes with each step.
        std::vector<Transform*> made;
        std::vector<Transform*> expected;
        auto join = [&] {
            made.push_back(&engine.CreateGameObject("child", &parent)->GetTransform());
            expected.push_back(made.back());
        };
        for (int i = 0; i < 5; ++i)
            join();
        for (const Step& step : scripts[s]) {
            // Join and Read name no child, and their default index of 0 must not be taken for one.
            Transform* child = step.Op == e_Op::Join || step.Op == e_Op::Read ? nullptr : made[step.Child];
            // A step may not name a child that has already left: it would not be found, and
            // erasing the end position is undefined.
            const auto at = std::find(expected.begin(), expected.end(), child);
            switch (step.Op) {
            case e_Op::Last:
                expected.erase(at);
                expected.push_back(child);
                child->SetAsLastSibling();
                break;
            case e_Op::Join:
                join();
                break;
            case e_Op::Leave:
                expected.erase(at);
                child->SetParent(&elsewhere, false);
                break;
            case e_Op::Place:
                expected.erase(at);
                expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(step.Index), child);
                child->SetSiblingIndex(step.Index);
                break;
            // Reading in the middle of a script makes the parent settle its order, so the steps
            // after it start from a settled state.
            case e_Op::Read:
                ASSERT_EQ(parent.Children(), expected) << "script " << s;
                break;
            }
        }
        // Asked before Children(), so the count is also checked while moves to the end may still
        // be waiting.
        EXPECT_EQ(parent.ChildCount(), expected.size()) << "script " << s;
        EXPECT_EQ(parent.Children(), expected) << "script " << s;
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(expected[i]->GetSiblingIndex(), i) << "script " << s;
    }
}

TEST(TransformTest, LookAtTurnsForwardTowardsTheTarget)
{
    KavTest::HeadlessEngine headless;
    Transform& tower = headless.Engine().CreateGameObject("tower")->GetTransform();
    // The tower stands at the origin, so the direction is -x. The angle about y is expected as 270
    // and not as -90.
    tower.LookAt({-3, 0, 0});
    const Vector3 forward = tower.Forward();
    EXPECT_NEAR(forward.x, -1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
    EXPECT_NEAR(tower.EulerAngles().y, 270.0f, 1e-3f);
}

TEST(InputStateTest, EachFrameTakesOneTransitionSoQuickTapsAreSeen)
{
    using Platform::e_TouchPhase;
    InputState input(1080, 1920);
    input.PointerMove(1, 1); // hovering is not a touch
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0u);

    // Press and release both arrive before a frame begins. The first frame shows only the press,
    // the second the release at its own position, and the third no touch at all.
    input.PointerDown(100, 200);
    input.PointerUp(110, 200);
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1u);
    EXPECT_EQ(input.GetTouch(0).Phase, e_TouchPhase::Began);
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).Phase, e_TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(0).X, 110.0f);
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0u);

    // The press takes the first frame. Both moves then share the second one, which shows the
    // latest position, 9. With nothing left to report, the touch is stationary.
    input.PointerDown(0, 0);
    input.PointerMove(5, 0);
    input.PointerMove(9, 0);
    input.BeginFrame();
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).Phase, e_TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).X, 9.0f);
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).Phase, e_TouchPhase::Stationary);
}

} // namespace

namespace {

// Lives outside the test's objects so that the module's destructor can still write to it while the
// engine goes away.
std::vector<std::string> g_ModuleLog;

class CountingModule : public Eng::IEngineModule {
public:
    explicit CountingModule(Eng::Engine& engine)
    {
        // The module signs itself up for its phase, so making it is enough to have it stepped in
        // each frame.
        engine.AddFrameSystem(Eng::e_FramePhase::Tweens, this);
        g_ModuleLog.push_back("made");
    }
    ~CountingModule() override { g_ModuleLog.push_back("gone"); }
    void Step(Eng::e_FramePhase) override { ++Steps; }
    int Steps = 0;
};

TEST(EngineModuleTest, IsMadeOnceOnFirstUseSteppedInItsPhaseAndDestroyedWithTheEngine)
{
    g_ModuleLog.clear();
    {
        // The inner block ends the engine's life before the log is compared; otherwise "gone"
        // would not be there yet. The step count has to be read inside the block, since the module
        // goes with the engine.
        KavTest::HeadlessEngine headless;
        auto& module = headless.Engine().GetModule<CountingModule>();
        // The second request must give the same object, and the log confirms it with a single
        // "made".
        EXPECT_EQ(&module, &headless.Engine().GetModule<CountingModule>());
        headless.Frames(3);
        EXPECT_EQ(module.Steps, 3);
    }
    EXPECT_EQ(g_ModuleLog, (std::vector<std::string>{"made", "gone"}));
}

} // namespace
