#pragma once
// The idle thrown objects of a scene, kept inactive under one parent. Copies
// are made from templates chosen at random; a request takes a random idle copy
// and the pool grows by 5 whenever a request finds it empty.

#include "platform/base/Handle.h"
#include "platform/content/TemplateRef.h"
#include "platform/scene/Transform.h"

#include <vector>

namespace tethrix {

class TossObject;

class TossPool {
public:
    static constexpr int kGrowCount = 5;

    TossPool(int count, platform::Transform& parent, std::vector<platform::TemplateRef> tossObjects);

    /// Makes `count` copies, each of a random template, idle under the parent.
    void FillPool(int count);
    /// A random idle copy, activated and marked in play; null when no template makes a TossObject.
    TossObject* GetPoolObject();
    /// Deactivates the object and keeps it idle again; an object that is not in play is left alone.
    void ReturnToPool(TossObject& tossObject);

    int IdleCount() const { return static_cast<int>(pool.size()); }

private:
    std::vector<platform::Handle<TossObject>> pool;
    std::vector<platform::TemplateRef> _tossObjects;
    platform::Handle<platform::SceneObject> _parent;
};

}  // namespace tethrix
