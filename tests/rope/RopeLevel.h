#pragma once
// A small level for the rope tests and the rope benchmark, built in code on
// the bundled content: the player with its hand and camera holder, the
// launcher loaded with the real rope template, the rope controller from its
// template (20 views), the effects presenter with a dust effect, and helpers
// that make walls and pullable things. Ropes are fired through the launcher
// (ShootGun::WinShoot: the launch of Shoot, along a chosen direction).

#include "flow/GameLoop.h"
#include "fx/FxPool.h"
#include "fx/FxPresenter.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TemplateRef.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "player/AmmoContainer.h"
#include "player/Player.h"
#include "player/ShootGun.h"
#include "player/ThrowAnimationCallback.h"
#include "platform/prefs/Preferences.h"
#include "rope/Rope.h"
#include "rope/RopeController.h"
#include "rope/RopeView.h"
#include "rope/TestPullable.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tethrix::testing {

void RegisterRopeLevelTypes(platform::ComponentRegistry& registry);

inline std::string RopeContentRoot() {
    const char* root = std::getenv("TETHRIX_CONTENT");
    return root && *root ? root : TETHRIX_CONTENT_DIR;
}

class RopeLevel {
public:
    /// Builds the level into `world` (which must have a physics world) and runs no frame.
    explicit RopeLevel(platform::World& world) : world_(world), library(RopeContentRoot()) {
        RegisterRopeLevelTypes(platform::ComponentRegistry::Instance());
        if (!world.GetSubsystem<platform::Preferences>())
            world.AddSubsystem<platform::Preferences>(platform::PreferencesStore());
        config = Load<GameConfig>("config/game.json");
        auto container = std::make_shared<AmmoContainer>();
        container->ammos.push_back({AmmoType::Rope, LoadTemplate("templates/ammo_rope.json"), ""});
        world.BeginConstruction();
        MakeDust();
        BuildPlayer();
        controller = platform::Instantiate(LoadTemplate("templates/rope_controller.json"))
                         ->GetComponent<RopeController>();
        platform::SceneObject* launcher = world.CreateObject("Launcher");
        shootGun = launcher->AddComponent<ShootGun>();
        shootGun->_gameConfig = config;
        shootGun->ammoContainer = container;
        world.EndConstruction();
    }

    /// Fires the next rope from the hand toward `target`; returns it.
    Rope* Fire(const platform::Vector3& target) {
        shootGun->WinShoot(platform::Normalize(target - hand->GetTransform().Position()));
        // Fired copies are the active ones, and each was made before every copy still waiting.
        const std::vector<Rope*> fired = world_.FindAll<Rope>();
        return fired.empty() ? nullptr : fired.back();
    }

    /// A static box (scenery).
    platform::SceneObject* MakeWall(const std::string& name, const platform::Vector3& position,
                                    const platform::Vector3& size = {2, 2, 0.4f}) {
        platform::SceneObject* o = world_.CreateObject(name);
        o->GetTransform().SetPosition(position);
        o->AddComponent<platform::BoxCollider>()->size = size;
        return o;
    }

    /// A floating pullable box with a rigid body.
    TestPullable* MakePullable(const std::string& name, const platform::Vector3& position) {
        world_.BeginConstruction();
        platform::SceneObject* o = world_.CreateObject(name);
        o->GetTransform().SetPosition(position);
        o->AddComponent<platform::BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
        auto* body = o->AddComponent<platform::RigidBody>();
        body->useGravity = false;
        body->mass = 2;
        auto* pullable = o->AddComponent<TestPullable>();
        world_.EndConstruction();
        return pullable;
    }

    platform::Vector3 HandPosition() const { return hand->GetTransform().Position(); }

    template <class A>
    std::shared_ptr<const A> Load(const std::string& path) {
        std::vector<platform::ContentError> errors;
        auto asset = library.LoadAsset<A>(path, errors);
        if (!asset) throw std::runtime_error("cannot load " + path);
        return asset;
    }
    platform::TemplateRef LoadTemplate(const std::string& path) {
        std::vector<platform::ContentError> errors;
        platform::TemplateRef ref = library.LoadTemplate(path, errors);
        if (!ref) throw std::runtime_error("cannot load " + path);
        return ref;
    }

    platform::World& world_;
    platform::ContentLibrary library;
    std::shared_ptr<const GameConfig> config;
    Player* player = nullptr;
    platform::SceneObject* hand = nullptr;
    platform::SceneObject* cameraHolder = nullptr;
    ShootGun* shootGun = nullptr;
    RopeController* controller = nullptr;
    platform::ParticleSystem* dust = nullptr;

private:
    void BuildPlayer() {
        platform::SceneObject* o = world_.CreateObject("Player");
        hand = world_.CreateObject("Hand", &o->GetTransform());
        hand->GetTransform().SetLocalPosition({0.3f, 1.4f, 0.4f});
        cameraHolder = world_.CreateObject("CameraHolder", &o->GetTransform());
        cameraHolder->GetTransform().SetLocalPosition({0, 1.6f, 0});
        player = o->AddComponent<Player>();
        player->ammoHandPoint = hand;
        player->rotateDeadObject = cameraHolder;
        auto* relay = world_.CreateObject("ThrowRelay", &o->GetTransform());
        player->_throwAnimationCallback = relay->AddComponent<ThrowAnimationCallback>();
    }
    void MakeDust() {
        platform::SceneObject* effect = world_.CreateObject("Dust");
        effect->SetActive(false);
        dust = effect->AddComponent<platform::ParticleSystem>();
        dust->burstCount = 0;
        dust->duration = 0.5f;
        effect->AddComponent<DustParticle>();
        // The ropes only ask for dust; the other kinds share its template so that every pool has one.
        auto* fx = world_.CreateObject("FxPresenter")->AddComponent<FxPresenter>();
        for (auto* prefab : {&fx->enemyHitFx, &fx->explosionNovaFirePrefab, &fx->enemyHeadHitFx, &fx->dustPrefab,
                             &fx->disconnectFXPrefab, &fx->armorDisconnect, &fx->bodyPartDisconnect})
            *prefab = dust;
    }
};

}  // namespace tethrix::testing
