#pragma once
// Base of everything a Handle can point at. Each trackable owns an anchor that
// outlives it; the anchor is cleared when the trackable is destroyed, which is
// how handles and event subscriptions learn that their target is gone.

#include <memory>

namespace tethrix::platform {

struct Anchor {
    void* target = nullptr;  ///< the live trackable, or null once destroyed
};
using AnchorPtr = std::shared_ptr<Anchor>;

class Trackable {
public:
    Trackable() : anchor_(std::make_shared<Anchor>(Anchor{this})) {}
    virtual ~Trackable() { anchor_->target = nullptr; }
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;

    const AnchorPtr& GetAnchor() const { return anchor_; }

private:
    AnchorPtr anchor_;
};

/// The anchor of whatever trackable `p` is part of, or null when it is not one.
template <class T>
AnchorPtr AnchorOf(T* p) {
    if (!p) return nullptr;
    if constexpr (std::is_base_of_v<Trackable, T>) {
        return static_cast<const Trackable*>(p)->GetAnchor();
    } else if constexpr (std::is_polymorphic_v<T>) {
        // Interfaces: find the component that implements them.
        auto* t = dynamic_cast<const Trackable*>(p);
        return t ? t->GetAnchor() : nullptr;
    } else {
        return nullptr;
    }
}

}  // namespace tethrix::platform
