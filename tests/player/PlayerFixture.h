#pragma once
// A headless world with the player rig built in code, shaped like
// content/templates/player.json (a navigation agent and both link movers on
// the root; the body carrying the camera holder with the main camera and the
// hand, whose animator plays content/animations/player_hand.json and carries
// the throw relay; the ammunition point) and the launcher on the play area's
// receiver, loaded with the plain test projectile.

#include "core/CoreTypes.h"
#include "flow/GameLoop.h"
#include "fx/FxTypes.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/CameraShake.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/haptics/HapticsRecorder.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PlayAreaReceiver.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderRegistration.h"
#include "platform/tween/TweenSystem.h"
#include "platform/physics/PhysicsTestWorld.h"
#include "player/Ammo.h"
#include "player/Player.h"
#include "player/PlayerTypes.h"
#include "player/ShootGun.h"
#include "player/ThrowAnimationCallback.h"
#include "route/AgentLinkMover.h"
#include "route/LinkPoint.h"
#include "route/PointLinkMover.h"

#include <optional>
#include <string>
#include <vector>

namespace tethrix::testing {

class PlayerFixture : public PhysicsTestWorld {
protected:
    static constexpr float kEyeHeight = 1.6f;

    PlayerFixture()
        : input(platform::InputSystem::Install(world)),
          haptics(world.AddSubsystem<platform::HapticsRecorder>()),
          testContent(PLAYER_TEST_DATA),
          gameContent(GAME_CONTENT_DIR) {
        auto& registry = platform::ComponentRegistry::Instance();
        registry.RegisterAll({platform::RegisterContentTypes, platform::RegisterPhysicsTypes,
                              platform::RegisterRenderTypes, platform::RegisterAnimationTypes, RegisterCoreTypes,
                              RegisterFxTypes, RegisterPlayerTypes});
        world.AddSubsystem<platform::Preferences>(platform::PreferencesStore());
        platform::AnimationSystem::Of(world);
        platform::TweenSystem::Of(world);
    }

    /// Builds the rig and the launcher; every OnCreate runs once all of them exist.
    void SetUp() override {
        std::vector<platform::ContentError> errors;
        auto handController =
            gameContent.LoadAsset<platform::AnimatorController>("animations/player_hand.json", errors);
        auto config = testContent.LoadAsset<GameConfig>("config/game.json", errors);
        auto container = testContent.LoadAsset<AmmoContainer>("config/ammo.json", errors);
        for (const auto& error : errors) ADD_FAILURE() << error.ToString();

        BeforeRig();
        world.BeginConstruction();
        platform::SceneObject* root = Make("Player");
        player = root->AddComponent<Player>();
        agent = root->AddComponent<platform::NavMeshAgent>();
        agent->updateRotation = false;
        jumper = root->AddComponent<AgentLinkMover>();
        mover = root->AddComponent<PointLinkMover>();
        body = Make("Body", &root->GetTransform());
        holder = Make("CameraHolder", &body->GetTransform());
        holder->GetTransform().SetLocalPosition({0, kEyeHeight, 0});
        platform::SceneObject* eye = Make("Camera", &holder->GetTransform());
        camera = eye->AddComponent<platform::Camera>();
        eye->AddComponent<platform::CameraShake>();
        platform::SceneObject* hand = Make("Hand", &holder->GetTransform());
        hand->GetTransform().SetLocalPosition({0.3f, -0.35f, 0.5f});
        animator = hand->AddComponent<platform::Animator>();
        animator->controller = handController;
        relay = hand->AddComponent<ThrowAnimationCallback>();
        platform::SceneObject* arm = Make("Arm", &hand->GetTransform());
        ammoPoint = Make("AmmoPoint", &arm->GetTransform());

        player->rotateDeadObject = holder;
        player->_throwAnimationCallback = relay;
        player->tossAimPoint = body;
        player->characterBody = body;
        player->aiPoint = body;
        player->navMeshAgent = agent;
        player->_agentLinkMover = jumper;
        player->_pointLinkMover = mover;
        player->mainHandAnimator = animator;
        player->ammoHandPoint = ammoPoint;

        platform::SceneObject* launcher = Make("Launcher");
        launcher->AddComponent<platform::PlayAreaReceiver>();
        gun = launcher->AddComponent<ShootGun>();
        gun->_gameConfig = config;
        gun->ammoContainer = container;
        world.EndConstruction();
        Step();
    }

    /// Scene objects the rig has to find when it wakes (a wave controller and its waves).
    virtual void BeforeRig() {}

    /// The middle of the camera's frame, in window pixels.
    float CenterX() const { return static_cast<float>(camera->PixelWidth()) / 2; }
    float CenterY() const { return static_cast<float>(camera->PixelHeight()) / 2; }

    /// A press and release at window pixels (the middle by default); handled in the next frame's input phase.
    void Tap(float x = -1, float y = -1) {
        if (x < 0) x = CenterX();
        if (y < 0) y = CenterY();
        input.InjectPointerDown(x, y);
        input.InjectPointerUp(x, y);
    }
    void TapAndStep(float x = -1, float y = -1) {
        Tap(x, y);
        Step();
    }
    /// The first tap of a level: starts play.
    void StartPlay() {
        TapAndStep();
        ASSERT_TRUE(GameLoop::Instance().IsStartedGame());
    }

    /// A route point: the player's feet go to `movePoint`, and it looks at `lookAt` on landing. On the
    /// ground, or, with a `returnPoint`, a raised one that the player hops down from to there.
    LinkPoint* MakeLinkPoint(const platform::Vector3& movePoint, const platform::Vector3& lookAt,
                             std::optional<platform::Vector3> returnPoint = std::nullopt) {
        world.BeginConstruction();
        platform::SceneObject* o = Make("Ledge");
        o->GetTransform().SetPosition(movePoint);
        auto* point = o->AddComponent<LinkPoint>();
        point->isVertical = returnPoint.has_value();
        platform::SceneObject* move = Make("Move Point", &o->GetTransform());
        platform::SceneObject* look = Make("Look At Target", &o->GetTransform());
        look->GetTransform().SetPosition(lookAt);
        point->MovePoint = move;
        point->LookAtTarget = look;
        if (returnPoint) {
            platform::SceneObject* back = Make("Return Point", &o->GetTransform());
            back->GetTransform().SetPosition(*returnPoint);
            point->ReturnPoint = back;
        }
        world.EndConstruction();
        return point;
    }

    /// Projectiles that have been fired (active copies), in creation order.
    std::vector<Ammo*> Fired() const {
        std::vector<Ammo*> fired;
        for (Ammo* ammo : world.FindAll<Ammo>(true))
            if (ammo->Object().ActiveSelf()) fired.push_back(ammo);
        return fired;
    }
    int HapticCount(platform::HapticKind kind) const {
        int n = 0;
        for (const auto& entry : haptics.Entries()) n += entry.kind == kind && !entry.vibration;
        return n;
    }

    platform::InputSystem& input;
    platform::HapticsRecorder& haptics;
    platform::ContentLibrary testContent;
    platform::ContentLibrary gameContent;

    Player* player = nullptr;
    platform::NavMeshAgent* agent = nullptr;
    AgentLinkMover* jumper = nullptr;
    PointLinkMover* mover = nullptr;
    ShootGun* gun = nullptr;
    ThrowAnimationCallback* relay = nullptr;
    platform::Animator* animator = nullptr;
    platform::Camera* camera = nullptr;
    platform::SceneObject* body = nullptr;
    platform::SceneObject* holder = nullptr;
    platform::SceneObject* ammoPoint = nullptr;
};

}  // namespace tethrix::testing
