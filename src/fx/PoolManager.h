#pragma once
// The scene's object pools, one per PoolType. Pools, their holder objects and
// their instances all end with the scene.
//
// Expected use: AddPool once per type at scene start, Populate the returned
// pool (or through the manager) to pre-warm it, then Spawn/Despawn pairs.
// Spawn, Populate and Despawn on a type without a pool log an error and do
// nothing; no pool is made implicitly.

#include "core/Singleton.h"
#include "fx/Pool.h"
#include "fx/PoolType.h"
#include "platform/math/Math.h"

#include <map>
#include <string_view>

namespace tethrix {

class PoolManager : public Singleton<PoolManager> {
public:
    static constexpr std::string_view kTypeName = "PoolManager";
    using PoolMap = std::map<int, Pool>;

    /// Every pool, keyed by the integer value of its PoolType; at most one per key.
    PoolMap& PoolList() { return poolList; }
    const PoolMap& PoolList() const { return poolList; }

    /// The pool for `id`; a registered one is returned as it is, whatever
    /// `reparent` says. A new one with `reparent` gets a holder "Pool:<type>"
    /// under the scene's "[POOLS]" object (made when there is none).
    Pool& AddPool(PoolType id, bool reparent);
    /// Pre-warms the pool for `id` with `amount` copies at the origin; null when there is no such pool.
    Pool* Populate(PoolType id, platform::SceneObject* prefab, int amount);
    /// An instance from the pool for `id` (see Pool::Spawn); null when there is no such pool.
    platform::SceneObject* Spawn(PoolType id, const platform::Vector3& position, const platform::Quaternion& rotation,
                                 platform::Transform* parent);
    /// As Spawn, returning the instance's T; `prefab` only names the type (the pool's own template is copied).
    template <class T>
    T* Spawn(PoolType id, const T* prefab, const platform::Vector3& position, const platform::Quaternion& rotation,
             platform::Transform* parent);
    /// Gives `go` back to the pool for `id` (see Pool::Despawn).
    void Despawn(PoolType id, platform::SceneObject& go);

    static constexpr std::string_view kRootName = "[POOLS]";
    static constexpr std::string_view kHolderPrefix = "Pool:";

private:
    Pool* Find(PoolType id);

    PoolMap poolList;
};

template <class T>
T* PoolManager::Spawn(PoolType id, const T* /*prefab*/, const platform::Vector3& position,
                      const platform::Quaternion& rotation, platform::Transform* parent) {
    platform::SceneObject* go = Spawn(id, position, rotation, parent);
    return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace tethrix
