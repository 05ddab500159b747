// The authored rig, launcher and ammunition from content/, through a whole
// tap-to-shot chain: the real hand animation releases a real rope.

#include "core/CoreTypes.h"
#include "enemies/EnemiesTypes.h"
#include "flow/GameLoop.h"
#include "fx/FxTypes.h"
#include "objects/ObjectsTypes.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/content/ContentLibrary.h"
#include "platform/haptics/HapticsRecorder.h"
#include "platform/input/InputSystem.h"
#include "platform/navigation/NavigationRegistration.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/physics/PhysicsTestWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/Preferences.h"
#include "platform/ragdoll/RagdollTypes.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderRegistration.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiRegistration.h"
#include "player/LocalAmmoMesh.h"
#include "player/Player.h"
#include "player/PlayerTypes.h"
#include "player/ShootGun.h"
#include "rope/Rope.h"
#include "rope/RopeController.h"
#include "rope/RopeTypes.h"
#include "route/RouteTypes.h"

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::PhysicsTestWorld;

namespace {

// Plays authored templates in a headless physics world and checks that two taps end with a rope
// stuck in the box in front of the camera. The constructor registers the component types and adds
// the subsystems, Load turns a template file into a live object, and Tap clicks the middle of the
// frame and advances one frame. The test builds the scene in one construction batch, spends the
// first tap on starting play, then follows the second through the raycast, the throw clip and the
// rope's flight.
class PlayerContentTest : public PhysicsTestWorld {
protected:
    PlayerContentTest() : input(InputSystem::Install(world)), content(GAME_CONTENT_DIR) {
        // The registry is reached through its own instance, not through the world, and has to know
        // the component types before the test body loads its first template.
        ComponentRegistry::Instance().RegisterAll(
            {RegisterContentTypes, RegisterPhysicsTypes, RegisterRenderTypes, RegisterAnimationTypes,
             RegisterNavigationTypes, RegisterRagdollTypes, RegisterUiTypes, RegisterCoreTypes, RegisterFxTypes,
             RegisterRopeTypes, RegisterRouteTypes, RegisterEnemiesTypes, RegisterObjectsTypes, RegisterPlayerTypes});
        world.AddSubsystem<Preferences>(PreferencesStore());
        world.AddSubsystem<HapticsRecorder>();
        AnimationSystem::Of(world);
        TweenSystem::Of(world);
    }

    // Each content error becomes a non-fatal test failure, and the returned reference is
    // instantiated all the same, so the loader's messages are reported ahead of any assertion that
    // fails later because of them.
    SceneObject* Load(const char* path) {
        std::vector<ContentError> errors;
        TemplateRef ref = content.LoadTemplate(path, errors);
        for (const auto& error : errors) ADD_FAILURE() << error.ToString();
        return Instantiate(ref);
    }

    // Needs a main camera, so it works only once the rig is loaded. Press and release are queued
    // together and the single Step handles both.
    void Tap() {
        const Camera* camera = Camera::Main();
        const float x = static_cast<float>(camera->PixelWidth()) / 2, y = static_cast<float>(camera->PixelHeight()) / 2;
        input.InjectPointerDown(x, y);
        input.InjectPointerUp(x, y);
        Step();
    }

    InputSystem& input;
    ContentLibrary content;
};

TEST_F(PlayerContentTest, TheAuthoredRigThrowsARopeAtTheTappedObject) {
    // Made together, as a level makes them: the player's catch point (a route point)
    // and the launcher look each other's objects up when they are created.
    world.BeginConstruction();
    Load("templates/rope_controller.json");
    SceneObject* rig = Load("templates/player.json");
    Load("templates/launcher.json");
    world.EndConstruction();
    // The box has to lie on the line through the middle of the frame, because that is where Tap
    // clicks and what the raycast check below relies on.
    SceneObject* target = MakeBox("Target", {0, 1.6f, 12}, {3, 3, 1});
    Step();

    Player& player = Player::Instance();
    ShootGun& gun = ShootGun::Instance();
    ASSERT_EQ(&player.Object(), rig);
    EXPECT_EQ(player.AmmoHandPoint().Object().Name(), "AmmoPoint");
    EXPECT_EQ(&Camera::Main()->GetTransform(), rig->GetTransform().Find("Body/CameraHolder/MainCamera"));
    ASSERT_NE(player.CurrentAmmoView(), nullptr) << "the rope head in the hand";
    EXPECT_EQ(gun.ReadyAmmoCount(), ShootGun::kPrewarmCount);
    ASSERT_NE(gun.NextAmmo(), nullptr);
    EXPECT_NE(dynamic_cast<Rope*>(gun.NextAmmo()), nullptr);

    Tap();
    // This tap is used up by starting play, which is why two taps lower the ready count by only
    // one.
    ASSERT_TRUE(GameLoop::Instance().IsStartedGame());
    StepSeconds(0.6f);
    Tap();
    EXPECT_EQ(gun.RaycastObject(), target);
    // The shot leaves when the throw clip reaches its release frame, not when the tap is handled,
    // so the count is read only after this wait.
    StepSeconds(0.3f);
    EXPECT_EQ(gun.ReadyAmmoCount(), ShootGun::kPrewarmCount - 1) << "the throw clip released the shot";
    Rope* rope = RopeController::Instance().headRope.Get();
    ASSERT_NE(rope, nullptr);
    EXPECT_TRUE(rope->Object().ActiveSelf());
    StepSeconds(0.5f);
    EXPECT_TRUE(rope->IsHit());
    EXPECT_TRUE(rope->IsConnected()) << "stuck into the target";
}

}  // namespace
