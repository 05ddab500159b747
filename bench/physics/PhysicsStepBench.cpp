// One fixed step of a fight-sized scene: 10 ragdoll-like chains (11 capsules
// each, joined alternately by cone-twist and hinge joints, kept awake as
// active ragdolls are) and 30 props on a ground box. BM_LayerStep runs our
// PhysicsWorld (transform sync, kinematic drive, the Bullet step, write-back
// to nested transforms, contact diff and collision-begin dispatch);
// BM_RawBulletStep runs stepSimulation alone on an identical raw Bullet world.
// Both scenes settle for two seconds before timing. The goal is a ratio of at
// most 1.1. BM_LayerStep's argument `workers`: the step threads besides the
// main one, 0 (the layer's own cost against Bullet's single thread) or -1 (as
// many as the machine gives, as the game runs).

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/World.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

using namespace tethrix::platform;

namespace {

constexpr float kDt = 0.02f;
constexpr int kChains = 10;
constexpr int kLinks = 11;
constexpr int kProps = 30;
constexpr float kRadius = 0.08f;
constexpr float kLinkLength = 0.45f;  ///< centre to centre
constexpr float kCapsuleHeight = 0.4f;
constexpr float kProp = 0.4f;
constexpr int kSettleSteps = 100;

Vector3 LinkPosition(int chain, int link) { return {chain * 1.5f - 7, 0.5f + 0.02f * link, link * kLinkLength - 2}; }
Vector3 PropPosition(int i) { return {(i % 6) * 1.3f - 3.5f, 1.5f + (i / 6) * 0.5f, 4.0f + (i / 6) * 0.3f}; }

/// Joins link j-1 to link j at their midpoint: cone-twist on even links, hinge on odd ones.
std::unique_ptr<btTypedConstraint> MakeJoint(btRigidBody& a, btRigidBody& b, int j) {
    const btVector3 inA(0, 0, kLinkLength * 0.5f), inB(0, 0, -kLinkLength * 0.5f);
    if (j % 2 == 0) {
        // The cone-twist's twist axis is its frame's x: turn it onto the chain's z.
        btQuaternion toZ(btVector3(0, 1, 0), -SIMD_HALF_PI);
        auto cone = std::make_unique<btConeTwistConstraint>(a, b, btTransform(toZ, inA), btTransform(toZ, inB));
        cone->setLimit(SIMD_PI / 4, SIMD_PI / 4, SIMD_PI / 2);
        return cone;
    }
    auto hinge = std::make_unique<btHingeConstraint>(a, b, inA, inB, btVector3(1, 0, 0), btVector3(1, 0, 0));
    hinge->setLimit(-SIMD_PI / 3, SIMD_PI / 3);
    return hinge;
}

/// Counts collision-begins, so dispatch does real work.
struct Bump : Component {
    int count = 0;
    void OnCollisionBegin(const Collision&) override { ++count; }
};

struct LayerScene {
    World world;
    PhysicsWorld& physics = world.AddSubsystem<PhysicsWorld>(world);
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    std::vector<RigidBody*> bodies;

    LayerScene() {
        SceneObject* ground = world.CreateObject("Ground");
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {60, 1, 60};
        for (int c = 0; c < kChains; ++c) {
            Transform* parent = nullptr;
            btRigidBody* previous = nullptr;
            for (int j = 0; j < kLinks; ++j) {
                // Nested like a skeleton: each link is the previous one's child.
                SceneObject* link = world.CreateObject("Link", parent);
                link->GetTransform().SetPosition(LinkPosition(c, j));
                auto* capsule = link->AddComponent<CapsuleCollider>();
                capsule->radius = kRadius;
                capsule->height = kCapsuleHeight;
                capsule->direction = 2;
                auto* rb = link->AddComponent<RigidBody>();
                rb->mass = 2;
                rb->drag = 0.05f;
                rb->angularDrag = 0.85f;
                btRigidBody* native = rb->NativeBody();
                native->forceActivationState(DISABLE_DEACTIVATION);
                if (previous) {
                    joints.push_back(MakeJoint(*previous, *native, j));
                    physics.AddConstraint(joints.back().get(), true);
                }
                bodies.push_back(rb);
                previous = native;
                parent = &link->GetTransform();
            }
        }
        for (int i = 0; i < kProps; ++i) {
            SceneObject* prop = world.CreateObject("Prop");
            prop->GetTransform().SetPosition(PropPosition(i));
            prop->AddComponent<BoxCollider>()->size = {kProp, kProp, kProp};
            prop->AddComponent<RigidBody>()->mass = 5;
            prop->AddComponent<Bump>();
            bodies.push_back(prop->GetComponent<RigidBody>());
        }
        physics.Sync();
    }

