#pragma once
// Compiled templates and scenes: a flat list of objects (parents before their
// children) whose components already hold their field values, so a copy is
// made without reading any JSON. Internal to the content layer.

#include "platform/content/ComponentRegistry.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tethrix::platform::detail {

/// One step from a component to a field inside it: a field, or an element of
/// the list reached so far.
struct FieldStep {
    const FieldInfo* field = nullptr;  ///< null: a list element
    std::size_t index = 0;
};

/// A reference inside a prototype, bound when a copy is made.
struct RefFixup {
    std::vector<FieldStep> path;
    const ValueType* handle = nullptr;
    std::size_t target = 0;  ///< index of the target object in the prototype
};

struct ProtoComponent {
    const TypeInfo* type = nullptr;
    /// A component holding the file's values; never attached to an object.
    std::unique_ptr<Component> values;
    /// The fields the file set, in the order first set; only these are copied.
    std::vector<const FieldInfo*> setFields;
    std::vector<RefFixup> refs;
    bool enabled = true;

    ProtoComponent Copy() const;
    void MarkSet(const FieldInfo* field);
};

struct ProtoObject {
    std::string name;
    int parent = -1;  ///< index in the prototype, -1 for a root
    bool active = true;
    int layer = 0;
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1, 1, 1};
    std::vector<ProtoComponent> components;
};

struct Prototype {
    std::vector<ProtoObject> objects;
};

struct TemplateSlot {
    std::string path;
    /// Filled once the template compiled; cleared when its library goes away.
    std::unique_ptr<Prototype> prototype;
};

/// The address of the field a step path leads to inside `object` (a T of the component's type).
void* Locate(void* object, const std::vector<FieldStep>& path);

/// Builds copies of the prototype's objects in `world`; roots go under `parent`.
/// Runs inside one construction batch. Returns the made objects in prototype order.
std::vector<SceneObject*> Build(const Prototype& prototype, World& world, Transform* parent);

}  // namespace tethrix::platform::detail
