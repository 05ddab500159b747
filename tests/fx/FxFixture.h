#pragma once
// A world whose content registry knows the fx and render types (pools copy
// their templates through it), with helpers that build effect templates.

#include "fx/FxPool.h"
#include "fx/FxTypes.h"
#include "fx/IPoolable.h"
#include "fx/PoolManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderRegistration.h"
#include "support/TestWorld.h"

#include <string>
#include <vector>

namespace tethrix::testing {

/// Records what its pool tells it, with the object's state at that moment.
class PoolProbe : public platform::Component, public IPoolable {
public:
    struct Call {
        std::string what;
        bool active;
        platform::Vector3 position;
    };
    void OnSpawn() override { Record("spawn"); }
    void OnDespawn() override { Record("despawn"); }
    std::vector<Call> calls;

protected:
    void OnEnable() override { Record("enable"); }

private:
    void Record(const char* what) {
        calls.push_back({what, Object().ActiveInHierarchy(), GetTransform().Position()});
    }
};

class FxFixture : public TestWorld {
protected:
    FxFixture() {
        auto& registry = platform::ComponentRegistry::Instance();
        registry.RegisterAll({platform::RegisterContentTypes, platform::RegisterRenderTypes, RegisterFxTypes});
        registry.Component<PoolProbe>("PoolProbe");
    }

    /// An inactive template object with a PoolProbe.
    platform::SceneObject* MakeTemplate(const std::string& name) {
        auto* o = Make(name);
        o->SetActive(false);
        o->AddComponent<PoolProbe>();
        return o;
    }

    /// An inactive effect template: a particle system that emits nothing and
    /// stops `seconds` after it starts (or loops), carrying the FxPool kind K.
    template <class K>
    platform::ParticleSystem* MakeEffect(const std::string& name, float seconds, bool looping = false) {
        auto* o = Make(name);
        o->SetActive(false);
        auto* system = o->AddComponent<platform::ParticleSystem>();
        system->burstCount = 0;
        system->duration = seconds;
        system->looping = looping;
        o->AddComponent<K>();
        return system;
    }

    /// Objects named `name`, active or not.
    int CountNamed(const std::string& name) const {
        int n = 0;
        for (platform::SceneObject* o : world.Objects())
            if (o && !o->IsDestroying() && o->Name() == name) ++n;
        return n;
    }
};

}  // namespace tethrix::testing