    ~LayerScene() {
        for (auto& j : joints) physics.RemoveConstraint(j.get());
    }

    void Step() { physics.FixedStep(kDt); }
};

/// The same world built on Bullet directly, body for body from the layer's scene.
struct RawScene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;

    explicit RawScene(LayerScene& layer) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(30, 0.5f, 30)));
        auto ground = std::make_unique<btCollisionObject>();
        ground->setCollisionShape(shapes.back().get());
        ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addCollisionObject(ground.get());
        objects.push_back(std::move(ground));

        btRigidBody* previous = nullptr;
        for (std::size_t i = 0; i < layer.bodies.size(); ++i) {
            const bool link = i < static_cast<std::size_t>(kChains * kLinks);
            if (link)
                shapes.push_back(std::make_unique<btCapsuleShapeZ>(kRadius, kCapsuleHeight - 2 * kRadius));
            else
                shapes.push_back(std::make_unique<btBoxShape>(btVector3(kProp, kProp, kProp) * 0.5f));
            const btRigidBody& mirror = *layer.bodies[i]->NativeBody();
            shapes.back()->setMargin(mirror.getCollisionShape()->getMargin());
            btVector3 inertia;
            const float mass = 1 / mirror.getInvMass();
            shapes.back()->calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shapes.back().get(), inertia);
            auto body = std::make_unique<btRigidBody>(info);
            body->setWorldTransform(mirror.getWorldTransform());
            body->setInterpolationWorldTransform(mirror.getWorldTransform());
            body->setDamping(mirror.getLinearDamping(), mirror.getAngularDamping());
            body->setCcdMotionThreshold(mirror.getCcdMotionThreshold());
            body->setCcdSweptSphereRadius(mirror.getCcdSweptSphereRadius());
            world.addRigidBody(body.get());
            if (link) {
                body->forceActivationState(DISABLE_DEACTIVATION);
                const int j = static_cast<int>(i) % kLinks;
                if (j > 0) {
                    joints.push_back(MakeJoint(*previous, *body, j));
                    world.addConstraint(joints.back().get(), true);
                }
                previous = body.get();
            }
            objects.push_back(std::move(body));
        }
    }

    ~RawScene() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }

    void Step() { world.stepSimulation(kDt, 1, kDt); }
};

void BM_LayerStep(benchmark::State& state) {
    LayerScene scene;
    scene.physics.SetStepWorkers(static_cast<int>(state.range(0)));
    for (int i = 0; i < kSettleSteps; ++i) scene.Step();
    for (auto _ : state) scene.Step();
}

void BM_RawBulletStep(benchmark::State& state) {
    LayerScene layer;  // only read to mirror its bodies
    RawScene scene(layer);
    for (int i = 0; i < kSettleSteps; ++i) scene.Step();
    for (auto _ : state) scene.Step();
}

BENCHMARK(BM_RawBulletStep)->Unit(benchmark::kMicrosecond)->MinTime(2);
BENCHMARK(BM_LayerStep)->ArgName("workers")->Arg(0)->Arg(-1)->Unit(benchmark::kMicrosecond)->MinTime(2);

}  // namespace
