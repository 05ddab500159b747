/*
 * Keeps idle thrown objects and lends them out at random. GetPoolObject drops dead handles, grows
 * an empty pool, then readies, activates and removes one entry; ReturnToPool reverses this. An
 * object in play is not in the list.
 */
#include "objects/TossPool.h"

#include "objects/ITossPoolable.h"
#include "objects/TossObject.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

namespace tethrix {

TossPool::TossPool(int count, platform::Transform& parent, std::vector<platform::TemplateRef> tossObjects)
    : _tossObjects(std::move(tossObjects)), _parent(&parent.Object()) {
    FillPool(count);
}

void TossPool::FillPool(int count) {
    if (_tossObjects.empty() || !_parent) return;
    // Failed copies are skipped, not retried, so fewer than count may be added.
    for (int i = 0; i < count; ++i) {
        // The index relies on Range excluding its upper bound: three templates give 0, 1 or 2.
        const platform::TemplateRef& kind =
            _tossObjects[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(_tossObjects.size())))];
        platform::SceneObject* copy = platform::Instantiate(kind, &_parent->GetTransform());
        if (!copy) continue;  // the unset template was logged
        auto* tossObject = copy->GetComponent<TossObject>();
        if (!tossObject) {
            platform::Log::Error("TossPool: the throwable template " + kind.Path() + " has no TossObject on its root");
            copy->GetWorld().Destroy(copy);
            continue;
        }
        copy->SetActive(false);
        pool.emplace_back(tossObject);
    }
}

TossObject* TossPool::GetPoolObject() {
    // Idle objects destroyed elsewhere leave empty handles, which must go before one is picked and
    // dereferenced below.
    std::erase_if(pool, [](const platform::Handle<TossObject>& object) { return !object; });
    if (pool.empty()) FillPool(kGrowCount);
    if (pool.empty()) return nullptr;
    const auto index = static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(pool.size())));
    TossObject* object = pool[index].Get();
    // Done before activation, so the object wakes with its collider already off.
    object->BeginHandOut();
    object->Object().SetActive(true);
    if (auto* poolable = object->Object().GetComponent<ITossPoolable>()) poolable->OnSpawn();
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
    return object;
}

void TossPool::ReturnToPool(TossObject& tossObject) {
    // A second return would list the object twice and let two throwers receive it.
    if (!tossObject.IsInPlay()) return;
    tossObject.EndHandOut();
    tossObject.Object().SetActive(false);
    tossObject.GetTransform().SetParent(_parent ? &_parent->GetTransform() : nullptr, true);
    if (auto* poolable = tossObject.Object().GetComponent<ITossPoolable>()) poolable->OnDespawn();
    pool.emplace_back(&tossObject);
}

}  // namespace tethrix
