/*
 * Makes live objects in two ways: from a compiled prototype, or from objects already in a world.
 * Both run two passes inside one construction batch: first the objects are created and their field
 * values copied, then the references are settled, since a reference can point at an object made
 * later. The prototype way finds targets by index, the clone way through a map from each original
 * to its copy.
 */
#include "platform/content/TemplateRef.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/content/Prototype.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"

#include <unordered_map>

namespace tethrix::platform {

TemplateRef::TemplateRef(std::shared_ptr<const detail::TemplateSlot> slot) : slot_(std::move(slot)) {}

const std::string& TemplateRef::Path() const {
    // Static, because the function returns a reference and an unset one has no slot to supply the
    // string.
    static const std::string none;
    return slot_ ? slot_->path : none;
}

namespace detail {

void ProtoComponent::MarkSet(const FieldInfo* field) {
    for (const FieldInfo* f : setFields)
        if (f == field) return;
    setFields.push_back(field);
}

namespace {
// Source and destination share one TypeInfo, so the same field address function serves both.
// Fields the file left out keep what createComponent gave them.
void CopySetFields(const ProtoComponent& from, Component& to) {
    void* dst = from.type->fromComponent(to);
    void* src = from.type->fromComponent(*from.values);
    for (const FieldInfo* f : from.setFields) f->type->copy(f->address(dst), f->address(src));
}
}  // namespace

ProtoComponent ProtoComponent::Copy() const {
    ProtoComponent out;
    out.type = type;
    out.values = type->createComponent();
    CopySetFields(*this, *out.values);
    out.setFields = setFields;
    // Targets stay plain indices and nothing is bound here, so the copy only fits a prototype that
    // numbers its objects the same way.
    out.refs = refs;
    out.enabled = enabled;
    return out;
}

// A list step finds its element through the type the previous step left in current, so a path must
// open with a field. For a list field and then index 2, p moves to the list and on to its third
// element. An empty path gives back object itself.
void* Locate(void* object, const std::vector<FieldStep>& path) {
    void* p = object;
    const ValueType* current = nullptr;
    for (const FieldStep& step : path) {
        if (step.field) {
            p = step.field->address(p);
            current = step.field->type;
        } else {
            p = current->at(p, step.index);
            current = current->element;
        }
    }
    return p;
}

std::vector<SceneObject*> Build(const Prototype& prototype, World& world, Transform* parent) {
    std::vector<SceneObject*> made;
    made.reserve(prototype.objects.size());
    for (const ProtoObject& po : prototype.objects) {
        // Parents come first, so the entry is already there: object 3 with parent 1 reads made[1],
        // filled two rounds earlier. A root's -1 falls back to the caller's parent.
        Transform* under = po.parent >= 0 ? &made[static_cast<std::size_t>(po.parent)]->GetTransform() : parent;
        SceneObject* o = world.CreateObject(po.name, under);
        o->SetLayer(po.layer);
        Transform& t = o->GetTransform();
        t.SetLocalPosition(po.position);
        t.SetLocalRotation(po.rotation);
        t.SetLocalScale(po.scale);
        if (!po.active) o->SetActive(false);
        for (const ProtoComponent& pc : po.components) {
            auto c = pc.type->createComponent();
            CopySetFields(pc, *c);
            Component* added = o->AddComponent(std::move(c));
            if (!pc.enabled) added->SetEnabled(false);
        }
        made.push_back(o);
    }
    // Binding waits until made is full, because a target may come later in the list.
    // Components()[k] must be the component built from comps[k], so the first pass has to add them
    // in prototype order and skip none.
    for (std::size_t i = 0; i < prototype.objects.size(); ++i) {
        const auto& comps = prototype.objects[i].components;
        for (std::size_t k = 0; k < comps.size(); ++k) {
            if (comps[k].refs.empty()) continue;
            void* base = comps[k].type->fromComponent(*made[i]->Components()[k]);
            for (const RefFixup& ref : comps[k].refs) ref.handle->bind(Locate(base, ref.path), *made[ref.target]);
        }
    }
    return made;
}

}  // namespace detail

namespace {

SceneObject* InstantiateAt(const TemplateRef& ref, Transform* parent, const Vector3* position, const Quaternion* rotation) {
    if (!ref.IsSet() || !ref.Slot()->prototype) {
        Log::Error(ref.IsSet() ? Format("cannot instantiate '{}': its content is no longer loaded", ref.Path())
                               : std::string("cannot instantiate an unset template reference"));
        return nullptr;
    }
    World& world = parent ? parent->Object().GetWorld() : World::Current();
    world.BeginConstruction();
    // front() needs a prototype with at least one object; as parents precede children, the first
    // is a root.
    SceneObject* root = detail::Build(*ref.Slot()->prototype, world, parent).front();
    // Position and rotation are passed together or not at all, so one null check covers both. The
    // root is placed before the batch ends, so start-up code finds it where it belongs.
    if (position) root->GetTransform().SetPositionAndRotation(*position, *rotation);
    world.EndConstruction();
    return root;
}

struct CloneMap {
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;
};

// Points handles that refer inside the cloned subtree at the copies.
void Remap(void* value, const detail::ValueType& type, const CloneMap& map, const ComponentRegistry& registry) {
    using detail::ValueKind;
    switch (type.kind) {
        case ValueKind::Handle: {
            SceneObject* object = nullptr;
            Component* component = nullptr;
            type.read(value, object, component);
            if (!object) return;
            auto o = map.objects.find(object);
            if (o == map.objects.end()) return;
            // A handle to a component needs that component's copy as well; if it was left out of
            // the clone, the handle keeps naming the original.
            if (!component) {
                type.assign(value, o->second, nullptr);
            } else if (auto c = map.components.find(component); c != map.components.end()) {
                type.assign(value, o->second, c->second);
            }
            return;
        }
        case ValueKind::List:
            for (std::size_t i = 0, n = type.size(value); i < n; ++i) Remap(type.at(value, i), *type.element, map, registry);
            return;
        case ValueKind::Record:
            // A record's fields are known only through the registry, so references inside an
            // unregistered record stay as copied.
            if (const detail::TypeInfo* info = registry.FindType(type.type))
                for (const detail::FieldInfo& f : info->fields) Remap(f.address(value), *f.type, map, registry);
            return;
        default:
            return;
    }
}

// Fills map and copies on the way down. Handles are copied as they are and name the originals
// until CloneObject runs Remap, which needs the whole subtree in the map.
SceneObject* CloneInto(SceneObject& original, Transform* parent, World& world, CloneMap& map,
                       std::vector<std::pair<const detail::TypeInfo*, Component*>>& copies,
                       const ComponentRegistry& registry) {
    SceneObject* copy = world.CreateObject(original.Name(), parent);
    map.objects[&original] = copy;
    copy->SetLayer(original.Layer());
    const Transform& from = original.GetTransform();
    Transform& to = copy->GetTransform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    if (!original.ActiveSelf()) copy->SetActive(false);
    for (const auto& c : original.Components()) {
        const Component& component = *c;  // clang warns on typeid of a smart pointer's dereference
        const detail::TypeInfo* info = registry.FindType(std::type_index(typeid(component)));
        if (!info || info->kind != detail::TypeKind::Component) {
            Log::Warning(Format("clone of '{}': a component of the unregistered type {} was left out", original.Name(),
                                typeid(component).name()));
            continue;
        }
        auto made = info->createComponent();
        void* dst = info->fromComponent(*made);
        void* src = info->fromComponent(*c);
        for (const detail::FieldInfo& f : info->fields) f.type->copy(f.address(dst), f.address(src));
        Component* added = copy->AddComponent(std::move(made));
        if (!c->Enabled()) added->SetEnabled(false);
        map.components[c.get()] = added;
        copies.emplace_back(info, added);
    }
    for (Transform* child : from.Children()) CloneInto(child->Object(), &to, world, map, copies, registry);
    return copy;
}

}  // namespace

SceneObject* Instantiate(const TemplateRef& ref, Transform* parent) { return InstantiateAt(ref, parent, nullptr, nullptr); }

SceneObject* Instantiate(const TemplateRef& ref, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    return InstantiateAt(ref, parent, &position, &rotation);
}

SceneObject* CloneObject(SceneObject& original, Transform* parent) {
    const ComponentRegistry& registry = ComponentRegistry::Instance();
    World& world = original.GetWorld();
    CloneMap map;
    std::vector<std::pair<const detail::TypeInfo*, Component*>> copies;
    world.BeginConstruction();
    SceneObject* root = CloneInto(original, parent, world, map, copies, registry);
    // The copied local placement was relative to the original's parent, which this root lacks, so
    // world values replace it. A child at local x 1 under an unrotated, unscaled parent at x 10
    // becomes a root at x 11. Objects below need no change, as theirs is relative to the root.
    if (!parent) {
        const Transform& from = original.GetTransform();
        root->GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
        root->GetTransform().SetLocalScale(from.LossyScale());
    }
    for (auto& [info, component] : copies) {
        void* base = info->fromComponent(*component);
        for (const detail::FieldInfo& f : info->fields) Remap(f.address(base), *f.type, map, registry);
    }
    world.EndConstruction();
    return root;
}

}  // namespace tethrix::platform
