/*
 * Checks how the navigation system makes its mesh from the objects of a scene. A CodeScene hands
 * the world a building function; LoadSceneNow runs it, and the mesh is then there without a call
 * to Rebuild. Only colliders below a NavMeshSurface count, as floor or as obstacle depending on
 * its `walkable` flag, while triggers and colliders on rigid bodies are left out. Agents created
 * during the load are put on the mesh once it has been built.
 */
#include "platform/navigation/NavigationSystem.h"

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/OffMeshLink.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "support/TestWorld.h"

#include <functional>

namespace tethrix::platform {
namespace {

// Builds its one scene with a function of the test's.
class CodeScene : public SceneProvider {
public:
    explicit CodeScene(std::function<void(World&)> build) : build_(std::move(build)) {}
    int SceneCount() const override { return 1; }
    std::string SceneName(int) const override { return "code"; }
    // The index is ignored because there is just one scene. Building counts as successful whatever
    // the function did, so mistakes in it have to show up in the tests' own checks.
    bool BuildScene(World& world, int) override {
        build_(world);
        return true;
    }

private:
    // Runs when the scene is loaded, not when the provider is made, so anything it captures must
    // still be alive then.
    std::function<void(World&)> build_;
};

class NavigationSystemTest : public testing::TestWorld {
protected:
    NavigationSystemTest() {
        world.AddSubsystem<PhysicsWorld>(world);
        nav = &world.AddSubsystem<NavigationSystem>(world);
    }

    // Takes the world as a parameter and is static so that it can be called from a building
    // function, which gets its world from the provider.
    static SceneObject* Box(World& w, const char* name, Transform* parent, const Vector3& at, const Vector3& size) {
        SceneObject* o = w.CreateObject(name, parent);
        o->GetTransform().SetPosition(at);
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    }

    // A 20 x 20 ground with a wall across its middle, open at both ends; a
    // crate on a rigid body and a trigger volume that must not count.
    static void Level(World& w) {
        SceneObject* level = w.CreateObject("Level");
        level->AddComponent<NavMeshSurface>();
        Box(w, "Ground", &level->GetTransform(), {0, -0.5f, 0}, {20, 1, 20});
        SceneObject* walls = w.CreateObject("Walls", &level->GetTransform());
        // A surface below another one: the nearer one decides, so the wall is an obstacle although
        // Level above it is walkable.
        walls->AddComponent<NavMeshSurface>()->walkable = false;
        // Reaches from z -7 to 7 and so leaves 3 units open at each end of the ground.
        Box(w, "Wall", &walls->GetTransform(), {0, 1, 0}, {1, 2, 14});
        SceneObject* crate = Box(w, "Crate", &level->GetTransform(), {-5, 0.5f, 5}, {2, 1, 2});
        crate->AddComponent<RigidBody>();
        Box(w, "Trigger", &level->GetTransform(), {5, 0.5f, 5}, {2, 1, 2})->GetComponent<BoxCollider>()->isTrigger = true;

        // Its top is at 1.5 + 0.5 = 2, too high to step onto, which leaves the link as the only
        // way up.
        SceneObject* ledge = Box(w, "Ledge", &level->GetTransform(), {-5, 1.5f, -5}, {3, 1, 3});
        SceneObject* up = w.CreateObject("Up", &ledge->GetTransform());
        // Given in world space although the object is a child of the ledge: y 2 is the height of
        // the ledge's top.
        up->GetTransform().SetPosition({-5, 2, -5});
        auto* link = ledge->AddComponent<OffMeshLink>();
        link->startTransform = up;
        SceneObject* down = w.CreateObject("Down", &ledge->GetTransform());
        // On the ground, one unit beyond the ledge's side at z -6.5.
        down->GetTransform().SetPosition({-5, 0, -7.5f});
        link->endTransform = down;
    }

    NavigationSystem* nav = nullptr;
};

TEST_F(NavigationSystemTest, SceneLoadBuildsTheMeshFromMarkedStaticColliders) {
    CodeScene scene(Level);
    world.SetSceneProvider(&scene);
    ASSERT_TRUE(world.LoadSceneNow(0));
    ASSERT_NE(nav->Mesh(), nullptr);
    const NavMesh& mesh = *nav->Mesh();

    EXPECT_TRUE(mesh.IsOnMesh({5, 0, 0}, 0.5f));
    EXPECT_FALSE(mesh.IsOnMesh({0, 0, 0}, 0.5f)) << "under the wall";
    EXPECT_FALSE(mesh.IsOnMesh({0, 2, 0}, 0.5f)) << "on top of an obstacle";
    EXPECT_TRUE(mesh.IsOnMesh({-5, 0, 5}, 0.5f)) << "a crate on a rigid body is not static";
    EXPECT_TRUE(mesh.IsOnMesh({5, 0, 5}, 0.5f)) << "a trigger is no floor and no obstacle";
    EXPECT_TRUE(mesh.IsOnMesh({-5, 2, -5}, 0.5f)) << "the top of a walkable box";

    NavMeshPath around = mesh.FindPath({-5, 0, 0}, {5, 0, 0});
    EXPECT_TRUE(around.complete);
    // The straight line is 10 units. Past the wall's end at z 7 it is at least 17, so 14 separates
    // the two clearly.
    EXPECT_GT(around.Length(), 14.0f) << "round the end of the wall";

    ASSERT_EQ(mesh.Links().size(), 1u);
    EXPECT_TRUE(mesh.Links()[0].connected);
    EXPECT_TRUE(mesh.FindPath({-5, 0, -8}, {-5, 2, -5}).CrossesOffMeshLink()) << "up onto the ledge by the link";
}

TEST_F(NavigationSystemTest, AgentsOfTheSceneWalkOnceItHasLoaded) {
    CodeScene scene([](World& w) {
        Level(w);
        SceneObject* walker = w.CreateObject("Walker");
        walker->GetTransform().SetPosition({-5, 0, 0});
        // The agent is enabled while the scene is still being built, when there is no mesh to
        // stand on yet.
        walker->AddComponent<NavMeshAgent>();
    });
    world.SetSceneProvider(&scene);
    ASSERT_TRUE(world.LoadSceneNow(0));
    auto* agent = world.FindFirst<NavMeshAgent>();
    ASSERT_TRUE(agent->IsOnNavMesh()) << "placed when the mesh was built after its OnEnable";
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    // Up to 900 frames; if they run out, the position checks below fail.
    for (int frame = 0; frame < 60 * 15 && !(agent->HasPath() && agent->RemainingDistance() < 0.02f); ++frame) Step();
    EXPECT_NEAR(agent->GetTransform().Position().x, 5, 0.05f);
    EXPECT_NEAR(agent->GetTransform().Position().z, 0, 0.05f);
}

TEST_F(NavigationSystemTest, SceneWithoutSurfacesHasNoMesh) {
    // The same ground box as in Level but with no surface above it. The load itself must still
    // succeed.
    CodeScene scene([](World& w) { Box(w, "Loose", nullptr, {0, -0.5f, 0}, {20, 1, 20}); });
    world.SetSceneProvider(&scene);
    ASSERT_TRUE(world.LoadSceneNow(0));
    EXPECT_EQ(nav->Mesh(), nullptr);
}

}  // namespace
}  // namespace tethrix::platform
