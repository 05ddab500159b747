/*
 * Checks the static event buses, one per event type, and the list in which a bus registers when it
 * gains a subscriber. Because the buses outlive a single test, handlers are removed at the end or
 * die with their component, and cases that count registrations have event types of their own.
 */
#include "core/GlobalEvents.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <vector>

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::TestWorld;

namespace {

struct Blast {
    int power = 0;
};
// Nobody subscribes to this type, so its bus stays unregistered whatever order the tests run in.
struct Unheard {
    int value = 0;
};
struct Knock {
    int times = 0;
};

// Being a component ties the handlers to an object that the world can destroy.
struct Listener : Component {
    std::vector<int> heard;
    void OnBlast(Blast blast) { heard.push_back(blast.power); }
    void OnKnock(Knock knock) { heard.push_back(knock.times); }
};

// Counts occurrences instead of testing for presence, so a double registration shows up as 2.
int Registrations(GlobalEvents<>* bus) {
    const auto& list = GlobalEventsMaitenance::RegisteredEventSystems();
    return static_cast<int>(std::count(list.begin(), list.end(), bus));
}

using GlobalEventsTest = TestWorld;

TEST_F(GlobalEventsTest, CallingWithoutSubscribersDoesNothingAndRegistersNothing) {
    GlobalEvents<Unheard>::Call({5});
    EXPECT_EQ(Registrations(&GlobalEvents<Unheard>::EventSystemInstance()), 0);
}

TEST_F(GlobalEventsTest, SubscribersHearCallsInOrderUntilTheyUnsubscribe) {
    auto* a = Make("a")->AddComponent<Listener>();
    auto* b = Make("b")->AddComponent<Listener>();
    GlobalEvents<Blast>::Happened.Add(a, &Listener::OnBlast);
    GlobalEvents<Blast>::Happened.Add(b, &Listener::OnBlast);
    GlobalEvents<Blast>::Call({3});
    GlobalEvents<Blast>::Happened.Remove(a, &Listener::OnBlast);
    GlobalEvents<Blast>::Call({4});
    EXPECT_EQ(a->heard, (std::vector<int>{3}));
    EXPECT_EQ(b->heard, (std::vector<int>{3, 4}));
    // Without this the static bus would carry the handler into the next test.
    GlobalEvents<Blast>::Happened.Remove(b, &Listener::OnBlast);
}

TEST_F(GlobalEventsTest, SubscribingAgainAfterTheListEmptiedRegistersTheBusOnce) {
    auto* a = Make("a")->AddComponent<Listener>();
    auto* bus = &GlobalEvents<Knock>::EventSystemInstance();
    GlobalEvents<Knock>::Happened.Add(a, &Listener::OnKnock);
    GlobalEvents<Knock>::Happened.Remove(a, &Listener::OnKnock);
    // The bus stays registered after its last handler has left, which is why subscribing again
    // must not add it twice.
    EXPECT_EQ(Registrations(bus), 1);
    GlobalEvents<Knock>::Happened.Add(a, &Listener::OnKnock);
    EXPECT_EQ(Registrations(bus), 1);
    GlobalEvents<Knock>::Call({2});
    EXPECT_EQ(a->heard, (std::vector<int>{2}));
}

TEST_F(GlobalEventsTest, AHandlerOfADestroyedComponentIsNeverCalled) {
    auto* holder = Make("a");
    auto* a = holder->AddComponent<Listener>();
    GlobalEvents<Blast>::Happened.Add(a, &Listener::OnBlast);
    world.Destroy(holder);
    // Destroy takes effect during a step, so the call has to come after one.
    Step();
    GlobalEvents<Blast>::Call({9});
    EXPECT_EQ(GlobalEvents<Blast>::Happened.Count(), 0);
}

}  // namespace
