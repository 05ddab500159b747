#pragma once
// A headless world with a player and humanoid ragdoll enemies built in code:
// the enemy component sits on the humanoid's root, its animator on the
// skeleton plays the enemies' bundled controllers.

#include "bodyparts/BodyPart.h"
#include "bodyparts/ConfigurablePoint.h"
#include "enemies/EnemiesTypes.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/ragdoll/HumanoidPuppet.h"
#include "platform/ragdoll/Puppet.h"
#include "player/Player.h"
#include "route/RouteFixture.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tethrix::testing {

/// Gives tests the authored values a template would set.
template <class T>
class Tuned : public T {
public:
    void SetHealth(float value) { this->health = value; }
    void Bind(platform::Animator* skeleton, platform::Puppet* ragdoll, platform::RigidBody* pelvis,
              ConfigurablePoint* handle) {
        this->animator = skeleton;
        this->puppet = ragdoll;
        this->hip = pelvis;
        this->_configurablePoint = handle;
    }
    platform::Transform& Body() const { return this->animator->GetTransform(); }
};

class EnemyFixture : public RouteFixture {
protected:
    static constexpr const char* kStomper = "animations/enemy_stomper.json";
    static constexpr const char* kHandStomper = "animations/enemy_hand_stomper.json";

    EnemyFixture() : content(GAME_CONTENT_DIR) {
        platform::ComponentRegistry::Instance().RegisterAll(
            {platform::RegisterAnimationTypes, RegisterEnemiesTypes});
        platform::AnimationSystem::Of(world);
        MakeGround();
        player = Make("Player")->AddComponent<Player>();
        player->health = 1e6f;  // enough for every blow a test lands
        player->OnGetDamage.Add([this] { blows.push_back(Now()); });
    }

    std::shared_ptr<const platform::AnimatorController> Controller(std::string_view path) {
        std::vector<platform::ContentError> errors;
        auto controller = content.LoadAsset<platform::AnimatorController>(path, errors);
        for (const auto& error : errors) ADD_FAILURE() << error.ToString();
        return controller;
    }

    /// A humanoid enemy of kind T at `position`, facing `yaw` degrees about Y, a
    /// body part on every muscle and a tug handle, with its fields bound before
    /// its OnCreate runs; `hip` replaces the ragdoll's own.
    template <class T>
    Tuned<T>* MakeEnemy(const platform::Vector3& position = {0, 0, 8}, float yaw = 180,
                        const char* controller = kStomper, platform::RigidBody* hip = nullptr,
                        const std::function<void(Tuned<T>&)>& author = {}) {
        // One enemy at a time: ragdolls built into each other would fight.
        if (humanoid.root) world.DestroyImmediate(humanoid.root);
        world.BeginConstruction();
        humanoid = platform::BuildHumanoidPuppet(world, position, platform::Euler({0, yaw, 0}));
        auto* animator = humanoid.skeleton->AddComponent<platform::Animator>();
        animator->controller = Controller(controller);
        for (const platform::Muscle& muscle : humanoid.puppet->muscles)
            muscle.rigidbody->Object().AddComponent<BodyPart>();
        platform::SceneObject* handleObject = Make("TugHandle", &humanoid.root->GetTransform());
        handleObject->AddComponent<platform::RigidBody>()->isKinematic = true;
        handleObject->AddComponent<platform::ConfigurableJoint>();
        auto* handle = handleObject->AddComponent<ConfigurablePoint>();
        auto* enemy = humanoid.root->AddComponent<Tuned<T>>();
        enemy->Bind(animator, humanoid.puppet, hip ? hip : humanoid.puppet->GetMuscle(platform::kHips).rigidbody.Get(),
                    handle);
        if (author) author(*enemy);
        world.EndConstruction();
        return enemy;
    }

    /// Game times at which `animator` entered `state`, over `seconds` from now.
    std::vector<float> StateEntries(const platform::Animator& animator, std::string_view state, float seconds) {
        std::vector<float> entries;
        bool inside = animator.IsInState(state);
        const float end = Now() + seconds;
        while (Now() < end) {
            Step();
            const bool now = animator.IsInState(state);
            if (now && !inside) entries.push_back(Now());
            inside = now;
        }
        return entries;
    }

    platform::RigidBody& MuscleBody(int muscle) const { return *humanoid.puppet->GetMuscle(muscle).rigidbody; }
    BodyPart& MusclePart(int muscle) const { return *MuscleBody(muscle).GetComponent<BodyPart>(); }

    platform::ContentLibrary content;
    platform::HumanoidPuppet humanoid;
    Player* player = nullptr;
    std::vector<float> blows;  ///< game times of the blows the player took
};

}  // namespace tethrix::testing
