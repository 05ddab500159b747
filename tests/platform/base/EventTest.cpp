/*
 * Pins down how Event treats its subscriptions: the order of calls, changes made during a raise,
 * removal, and owners that die. Listener derives from Trackable, which lets an event notice that a
 * subscribed object is gone.
 */
#include "platform/base/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace tethrix::platform;

namespace {
struct Listener : Trackable {
    std::vector<int> got;
    void OnValue(int v) { got.push_back(v); }
    void OnOther(int v) { got.push_back(-v); }
};
}  // namespace

TEST(Event, HandlersRunInSubscriptionOrder) {
    Event<int> e;
    std::vector<int> order;
    e.Add([&](int) { order.push_back(1); });
    e.Add([&](int) { order.push_back(2); });
    e.Raise(0);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(Event, RaiseUsesASnapshot) {
    Event<> e;
    int added = 0, second = 0;
    // Each raise adds one more counting handler. The second raise therefore calls the one added by
    // the first, but not the one it adds itself, and the count ends at 1.
    e.Add([&] { e.Add([&] { ++added; }); });
    e.Add([&] { ++second; });
    e.Raise();
    EXPECT_EQ(added, 0);  // added during the raise: not called by it
    EXPECT_EQ(second, 1);
    e.Raise();
    EXPECT_EQ(added, 1);
}

TEST(Event, RemoveTakesTheLastMatchingMemberSubscription) {
    Event<int> e;
    Listener l;
    e.Add(&l, &Listener::OnValue);
    e.Add(&l, &Listener::OnOther);
    e.Add(&l, &Listener::OnValue);
    e.Remove(&l, &Listener::OnValue);
    e.Raise(5);
    // Removing the last OnValue leaves OnValue, then OnOther, hence 5, -5. Removing the first one
    // instead would have given -5, 5.
    EXPECT_EQ(l.got, (std::vector<int>{5, -5}));
    e.Remove(&l, &Listener::OnOther);
    e.Remove(&l, &Listener::OnOther);  // nothing left to remove: no effect
    e.Raise(1);
    EXPECT_EQ(l.got, (std::vector<int>{5, -5, 1}));
}

TEST(Event, HandlersOfDestroyedOwnersAreNeverCalled) {
    Event<int> e;
    auto l = std::make_unique<Listener>();
    int other = 0;
    e.Add(l.get(), &Listener::OnValue);
    e.Add([&](int) { ++other; });
    l.reset();
    e.Raise(3);
    EXPECT_EQ(other, 1);
    // The subscription of the destroyed listener no longer counts.
    EXPECT_EQ(e.Count(), 1);
}

TEST(Event, AHandlerThatDestroysALaterOwnerStopsItsCall) {
    Event<int> e;
    auto victim = std::make_unique<Listener>();
    e.Add([&](int) { victim.reset(); });
    e.Add(victim.get(), &Listener::OnValue);
    e.Raise(1);  // must not touch the destroyed listener
    EXPECT_EQ(victim, nullptr);
}
