/*
 * Keeps the table of types that content can name, findable by registered name and by C++ type,
 * with enums in a table of their own. Registration fills the entries through Add, AddField and
 * AddOperation, where a later registration replaces an earlier one that clashes. Lookups,
 * operation calls and type descriptions then read these tables. Verify checks references between
 * types against what is registered at that moment, so it belongs after all registration.
 */
#include "platform/content/ComponentRegistry.h"

#include "platform/log/Log.h"
#include "platform/math/MeshData.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <set>
#include <unordered_map>

namespace tethrix::platform {

namespace detail {

// The result points into the entry's own list. Don't hold it across AddField, which can overwrite
// that element or grow the list.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operationName) const {
    for (const OperationInfo& o : operations)
        if (o.name == operationName) return &o;
    return nullptr;
}

// A field registered again under the same name is overwritten in place, so it keeps its position
// and the list holds no duplicate names.
void TypeInfo::AddField(FieldInfo field) {
    for (FieldInfo& f : fields)
        if (f.name == field.name) {
            f = std::move(field);
            return;
        }
    fields.push_back(std::move(field));
}

// Replaces by name as AddField does, so FindOperation has one candidate for each name.
void TypeInfo::AddOperation(OperationInfo operation) {
    for (OperationInfo& o : operations)
        if (o.name == operation.name) {
            o = std::move(operation);
            return;
        }
    operations.push_back(std::move(operation));
}

}  // namespace detail

namespace {

std::string Demangle(const char* name) {
    int status = 0;
    // The demangler allocates its result with malloc, hence the free below, which accepts null. On
    // failure the raw name is used, so a message still has something to show.
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = status == 0 && readable ? readable : name;
    std::free(readable);
    return out;
}

const char* KindName(detail::TypeKind kind) {
    switch (kind) {
        case detail::TypeKind::Component: return "component";
        case detail::TypeKind::Record: return "record";
        case detail::TypeKind::Asset: return "asset";
    }
    return "type";
}

}  // namespace

struct ComponentRegistry::Impl {
    // Node-based maps: TypeInfo addresses stay put for the loader's prototypes.
    std::map<std::string, std::unique_ptr<detail::TypeInfo>, std::less<>> byName;
    // Borrowed pointers into the entries byName owns. An entry has to leave both maps together, or
    // a lookup by type would return a dangling pointer.
    std::unordered_map<std::type_index, detail::TypeInfo*> byType;
    std::unordered_map<std::type_index, EnumInfo> enums;
};

ComponentRegistry::ComponentRegistry() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
ComponentRegistry::~ComponentRegistry() = default;

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

// Order matters when two functions register the same name for different types: the later one keeps
// it.
void ComponentRegistry::RegisterAll(std::initializer_list<RegisterFunction> functions) {
    for (RegisterFunction f : functions) f(*this);
}

// Returns the entry for the caller to fill, keeping one name per type and one type per name. Both
// kinds of clash are cleared away before the new entry goes in.
detail::TypeInfo& ComponentRegistry::Add(detail::TypeKind kind, std::type_index type, std::string name) {
    if (auto it = impl_->byName.find(name); it != impl_->byName.end()) {
        detail::TypeInfo& existing = *it->second;
        if (existing.type == type && existing.kind == kind) {
            // The same type registered again keeps its entry, and so its address, fields and
            // operations. Checks are emptied so that those of the earlier registration don't
            // remain beside the new ones.
            existing.checks.clear();
            return existing;
        }
        Log::Error(Format("component registry: '{}' is registered twice, as {} and as {}", name,
                          Demangle(existing.type.name()), Demangle(type.name())));
        // Goes before the byName erase, which destroys `existing` and the type read here. The
        // displaced type can then no longer be found by name or by type.
        impl_->byType.erase(existing.type);
        impl_->byName.erase(it);
    }
    if (auto it = impl_->byType.find(type); it != impl_->byType.end()) {
        // The same type under a new name: the new name wins.
        impl_->byName.erase(it->second->name);
        impl_->byType.erase(it);
    }
    auto info = std::make_unique<detail::TypeInfo>(detail::TypeInfo{kind, name, type});
    // Taken before `info` is moved into the map; moving the unique_ptr leaves the TypeInfo where
    // it is.
    detail::TypeInfo& ref = *info;
    impl_->byType[type] = &ref;
    impl_->byName.emplace(std::move(name), std::move(info));
    return ref;
}

void ComponentRegistry::AddEnum(std::type_index type, std::string name,
                                std::vector<std::pair<std::string, std::int64_t>> values) {
    // Registering an enum again replaces its name and values. Enum names are not compared with
    // those in byName.
    impl_->enums[type] = EnumInfo{std::move(name), std::move(values)};
}

const detail::TypeInfo* ComponentRegistry::FindType(std::string_view name) const {
    auto it = impl_->byName.find(name);
    return it == impl_->byName.end() ? nullptr : it->second.get();
}

const detail::TypeInfo* ComponentRegistry::FindType(std::type_index type) const {
    auto it = impl_->byType.find(type);
    return it == impl_->byType.end() ? nullptr : it->second;
}

const ComponentRegistry::EnumInfo* ComponentRegistry::FindEnum(std::type_index type) const {
    auto it = impl_->enums.find(type);
    return it == impl_->enums.end() ? nullptr : &it->second;
}

