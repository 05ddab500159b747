// One game frame (headless, physics included) of stompers from their template
// standing in arcs before the player (ten to an arc, an arc further out for
// each ten more).
//  - BM_FrameOfAStompingWave: ten, all aggressive, stomp at the player;
//    `range(0)` of them (0 or 2) are being dragged by a rope pair whose head
//    rope is in the enemy and whose trail rope is in a post behind the player.
//    Those pulls are held open (a negative rope distance) so that every timed
//    frame has them. Goal: at most 1 ms per frame.
//  - BM_FrameOfEnemies/N/state: N enemies fighting (0), waiting in a wave that
//    has not started (1) or dead for 20 game seconds (2). Goals: ten waiting
//    or ten dead at most a tenth of ten fighting; forty fighting at most 2 ms.
//    Fighting enemies that nothing touches are carried by their animation.
//    N = 0 is the level alone, the part of every frame that no enemy adds.
//    Counter awake_bodies: the enemies' rigid bodies Bullet still simulates.
//  Argument `workers`: threads that help the main one solve physics islands
//  (0: the main thread alone; -1: as many as the machine gives, counter workers).

#include "../LevelSubsystems.h"
#include "bodyparts/BodyPart.h"
#include "enemies/Enemy.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/engine/Engine.h"
#include "platform/haptics/HapticsRecorder.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ragdoll/HumanoidPuppet.h"
#include "platform/ragdoll/Puppet.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenSystem.h"
#include "rope/RopeLevel.h"
#include "route/AgressorWave.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::RopeLevel;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kEnemies = 10;
constexpr int kPerArc = 10;
constexpr float kArcRadius = 9;       ///< world units from the player, of the first arc
constexpr float kArcStep = 2.5f;      ///< between arcs
constexpr float kArcHalfAngle = 60;   ///< degrees either side of +Z
constexpr int kSettleFrames = 60;
constexpr int kDeadFrames = 20 * 60;

void StepUntilLanded(World& world, Rope* rope) {
    for (int i = 0; i < 600 && rope && !rope->IsConnected(); ++i) world.Step(kFrame);
    if (!rope || !rope->IsConnected()) throw std::runtime_error("a rope did not land");
}

enum class EnemyState { Fighting, Waiting, Dead };

/// The level with its wave of stompers; the first and the last of the arc are dragged when `pulls` is 2.
struct StompingWave {
    StompingWave(int pulls, int workers, int count = kEnemies, EnemyState state = EnemyState::Fighting) {
        bench::InstallLevelSubsystems(world);
        PhysicsWorld::Of(world)->SetStepWorkers(workers);

        level.emplace(world);
        level->controller->ClearMainRope();
        level->player->health = 1e6f;  // outlasts every stomp of the run
        level->cameraHolder->AddComponent<Camera>();
        level->MakeWall("Ground", {0, -0.5f, 0}, {60, 1, 60});

        const TemplateRef stomper = level->LoadTemplate("templates/enemy_stomper.json");
        SceneObject* waveObject = world.CreateObject("Wave");
        for (int i = 0; i < count; ++i) {
            const int column = i % kPerArc;
            const float radius = kArcRadius + kArcStep * static_cast<float>(i / kPerArc);
            const float yaw = -kArcHalfAngle + 2 * kArcHalfAngle * static_cast<float>(column) / (kPerArc - 1);
            const float radians = yaw * kDeg2Rad;
            const Vector3 at{radius * std::sin(radians), 0, radius * std::cos(radians)};
            SceneObject* object =
                Instantiate(stomper, at, Euler(0, yaw + 180, 0), &waveObject->GetTransform());  // facing the player
            enemies.push_back(object->GetComponent<Enemy>());
            if (!enemies.back()) throw std::runtime_error("the stomper template made no Enemy");
        }
        // A wave that has not started yet; fighting enemies are woken as their wave wakes them.
        waveObject->AddComponent<AgressorWave>();
        world.Step(kFrame);
        if (state == EnemyState::Fighting)
            for (Enemy* enemy : enemies) enemy->Aggro();
        if (state == EnemyState::Dead) {
            for (Enemy* enemy : enemies) enemy->Aggro();
            for (int i = 0; i < kSettleFrames; ++i) world.Step(kFrame);
            for (Enemy* enemy : enemies) enemy->ForceDead();
            for (int i = 0; i < kDeadFrames; ++i) world.Step(kFrame);
        }

        for (int i = 0; i < pulls; ++i) {
            Enemy* enemy = enemies[i == 0 ? 0 : kEnemies - 1];
            const RigidBody& hips = *enemy->GetComponent<Puppet>()->GetMuscle(kHips).rigidbody;
            Rope* head = level->Fire(hips.Position());
            StepUntilLanded(world, head);
            auto* part = dynamic_cast<BodyPart*>(head->MagneticObject());
            if (!part || !enemy->CheckContainsBodyPart(*part)) throw std::runtime_error("a head rope missed its enemy");
            part->ChangeDisconnectData(10, -1);
            hooked.push_back(part->Object().Name());
            // Behind the player on the enemy's side, so the trail rope crosses no one.
            const Vector3 post{hips.Position().x < 0 ? -6.0f : 6.0f, 1.4f, -8};
            level->MakeWall("Post" + std::to_string(i), post, {1, 3, 1});
            StepUntilLanded(world, level->Fire(post + Vector3{hips.Position().x < 0 ? 0.5f : -0.5f, 0, 0}));
        }
        for (int i = 0; i < kSettleFrames; ++i) world.Step(kFrame);
    }

