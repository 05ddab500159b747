/*
 * Pins down the order in which the world calls component callbacks through creation, activation,
 * frames, destruction and scene loads. Recorder components append "tag:callback" to a trace owned
 * by the fixture, and tests compare the whole trace after stepping the world. Objects made through
 * Make behave as in play: their callbacks run at once unless construction mode or an inactive
 * object holds them back.
 */
#include "platform/scene/World.h"
#include "support/TestWorld.h"

#include <string>
#include <utility>
#include <vector>

using namespace tethrix::platform;
using tethrix::testing::TestWorld;

namespace {

// Points at the running fixture's trace. It is null between tests, and Note then drops what it is
// given.
std::vector<std::string>* gTrace = nullptr;

struct Recorder : Component {
    std::string tag;
    explicit Recorder(std::string t = "") : tag(std::move(t)) {}
    void Note(const char* what) {
        if (gTrace) gTrace->push_back(tag + ":" + what);
    }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnFrame() override { Note("frame"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
};

struct Spawner : Component {
    void OnFrame() override {
        // The flag limits this to one spawn. Without it a new recorder would be added each frame
        // and the expected traces would keep growing.
        if (!spawned) {
            spawned = true;
            Object().AddComponent<Recorder>("late");
        }
    }
    bool spawned = false;
};

class LifecycleTest : public TestWorld {
protected:
    LifecycleTest() { gTrace = &trace; }
    // The body runs before the trace member and the base fixture are destroyed, so callbacks fired
    // during the base's teardown find null and not a dead vector.
    ~LifecycleTest() override { gTrace = nullptr; }
    std::vector<std::string> trace;
};

TEST_F(LifecycleTest, AnActiveObjectCreatesAndEnablesAtOnceThenStartsBeforeItsFirstFrame) {
    Make("a")->AddComponent<Recorder>("a");
    EXPECT_EQ(trace, (std::vector<std::string>{"a:create", "a:enable"}));
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:frame"}));
}

TEST_F(LifecycleTest, CreationOfAnInactiveObjectWaitsForItsFirstActivation) {
    auto* o = Make("a");
    o->SetActive(false);
    o->AddComponent<Recorder>("a");
    // A full step passes while the object is inactive, which shows that frames alone do not
    // trigger creation.
    Step();
    EXPECT_TRUE(trace.empty());
    o->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:create", "a:enable"}));
    // The second activation must enable again without a second create, since creation happens once
    // per component.
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:create", "a:enable", "a:disable", "a:enable"}));
}

TEST_F(LifecycleTest, ConstructionRunsCreateAndEnableInHierarchyOrderAfterEverythingIsBuilt) {
    // Until EndConstruction no callback runs, so components may be added and wired up in any order
    // before one of them wakes.
    world.BeginConstruction();
    auto* root = Make("root");
    root->AddComponent<Recorder>("root");
    auto* child = Make("child", &root->GetTransform());
    child->AddComponent<Recorder>("child");
    auto* hidden = Make("hidden", &root->GetTransform());
    // An object still inactive when construction ends stays silent, so "hidden" is absent from the
    // final trace.
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>("hidden");
    EXPECT_TRUE(trace.empty());
    world.EndConstruction();
    EXPECT_EQ(trace, (std::vector<std::string>{"root:create", "root:enable", "child:create", "child:enable"}));
}

TEST_F(LifecycleTest, AnObjectBuiltWithoutComponentsWakesWhatIsAddedToItLater) {
    world.BeginConstruction();
    // With no components there is nothing to wake when construction ends, yet the object must
    // still count as awake for the later addition.
    auto* bare = Make("bare");
    world.EndConstruction();
    bare->AddComponent<Recorder>("late");
    EXPECT_EQ(trace, (std::vector<std::string>{"late:create", "late:enable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    auto* o = Make("a");
    auto* r = o->AddComponent<Recorder>("a");
    // Handles turn false when their target dies, which the raw pointers beside them cannot show.
    Handle<Recorder> h(r);
    Handle<SceneObject> ho(o);
    Step();
    trace.clear();
    // This only schedules the end: the handle stays set and the object still gets the next frame
    // before its disable and destroy.
    world.Destroy(o);
    EXPECT_TRUE(h);
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"a:frame", "a:disable", "a:destroy"}));
    EXPECT_FALSE(h);
    EXPECT_FALSE(ho);
}

TEST_F(LifecycleTest, ADisabledComponentGetsNoFramesAndNoStartUntilEnabled) {
    auto* r = Make("a")->AddComponent<Recorder>("a");
    // Disabling comes before the first step, so the start is still owed and must run just ahead of
    // the first frame after enabling.
    r->SetEnabled(false);
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"a:create", "a:enable", "a:disable"}));
    r->SetEnabled(true);
    Step();
    EXPECT_EQ(trace.back(), "a:frame");
    EXPECT_EQ(trace[trace.size() - 2], "a:start");
}

