// The physics layer in one test, as a tutorial: register the physics types,
// load a scene file, add a PhysicsWorld to the world, step one second of
// frames, and the crate has fallen onto the ground.

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace tethrix::testing {
namespace {

using namespace platform;

class HelloScene : public TestWorld {};

TEST_F(HelloScene, ACrateDroppedOnTheGroundComesToRestOnIt) {
    // 1. The physics subsystem joins the world before any object does.
    world.AddSubsystem<PhysicsWorld>(world);

    // 2. The content layer learns the physics components and loads the scene.
    ComponentRegistry registry;
    RegisterContentTypes(registry);
    RegisterPhysicsTypes(registry);
    EXPECT_TRUE(registry.Verify().empty());  // every record, enum and asset the fields name is known
    ContentLibrary library(PHYSICS_TEST_DATA, registry);
    std::vector<ContentError> errors;
    ASSERT_TRUE(library.BuildScene(world, "scenes/hello.json", errors)) << (errors.empty() ? "" : errors[0].ToString());

    SceneObject* crate = world.FindObject("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_FLOAT_EQ(crate->GetTransform().Position().y, 1.5f);

    // 3. One second of frames: the crate falls half a metre and settles.
    StepSeconds(1.0f);

    const Vector3 p = crate->GetTransform().Position();
    EXPECT_NEAR(p.y, 0.5f, 0.02f);  // a unit box resting on the ground's top at y = 0
    EXPECT_NEAR(p.x, 0.0f, 0.01f);
    EXPECT_NEAR(p.z, 0.0f, 0.01f);
    EXPECT_LT(Length(crate->GetComponent<RigidBody>()->Velocity()), 0.05f);
    // The scene's layer matrix reached the physics world.
    EXPECT_FALSE(PhysicsWorld::Of(world)->LayerMatrix().Collides(14, 8));
    EXPECT_TRUE(PhysicsWorld::Of(world)->LayerMatrix().Collides(14, 9));
}

}  // namespace
}  // namespace tethrix::testing