std::string ComponentRegistry::NameOf(const platform::Component& component) const {
    // typeid on the reference gives the object's dynamic class, so the match is on that exact
    // class. An unregistered class gives an empty name.
    const detail::TypeInfo* info = FindType(std::type_index(typeid(component)));
    return info ? info->name : std::string();
}

// False means nothing was called: the class is unregistered, is not registered as a component, or
// has no operation of that name.
bool ComponentRegistry::InvokeOperation(platform::Component& component, std::string_view operation) const {
    const detail::TypeInfo* info = FindType(std::type_index(typeid(component)));
    if (!info || info->kind != detail::TypeKind::Component) return false;
    const detail::OperationInfo* op = info->FindOperation(operation);
    if (!op) return false;
    // The operation gets the pointer fromComponent makes, not the Component reference itself.
    op->call(info->fromComponent(component));
    return true;
}

std::string ComponentRegistry::DescribeType(const detail::ValueType& type) const {
    using detail::ValueKind;
    switch (type.kind) {
        case ValueKind::Bool: return "bool";
        case ValueKind::Int: return "int";
        case ValueKind::UInt: return "unsigned int";
        case ValueKind::Float: return "float";
        case ValueKind::String: return "string";
        case ValueKind::Vector2: return "Vector2";
        case ValueKind::Vector3: return "Vector3";
        case ValueKind::Quaternion: return "rotation";
        case ValueKind::Color: return "Color";
        case ValueKind::Template: return "template";
        // Recurses into the element type, so nested lists read as "list of list of float".
        case ValueKind::List: return "list of " + DescribeType(*type.element);
        case ValueKind::Enum: {
            const EnumInfo* e = FindEnum(type.type);
            // An unregistered type falls back to its C++ name, so a message about the missing
            // registration can still name it.
            return e ? e->name : Demangle(type.type.name());
        }
        case ValueKind::Record:
        case ValueKind::Asset: {
            const detail::TypeInfo* info = FindType(type.type);
            return info ? info->name : Demangle(type.type.name());
        }
        case ValueKind::Handle: {
            // Decided before the lookup, since an object handle needs no registered type for its
            // description.
            if (type.targetsObject) return "Handle<SceneObject>";
            const detail::TypeInfo* info = FindType(type.type);
            return "Handle<" + (info ? info->name : Demangle(type.type.name())) + ">";
        }
    }
    return "value";
}

std::vector<std::string> ComponentRegistry::Verify() const {
    std::vector<std::string> problems;
    std::set<std::string> seen;
    auto report = [&](std::string line) {
        // insert copies the line, so it is still intact to be moved into the result. The set drops
        // repeats while the vector keeps the order found, which follows the type names
        // alphabetically.
        if (seen.insert(line).second) problems.push_back(std::move(line));
    };
    for (const auto& [typeName, info] : impl_->byName) {
        for (const detail::FieldInfo& field : info->fields) {
            // Lists are unwrapped to their innermost element, so a list of lists of an enum is
            // checked as that enum.
            const detail::ValueType* v = field.type;
            while (v->kind == detail::ValueKind::List) v = v->element;
            const std::string where = typeName + "." + field.name;
            // Records may have a field called "type", and records and assets one called "enabled";
            // a component may have neither.
            if ((info->kind != detail::TypeKind::Record && field.name == "type") ||
                (info->kind == detail::TypeKind::Component && field.name == "enabled"))
                report(Format("{}: the name \"{}\" is taken by the content format; register the field under another name",
                              where, field.name));
            if (v->kind == detail::ValueKind::Enum && !FindEnum(v->type))
                report(Format("{}: enum {} is not registered", where, Demangle(v->type.name())));
            if (v->kind == detail::ValueKind::Record || v->kind == detail::ValueKind::Asset) {
                // Being registered is not enough: a record field whose type was registered as an
                // asset is reported too.
                const auto want = v->kind == detail::ValueKind::Record ? detail::TypeKind::Record : detail::TypeKind::Asset;
                const detail::TypeInfo* target = FindType(v->type);
                if (!target)
                    report(Format("{}: {} {} is not registered", where, KindName(want), Demangle(v->type.name())));
                else if (target->kind != want)
                    report(Format("{}: {} is registered as a {}, not as a {}", where, target->name,
                                  KindName(target->kind), KindName(want)));
            }
        }
    }
    return problems;
}

void RegisterContentTypes(ComponentRegistry& registry) {
    registry.Record<MeshData>("MeshData")
        .Field("vertices", &MeshData::vertices)
        .Field("normals", &MeshData::normals)
        .Field("uvs", &MeshData::uvs)
        .Field("indices", &MeshData::indices)
        .Check([](const MeshData& mesh) -> std::string {
            // Each message starts with the field at fault, and an empty string accepts the mesh.
            // Indices come in threes, so 7 of them are refused, while an empty list passes.
            if (mesh.indices.size() % 3 != 0) return "indices: the count is not a multiple of 3";
            // With 4 vertices the valid indices are 0 to 3; an index of 4 is refused.
            for (std::uint32_t i : mesh.indices)
                if (i >= mesh.vertices.size()) return Format("indices: {} is not a vertex index", i);
            if (!mesh.normals.empty() && mesh.normals.size() != mesh.vertices.size())
                return "normals: one per vertex, or none";
            if (!mesh.uvs.empty() && mesh.uvs.size() != mesh.vertices.size()) return "uvs: one per vertex, or none";
            return {};
        });
}

}  // namespace tethrix::platform