    int Stomping() const {
        int count = 0;
        for (const Enemy* enemy : enemies) count += enemy->IsStomping() || enemy->IsStompingJump();
        return count;
    }
    int AwakeBodies() const {
        int awake = 0;
        for (const Enemy* enemy : enemies)
            for (const RigidBody* body : enemy->Object().GetComponentsInChildren<RigidBody>()) awake += !body->isKinematic && !body->IsCarried() && !body->IsSleeping();
        return awake;
    }
    int ViewsDrawing() const {
        int views = 0;
        for (const auto& view : level->controller->AllRopeViews()) views += view && view->Enabled();
        return views;
    }

    World world{1234};
    std::optional<RopeLevel> level;
    std::vector<Enemy*> enemies;
    std::vector<std::string> hooked;  ///< names of the parts the head ropes went into
};

void BM_FrameOfAStompingWave(benchmark::State& state) {
    const int pulls = static_cast<int>(state.range(0));
    StompingWave wave(pulls, static_cast<int>(state.range(1)));
    if (wave.ViewsDrawing() != pulls)
        state.SkipWithError(("the level draws " + std::to_string(wave.ViewsDrawing()) + " rope views").c_str());
    for (auto _ : state) wave.world.Step(kFrame);
    state.counters["enemies"] = kEnemies;
    state.counters["stomping"] = wave.Stomping();
    state.counters["views_drawing"] = wave.ViewsDrawing();
    state.counters["workers"] = PhysicsWorld::Of(wave.world)->StepWorkers();
    std::string label;
    for (const std::string& name : wave.hooked) label += (label.empty() ? "" : ",") + name;
    state.SetLabel(label);
}

void BM_FrameOfEnemies(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    StompingWave wave(0, static_cast<int>(state.range(2)), count, static_cast<EnemyState>(state.range(1)));
    for (auto _ : state) wave.world.Step(kFrame);
    state.counters["enemies"] = count;
    state.counters["awake_bodies"] = wave.AwakeBodies();
    state.counters["workers"] = PhysicsWorld::Of(wave.world)->StepWorkers();
}

}  // namespace

BENCHMARK(BM_FrameOfAStompingWave)
    ->ArgNames({"pulls", "workers"})
    ->Args({0, 0})
    ->Args({0, -1})
    ->Args({2, 0})
    ->Args({2, -1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOfEnemies)
    ->ArgNames({"enemies", "state", "workers"})
    ->Args({0, 0, -1})
    ->Args({10, 0, 0})
    ->Args({10, 0, -1})
    ->Args({10, 1, -1})
    ->Args({10, 2, -1})
    ->Args({40, 0, 0})
    ->Args({40, 0, -1})
    ->Unit(benchmark::kMicrosecond);
