#pragma once
// The component registry: every type that content files can name - components,
// records (plain structs used as field values), assets (structs loaded from
// their own JSON file) and enums - with its fields and its operations.
// The same registration loads files, copies templates and clones objects.
//
// Registration is explicit: each source folder offers
//     void Register<Area>Types(ComponentRegistry& registry);
// and the application calls them all through RegisterAll() before loading
// content. Registering a type again updates its registration in place (so
// content already loaded stays valid), and the functions can run more than
// once (tests do).
//
//     registry.Component<Enemy>("Enemy")
//         .Field("health", &Enemy::health)
//         .Field("target", &Enemy::target)        // Handle<SceneObject>: {"ref": "Player"}
//         .Field("config", &Enemy::config)        // std::shared_ptr<const EnemyConfig>: {"asset": "config/enemy.json"}
//         .Operation("Agress", &Enemy::Agress);   // callable by name (animation events, buttons)
//
// Field value types: bool, int, std::uint32_t, float, std::string, Vector2,
// Vector3, Quaternion (Euler degrees [x, y, z]), Color ([r, g, b, a] or
// "#rrggbb[aa]"), registered enums, registered records, std::vector of any of
// these except bool, Handle<U>, std::shared_ptr<const A> for a registered asset
// A, and TemplateRef. A component's defaults are its member initialisers; a
// file only overrides the fields it names.

#include "platform/base/Handle.h"
#include "platform/content/TemplateRef.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace tethrix::platform {

struct BuildList;

namespace detail {

enum class ValueKind {
    Bool, Int, UInt, Float, String, Vector2, Vector3, Quaternion, Color,
    Enum, Record, Asset, Handle, Template, List
};

/// How to read, write and copy one field type without knowing it statically.
struct ValueType {
    ValueKind kind;
    std::type_index type;  ///< the field type; for Asset the asset type, for Handle the target type
    void (*copy)(void* dst, const void* src) = nullptr;

    // List
    const ValueType* element = nullptr;
    std::size_t (*size)(const void* list) = nullptr;
    void (*resize)(void* list, std::size_t n) = nullptr;
    void* (*at)(void* list, std::size_t i) = nullptr;

    // Enum
    void (*setEnum)(void* value, std::int64_t v) = nullptr;

    // Asset
    void (*setAsset)(void* field, std::shared_ptr<const void> asset) = nullptr;

