#pragma once
// A reference to a template file that code can instantiate, and the two ways
// to make copies of objects at run time.

#include "platform/math/Math.h"

#include <memory>
#include <string>

namespace tethrix::platform {

class SceneObject;
class Transform;

namespace detail {
struct TemplateSlot;
}

/// Written in content as {"template": "templates/x.json"}. Cheap to copy; the
/// template is compiled once when the file that names it loads.
class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::shared_ptr<const detail::TemplateSlot> slot);

    /// Content-relative path of the template file; empty when unset.
    const std::string& Path() const;
    bool IsSet() const { return slot_ != nullptr; }
    explicit operator bool() const { return IsSet(); }
    const std::shared_ptr<const detail::TemplateSlot>& Slot() const { return slot_; }

    friend bool operator==(const TemplateRef& a, const TemplateRef& b) { return a.slot_ == b.slot_; }

private:
    std::shared_ptr<const detail::TemplateSlot> slot_;
};

/// Builds a copy of the template under `parent` (keeping the template's local
/// placement), in the parent's world or else World::Current(). All objects and
/// fields exist before any OnCreate/OnEnable runs. Returns the copy's root, or
/// null (with an error logged) when the reference is unset.
SceneObject* Instantiate(const TemplateRef& ref, Transform* parent = nullptr);
/// As above, with the root placed at a world position and rotation.
SceneObject* Instantiate(const TemplateRef& ref, const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);

/// Copies a live object and its children with every registered field of their
/// components; references that point inside the subtree are pointed at the
/// copies, others are kept. The copy keeps the original's local placement
/// under `parent` (null: a root at the original's world placement).
SceneObject* CloneObject(SceneObject& original, Transform* parent = nullptr);

}  // namespace tethrix::platform