TEST_F(LifecycleTest, AComponentAddedDuringAFrameStartsNextFrame) {
    // The spawner itself writes nothing to the trace, so the entries seen are those of the
    // component it adds in mid-frame.
    Make("a")->AddComponent<Spawner>();
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"late:create", "late:enable"}));
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"late:create", "late:enable", "late:start", "late:frame"}));
}

/// Destroys an object at once from its frame: the frame goes on past the gap.
struct Destroyer : Component {
    SceneObject* victim = nullptr;
    void OnFrame() override {
        // The exchange clears the field before the object dies, so the next frame does not destroy
        // through a stale pointer.
        if (victim) GetWorld().DestroyImmediate(std::exchange(victim, nullptr));
    }
};

struct Quiet : Component {};  ///< no frame of its own

TEST_F(LifecycleTest, FramesGoInCreationOrderPastObjectsDestroyedMeanwhileAndComponentsWithNoFrame) {
    for (const char* tag : {"a", "b"}) Make(tag)->AddComponent<Recorder>(tag);
    auto* destroyer = Make("destroyer")->AddComponent<Destroyer>();
    // These sit between the destroyer and "c" in creation order, so the frame has to get past them
    // to reach the recorders behind.
    for (int i = 0; i < 50; ++i) Make("quiet")->AddComponent<Quiet>();
    SceneObject* doomed = Make("c");
    doomed->AddComponent<Recorder>("c");
    Make("d")->AddComponent<Recorder>("d");
    Step();
    trace.clear();
    // c goes in the middle of the frame, after the recorders before it had theirs.
    destroyer->victim = doomed;
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"a:frame", "b:frame", "c:disable", "c:destroy", "d:frame"}));
    trace.clear();
    // Its start comes before the frames of older objects in the trace below: pending starts run
    // ahead of the step's frames, while "e" takes its own frame last.
    Make("e")->AddComponent<Recorder>("e");
    world.Destroy(world.FindObject("a"));
    Step();
    Step();
    // a has its last frame before it goes at the end of that one.
    EXPECT_EQ(trace, (std::vector<std::string>{"e:create", "e:enable", "e:start", "a:frame", "b:frame", "d:frame",
                                               "e:frame", "a:disable", "a:destroy", "b:frame", "d:frame", "e:frame"}));
}

TEST_F(LifecycleTest, LookupsFindActiveComponentsInCreationOrder) {
    auto* a = Make("a");
    auto* ra = a->AddComponent<Recorder>("a");
    auto* b = Make("b", &a->GetTransform());
    auto* rb = b->AddComponent<Recorder>("b");
    EXPECT_EQ(world.FindFirst<Recorder>(), ra);
    // Deactivating the parent hides the child's component too, so nothing is found unless inactive
    // ones are asked for with true.
    a->SetActive(false);
    EXPECT_EQ(world.FindFirst<Recorder>(), nullptr);
    EXPECT_EQ(world.FindAll<Recorder>(true).size(), 2u);
    a->SetActive(true);
    // The search begins at the object itself, so "b" finds its own recorder before its parent's.
    EXPECT_EQ(b->GetComponentInParent<Recorder>(), rb);
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(), ra);
    EXPECT_EQ(a->GetComponentsInChildren<Recorder>().size(), 2u);
}

// Serves two scenes, each with one object named after its scene, so that a lookup by name tells
// which scene is present.
class CountingScenes : public SceneProvider {
public:
    int SceneCount() const override { return 2; }
    std::string SceneName(int i) const override { return i == 0 ? "boot" : "level"; }
    bool BuildScene(World& w, int i) override {
        w.CreateObject(SceneName(i))->AddComponent<Recorder>(SceneName(i));
        return true;
    }
};

TEST_F(LifecycleTest, ASceneLoadReplacesEverythingButPersistentObjects) {
    CountingScenes scenes;
    world.SetSceneProvider(&scenes);
    ASSERT_TRUE(world.LoadSceneNow(0));
    auto* keeper = Make("keeper");
    keeper->AddComponent<Recorder>("keeper");
    keeper->MarkPersistent();
    trace.clear();
    // The result is checked only after a step, unlike LoadSceneNow above, which has built its
    // scene by the time it returns.
    world.LoadScene(1);
    Step();
    EXPECT_EQ(world.ActiveSceneName(), "level");
    EXPECT_TRUE(world.FindObject("keeper"));
    EXPECT_FALSE(world.FindObject("boot"));
    EXPECT_TRUE(log.Contains("Scene loaded: 1 level"));
    // Two scenes make 0 and 1 the valid indices, so 5 is refused.
    EXPECT_FALSE(world.LoadSceneNow(5));
}

}  // namespace