    // Handle
    bool targetsObject = false;                     ///< Handle<SceneObject>
    bool (*accepts)(const Component& c) = nullptr;  ///< the component is a U (not for SceneObject)
    /// Points the handle at `object` or its first component that is a U; false when it has none.
    bool (*bind)(void* field, SceneObject& object) = nullptr;
    /// The handle's target: the object, and the component when U is not SceneObject.
    void (*read)(const void* field, SceneObject*& object, Component*& component) = nullptr;
    void (*assign)(void* field, SceneObject* object, Component* component) = nullptr;
};

struct FieldInfo {
    std::string name;
    const ValueType* type;
    std::function<void*(void*)> address;  ///< the field inside an object of the owning type
    /// A std::string naming a content file: it must exist inside the content folder.
    bool contentFile = false;
};

struct OperationInfo {
    std::string name;
    std::function<void(void*)> call;
};

enum class TypeKind { Component, Record, Asset };

struct TypeInfo {
    TypeKind kind;
    std::string name;
    std::type_index type;
    std::unique_ptr<Component> (*createComponent)() = nullptr;  ///< Component kind
    void* (*fromComponent)(Component& c) = nullptr;             ///< Component kind: the T inside
    std::shared_ptr<void> (*createAsset)() = nullptr;           ///< Asset kind
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    /// Checks run after a value of this type was read; a non-empty message is a content error.
    std::vector<std::function<std::string(const void*)>> checks;
    /// The same, against the build list, run once it was read (the whole game, not a scene alone).
    std::vector<std::function<std::string(const void*, const BuildList&)>> buildChecks;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const OperationInfo* FindOperation(std::string_view operationName) const;
    /// Adds a field, or updates the one of the same name in place (registering again).
    void AddField(FieldInfo field);
    void AddOperation(OperationInfo operation);
};

template <class F> struct IsHandle : std::false_type {};
template <class U> struct IsHandle<Handle<U>> : std::true_type { using Target = U; };
template <class F> struct IsAssetPtr : std::false_type {};
template <class A> struct IsAssetPtr<std::shared_ptr<const A>> : std::true_type { using Asset = A; };
template <class F> struct IsList : std::false_type {};
template <class E> struct IsList<std::vector<E>> : std::true_type { using Element = E; };

template <class F>
void CopyValue(void* dst, const void* src) {
    *static_cast<F*>(dst) = *static_cast<const F*>(src);
}

template <class F>
const ValueType& TypeOf();

template <class F>
ValueType MakeValueType() {
    ValueType v{ValueKind::Record, std::type_index(typeid(F)), &CopyValue<F>};
    if constexpr (std::is_same_v<F, bool>) {
        v.kind = ValueKind::Bool;
    } else if constexpr (std::is_same_v<F, int>) {
        v.kind = ValueKind::Int;
    } else if constexpr (std::is_same_v<F, std::uint32_t>) {
        v.kind = ValueKind::UInt;
    } else if constexpr (std::is_same_v<F, float>) {
        v.kind = ValueKind::Float;
    } else if constexpr (std::is_same_v<F, std::string>) {
        v.kind = ValueKind::String;
    } else if constexpr (std::is_same_v<F, Vector2>) {
        v.kind = ValueKind::Vector2;
    } else if constexpr (std::is_same_v<F, Vector3>) {
        v.kind = ValueKind::Vector3;
    } else if constexpr (std::is_same_v<F, Quaternion>) {
        v.kind = ValueKind::Quaternion;
    } else if constexpr (std::is_same_v<F, Color>) {
        v.kind = ValueKind::Color;
    } else if constexpr (std::is_same_v<F, TemplateRef>) {
        v.kind = ValueKind::Template;
    } else if constexpr (std::is_enum_v<F>) {
        v.kind = ValueKind::Enum;
        v.setEnum = [](void* p, std::int64_t e) { *static_cast<F*>(p) = static_cast<F>(e); };
    } else if constexpr (IsList<F>::value) {
        using E = typename IsList<F>::Element;
        static_assert(!std::is_same_v<E, bool>, "std::vector<bool> fields are not supported; use std::vector<int>");
        v.kind = ValueKind::List;
        v.element = &TypeOf<E>();
        v.size = [](const void* p) { return static_cast<const F*>(p)->size(); };
        v.resize = [](void* p, std::size_t n) { static_cast<F*>(p)->resize(n); };
        v.at = [](void* p, std::size_t i) -> void* { return &(*static_cast<F*>(p))[i]; };
    } else if constexpr (IsAssetPtr<F>::value) {
        using A = typename IsAssetPtr<F>::Asset;
        v.kind = ValueKind::Asset;
        v.type = std::type_index(typeid(A));
        v.setAsset = [](void* p, std::shared_ptr<const void> a) {
            *static_cast<F*>(p) = std::static_pointer_cast<const A>(std::move(a));
        };
    } else if constexpr (IsHandle<F>::value) {
        using U = typename IsHandle<F>::Target;
        v.kind = ValueKind::Handle;
        v.type = std::type_index(typeid(U));
        if constexpr (std::is_same_v<U, SceneObject>) {
            v.targetsObject = true;
            v.bind = [](void* p, SceneObject& o) {
                *static_cast<F*>(p) = F(&o);
                return true;
            };
            v.read = [](const void* p, SceneObject*& o, Component*& c) {
                o = static_cast<const F*>(p)->Get();
                c = nullptr;
            };
            v.assign = [](void* p, SceneObject* o, Component*) { *static_cast<F*>(p) = F(o); };
        } else {
            static_assert(std::is_polymorphic_v<U>, "Handle fields target SceneObject, a component or an interface");
            v.accepts = [](const Component& c) { return dynamic_cast<const U*>(&c) != nullptr; };
            v.bind = [](void* p, SceneObject& o) {
                U* u = o.GetComponent<U>();
                *static_cast<F*>(p) = F(u);
                return u != nullptr;
            };
            v.read = [](const void* p, SceneObject*& o, Component*& c) {
                c = dynamic_cast<Component*>(static_cast<const F*>(p)->Get());
                o = c ? &c->Object() : nullptr;
            };
            v.assign = [](void* p, SceneObject*, Component* c) { *static_cast<F*>(p) = F(dynamic_cast<U*>(c)); };
        }
    } else {
        static_assert(std::is_class_v<F> && std::is_default_constructible_v<F> && std::is_copy_assignable_v<F>,
                      "unsupported field type");
        // A record: its registration is looked up by type when content is read.
    }
    return v;
}

template <class F>
const ValueType& TypeOf() {
    static const ValueType type = MakeValueType<F>();
    return type;
}

}  // namespace detail

/// Adds fields and operations to one registered type.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(detail::TypeInfo& info) : info_(&info) {}

    /// A field read from content under `name`; the member may belong to a base of T.
    template <class F, class B>
        requires std::derived_from<T, B>
    TypeBuilder& Field(const char* name, F B::*member) {
        static_assert(!std::is_function_v<F>, "Field() takes a data member; use Operation() for functions");
        return AddField(name, member, false);
    }

    /// A std::string field naming a content file ("textures/rope.png"): the loader
    /// refuses a path that is missing or leaves the content folder.
    template <class B>
        requires std::derived_from<T, B>
    TypeBuilder& FileField(const char* name, std::string B::*member) {
        return AddField(name, member, true);
    }

    /// An operation called by name (animation events, buttons); it may belong to a base of T.
    template <class B>
        requires std::derived_from<T, B>
    TypeBuilder& Operation(const char* name, void (B::*fn)()) {
        info_->AddOperation({name, [fn](void* object) { (static_cast<T*>(object)->*fn)(); }});
        return *this;
    }

    /// A rule checked after a value was read from content; return a message to reject it.
    TypeBuilder& Check(std::function<std::string(const T&)> check) {
        info_->checks.push_back(
            [check = std::move(check)](const void* value) { return check(*static_cast<const T*>(value)); });
        return *this;
    }

    /// The same, comparing the value with the build list (build.json) once that was read.
    TypeBuilder& BuildCheck(std::function<std::string(const T&, const BuildList&)> check) {
        info_->buildChecks.push_back([check = std::move(check)](const void* value, const BuildList& list) {
            return check(*static_cast<const T*>(value), list);
        });
        return *this;
    }

