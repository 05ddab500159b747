#include "fx/Pool.h"

#include "fx/IPoolable.h"
#include "platform/content/TemplateRef.h"
#include "platform/log/Log.h"
#include "platform/scene/Component.h"

#include <algorithm>

namespace tethrix {

using platform::Handle;
using platform::Quaternion;
using platform::SceneObject;
using platform::Transform;
using platform::Vector3;

Pool& Pool::Populate(SceneObject* source, int amount, const Vector3& position, const Quaternion& rotation,
                     Transform* parent) {
    prefab = source;
    if (amount < 1) return *this;
    if (!prefab) {
        platform::Log::Error("Pool: no template to copy");
        return *this;
    }
    Transform* holder = ParentPool();
    for (int i = 0; i < amount; ++i) {
        SceneObject* copy = platform::CloneObject(*prefab, holder);
        Transform& t = copy->GetTransform();
        t.SetRotation(rotation);
        if (parent)
            t.SetLocalPosition(position);
        else
            t.SetPosition(position);
        copy->SetActive(false);
        poolObjectsStack.emplace_back(copy);
    }
    return *this;
}

void Pool::SetParent(Transform* parent) { parentPool = parent ? &parent->Object() : nullptr; }

Transform* Pool::ParentPool() const {
    SceneObject* holder = parentPool.Get();
    return holder ? &holder->GetTransform() : nullptr;
}

SceneObject* Pool::PopIdle() {
    // An idle instance destroyed behind the pool's back (its holder went, say) is dropped.
    while (!poolObjectsStack.empty()) {
        SceneObject* go = poolObjectsStack.back().Get();
        poolObjectsStack.pop_back();
        if (go && !go->IsDestroying()) return go;
    }
    return nullptr;
}

SceneObject* Pool::Spawn(const Vector3& position, const Quaternion& rotation, Transform* parent) {
    SceneObject* go = PopIdle();
    if (!go) {
        Populate(prefab.Get(), multiplyCountPool, position, rotation, parent);
        go = PopIdle();
    }
    if (!go) return nullptr;
    Transform& t = go->GetTransform();
    t.SetParent(parent, true);
    t.SetRotation(rotation);
    // Placed before activation: a particle system that plays on activation
    // emits its first burst where the object stands at that moment.
    if (parent)
        t.SetLocalPosition(position);
    else
        t.SetPosition(position);
    go->SetActive(true);
    if (auto* poolable = go->GetComponent<IPoolable>()) poolable->OnSpawn();
    return go;
}

void Pool::Despawn(SceneObject& go) {
    // A second return would put the object in the stack twice and later hand
    // one instance to two users.
    if (std::find(poolObjectsStack.begin(), poolObjectsStack.end(), Handle<SceneObject>(&go)) != poolObjectsStack.end()) {
        platform::Log::Warning(platform::Format("Pool: '{}' is already back in its pool", go.Name()));
        return;
    }
    go.SetActive(false);
    if (auto* poolable = go.GetComponent<IPoolable>()) poolable->OnDespawn();
    if (Transform* holder = ParentPool()) go.GetTransform().SetParent(holder, true);
    poolObjectsStack.emplace_back(&go);
}

}  // namespace tethrix
