#pragma once
// Handle<T>: the one way an object refers to another across frames. It reads
// as empty once its target is destroyed ("compares equal to none").

#include "platform/base/Trackable.h"

#include <cassert>
#include <concepts>
#include <cstddef>

namespace tethrix::platform {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) : anchor_(AnchorOf(p)), ptr_(anchor_ ? p : nullptr) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Handle(const Handle<U>& other) : anchor_(other.anchor_), ptr_(other.ptr_) {}

    /// The target, or null when unset or destroyed.
    T* Get() const { return anchor_ && anchor_->target ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = Get();
        assert(p && "dereferencing an empty handle");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = Handle(); }

    /// The same target seen as U, or an empty handle when it is not a U.
    template <class U>
    Handle<U> As() const {
        return Handle<U>(dynamic_cast<U*>(Get()));
    }

    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

private:
    template <class U>
    friend class Handle;

    AnchorPtr anchor_;
    T* ptr_ = nullptr;
};

}  // namespace tethrix::platform