private:
    template <class F, class B>
    TypeBuilder& AddField(const char* name, F B::*member, bool contentFile) {
        info_->AddField({name, &detail::TypeOf<F>(),
                         [member](void* object) -> void* { return &(static_cast<T*>(object)->*member); }, contentFile});
        return *this;
    }

    detail::TypeInfo* info_;
};

class ComponentRegistry {
public:
    using RegisterFunction = void (*)(ComponentRegistry&);

    ComponentRegistry();
    ~ComponentRegistry();
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    /// The registry the game loads content with.
    static ComponentRegistry& Instance();

    /// Runs each Register<Area>Types function, in order.
    void RegisterAll(std::initializer_list<RegisterFunction> functions);

    /// A component type: default-constructible, derives Component. Loaded content
    /// keeps unattached instances as prototypes (also in `--validate`, with no
    /// world), so constructors and destructors must not reach the object or the
    /// world: that belongs in OnCreate/OnDestroy.
    template <class T>
    TypeBuilder<T> Component(std::string name) {
        static_assert(std::is_base_of_v<platform::Component, T> && std::is_default_constructible_v<T>,
                      "a component type derives Component and is default-constructible");
        detail::TypeInfo& info = Add(detail::TypeKind::Component, std::type_index(typeid(T)), std::move(name));
        info.createComponent = []() -> std::unique_ptr<platform::Component> { return std::make_unique<T>(); };
        info.fromComponent = [](platform::Component& c) -> void* { return static_cast<T*>(&c); };
        return TypeBuilder<T>(info);
    }

    /// A plain struct usable as a field value (a nested object or a list element).
    template <class T>
    TypeBuilder<T> Record(std::string name) {
        static_assert(std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>,
                      "a record is default-constructible and copyable");
        return TypeBuilder<T>(Add(detail::TypeKind::Record, std::type_index(typeid(T)), std::move(name)));
    }

    /// A struct loaded from its own JSON file, once per file; fields of type
    /// std::shared_ptr<const T> refer to it with {"asset": "path.json"}.
    template <class T>
    TypeBuilder<T> Asset(std::string name) {
        static_assert(std::is_default_constructible_v<T>, "an asset is default-constructible");
        detail::TypeInfo& info = Add(detail::TypeKind::Asset, std::type_index(typeid(T)), std::move(name));
        info.createAsset = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
        return TypeBuilder<T>(info);
    }

    /// An enum read by value name, or by its integer value.
    template <class E>
    void Enum(std::string name, std::vector<std::pair<std::string, E>> values) {
        static_assert(std::is_enum_v<E>);
        std::vector<std::pair<std::string, std::int64_t>> numbers;
        numbers.reserve(values.size());
        for (auto& [valueName, value] : values) numbers.emplace_back(std::move(valueName), static_cast<std::int64_t>(value));
        AddEnum(std::type_index(typeid(E)), std::move(name), std::move(numbers));
    }

    /// The registered name of the component's type, or empty when it is not registered.
    std::string NameOf(const platform::Component& component) const;
    /// Calls the named operation; false when the component's type has no such operation.
    bool InvokeOperation(platform::Component& component, std::string_view operation) const;

    // Lookups used by the content loader.
    const detail::TypeInfo* FindType(std::string_view name) const;
    const detail::TypeInfo* FindType(std::type_index type) const;
    struct EnumInfo {
        std::string name;
        std::vector<std::pair<std::string, std::int64_t>> values;
    };
    const EnumInfo* FindEnum(std::type_index type) const;
    /// A readable name for a field value type ("float", "list of Stats", "Handle<Enemy>").
    std::string DescribeType(const detail::ValueType& type) const;
    /// Field types that name records, assets or enums nobody registered; one line each.
    std::vector<std::string> Verify() const;

private:
    detail::TypeInfo& Add(detail::TypeKind kind, std::type_index type, std::string name);
    void AddEnum(std::type_index type, std::string name, std::vector<std::pair<std::string, std::int64_t>> values);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Registers the content layer's own types (MeshData as a record).
void RegisterContentTypes(ComponentRegistry& registry);

}  // namespace tethrix::platform
