/*
 * Checks that a Handle turns empty when its target is destroyed, whether it is typed as the
 * object, its Trackable base or an interface.
 */
#include "platform/base/Handle.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tethrix::platform;

namespace {
struct IThing {
    virtual ~IThing() = default;
    virtual int Value() const = 0;
};
struct Thing : Trackable, IThing {
    int Value() const override { return 7; }
};
}  // namespace

TEST(Handle, EmptiesWhenItsTargetIsDestroyed) {
    auto t = std::make_unique<Thing>();
    Handle<Thing> h(t.get());
    Handle<Trackable> base = h;
    EXPECT_TRUE(h);
    EXPECT_EQ(h.Get(), t.get());
    t.reset();
    EXPECT_FALSE(h);
    EXPECT_TRUE(h == nullptr);
    EXPECT_FALSE(base);
}

TEST(Handle, InterfacesFollowTheirImplementingObject) {
    auto t = std::make_unique<Thing>();
    // IThing does not derive from Trackable, so the handle has to reach the tracked object through
    // the Thing that implements the interface.
    Handle<IThing> h(static_cast<IThing*>(t.get()));
    EXPECT_EQ(h->Value(), 7);
    EXPECT_TRUE(h.As<Thing>());
    t.reset();
    EXPECT_FALSE(h);
}
