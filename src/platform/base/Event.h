#pragma once
// Event<Args...>: a multicast callback list. Handlers run in subscription order
// over a snapshot, so adding or removing a handler while raising does not
// change that raise. A handler subscribed for a trackable owner (a component)
// is dropped once the owner is destroyed: it is never called after that.

#include "platform/base/Trackable.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace tethrix::platform {

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    /// A free handler with no owner; it stays until the event is destroyed or cleared.
    void Add(Callback fn) { Push(std::make_shared<Entry>(std::move(fn), nullptr)); }

    /// A handler tied to `owner`: it ends with the owner.
    void Add(const Trackable* owner, Callback fn) {
        Push(std::make_shared<Entry>(std::move(fn), owner ? owner->GetAnchor() : nullptr));
    }

    /// A member-function handler; removable again with Remove(obj, fn).
    template <class T>
    void Add(T* obj, void (T::*fn)(Args...)) {
        auto entry = std::make_shared<Entry>([obj, fn](Args... args) { (obj->*fn)(args...); }, AnchorOf(obj));
        entry->object = obj;
        entry->method = MethodKey(fn);
        Push(std::move(entry));
    }

    /// Removes the last subscription of `fn` on `obj`; does nothing when there is none.
    template <class T>
    void Remove(T* obj, void (T::*fn)(Args...)) {
        auto key = MethodKey(fn);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if ((*it)->object == obj && (*it)->method == key) {
                entries_.erase(std::next(it).base());
                return;
            }
        }
    }

    /// Removes every handler whose owner is `owner`.
    void RemoveAll(const Trackable* owner) {
        std::erase_if(entries_, [owner](const auto& e) {
            return e->owner && e->owner->target == static_cast<const void*>(owner);
        });
    }

    void Raise(Args... args) {
        if (entries_.empty()) return;
        auto snapshot = entries_;
        for (auto& e : snapshot) {
            if (e->tied && !e->owner->target) continue;
            e->fn(args...);
        }
        std::erase_if(entries_, [](const auto& e) { return e->tied && !e->owner->target; });
    }

    void Clear() { entries_.clear(); }
    bool Empty() const { return Count() == 0; }
    /// Live handlers (those whose owner still exists).
    int Count() const {
        int n = 0;
        for (auto& e : entries_) n += !e->tied || e->owner->target;
        return n;
    }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;

    struct Entry {
        Entry(Callback f, AnchorPtr a) : fn(std::move(f)), owner(std::move(a)), tied(owner != nullptr) {}
        Callback fn;
        AnchorPtr owner;
        bool tied;
        const void* object = nullptr;
        Key method{};
    };

    template <class M>
    static Key MethodKey(M m) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key key{};
        std::memcpy(key.data(), &m, sizeof(M));
        return key;
    }

    void Push(std::shared_ptr<Entry> e) { entries_.push_back(std::move(e)); }

    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace tethrix::platform
