/*
 * Keeps a map of pools by type and forwards each request to the matching one. AddPool has to come
 * first for a type, since the other calls go through Find, which logs an unregistered type and
 * returns null.
 */
#include "fx/PoolManager.h"

#include "platform/log/Log.h"
#include "platform/scene/World.h"

#include <string>

namespace tethrix {

using platform::SceneObject;
using platform::Transform;

Pool& PoolManager::AddPool(PoolType id, bool reparent) {
    // Inserts a pool only if the key is new. Map entries don't move, so the returned reference
    // stays valid while other pools are added.
    auto [it, added] = poolList.try_emplace(static_cast<int>(id));
    Pool& pool = it->second;
    if (!added || !reparent) return pool;
    platform::World& world = GetWorld();
    // The first pool that needs a holder creates the shared root; later ones find it by name.
    SceneObject* root = world.FindObject(kRootName);
    if (!root) root = world.CreateObject(std::string(kRootName));
    SceneObject* holder = world.CreateObject(std::string(kHolderPrefix) + std::string(PoolTypeName(id)));
    holder->GetTransform().SetParent(&root->GetTransform(), true);
    pool.SetParent(&holder->GetTransform());
    return pool;
}

Pool* PoolManager::Find(PoolType id) {
    auto it = poolList.find(static_cast<int>(id));
    if (it != poolList.end()) return &it->second;
    platform::Log::Error(platform::Format("PoolManager: no pool for {}", PoolTypeName(id)));
    return nullptr;
}

Pool* PoolManager::Populate(PoolType id, SceneObject* prefab, int amount) {
    Pool* pool = Find(id);
    // With no parent passed, the copies are placed at the world origin, wherever the holder
    // stands.
    if (pool) pool->Populate(prefab, amount, platform::vec::Zero, platform::kIdentity, nullptr);
    return pool;
}

SceneObject* PoolManager::Spawn(PoolType id, const platform::Vector3& position, const platform::Quaternion& rotation,
                                Transform* parent) {
    Pool* pool = Find(id);
    return pool ? pool->Spawn(position, rotation, parent) : nullptr;
}

void PoolManager::Despawn(PoolType id, SceneObject& go) {
    if (Pool* pool = Find(id)) pool->Despawn(go);
}

}  // namespace tethrix
