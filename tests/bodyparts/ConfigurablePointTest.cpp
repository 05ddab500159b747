/*
 * Exercises the handle that grabs a body with a joint, carries it a given distance and brings it
 * back, independently of any body part class. ConfigurableAddForce raises the start event at once;
 * while the world is stepped the tug runs its course, then calls the optional callback and raises
 * the end event. A new tug, or switching the handle off, ends a running one early. The tests
 * record events and callbacks in one list and measure time from the call.
 */
#include "BodyPartFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tethrix::testing {
namespace {

using platform::kHandRight;
using platform::kHead;

class ConfigurablePointTest : public BodyPartFixture {
protected:
    // No body parts are added, since the handle works on the puppet's rigid bodies directly. The
    // half second lets the enemy settle before a tug.
    void SetUp() override {
        MakeEnemy(200, [] {});
        handle->OnStartMove.Add([this] { order.push_back("start"); });
        handle->OnEndMove.Add([this] { order.push_back("end"); });
        StepSeconds(0.5f);
    }

    // The name is captured by value because the closure runs long after the argument has gone.
    std::function<void()> Callback(const std::string& name) {
        return [this, name] { order.push_back(name); };
    }

    std::vector<std::string> order;
};

struct Tug {
    const char* name;
    float distance;
};
void PrintTo(const Tug& param, std::ostream* os) { *os << param.name; }

class TugTest : public ConfigurablePointTest, public ::testing::WithParamInterface<Tug> {};

// With distance 0 the crate is held in place, yet the tug must still take its 0.8 seconds and
// report in the same order.
TEST_P(TugTest, HoldsThePartForEightTenthsOfASecondThenCallsBackBeforeTheEndEvent) {
    // A loose floating crate: nothing but the joint moves it.
    world.BeginConstruction();
    platform::SceneObject* crate = MakeBox("Crate", {3, 1, 0}, {0.3f, 0.3f, 0.3f}, 1);
    crate->GetComponent<platform::RigidBody>()->useGravity = false;
    world.EndConstruction();
    Step();
    platform::RigidBody& body = *crate->GetComponent<platform::RigidBody>();
    const platform::Vector3 start = body.Position();
    const float startedAt = Now();
    handle->ConfigurableAddForce({1, 0, 0}, body, GetParam().distance, Callback("callback"));
    EXPECT_EQ(joint->ConnectedBody(), &body);
    EXPECT_EQ(order, (std::vector<std::string>{"start"}));

    float farthest = 0;
    // The list holds just the start event while the tug runs. The two-second limit turns a tug
    // that never ends into a failed check instead of an endless loop.
    while (order.size() == 1 && Now() - startedAt < 2) {
        Step();
        farthest = std::max(farthest, body.Position().x - start.x);
    }
    // The joint gives a little: the crate trails the handle on its way back to where it started.
    EXPECT_LT(platform::Distance(body.Position(), start), 0.3f);
    EXPECT_NEAR(Now() - startedAt, 0.8f, 2.5f / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "callback", "end"}));
    EXPECT_EQ(joint->ConnectedBody(), nullptr);
    EXPECT_FALSE(handle->IsMoving());
    // The peak is compared, not the final position, because the crate has come back by now.
    EXPECT_NEAR(farthest, GetParam().distance, 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Distances, TugTest, ::testing::Values(Tug{"OneUnit", 1}, Tug{"InPlace", 0}),
                         [](const auto& param) { return std::string(param.param.name); });

// The cut at 0.3 seconds must drop the first callback for good and restart the clock, so the
// duration is measured from the second call.
TEST_F(ConfigurablePointTest, ASecondTugEndsTheFirstWithoutItsCallbackAndStartsAfresh) {
    handle->ConfigurableAddForce({0, 0, 1}, *Body(kHead), 1, Callback("first"));
    StepSeconds(0.3f);
    const float secondAt = Now();
    handle->ConfigurableAddForce({1, 0, 0}, *Body(kHandRight), 1, Callback("second"));
    EXPECT_EQ(order, (std::vector<std::string>{"start", "end", "start"}));
    EXPECT_EQ(joint->ConnectedBody(), Body(kHandRight));

    while (order.size() < 5 && Now() - secondAt < 2) Step();
    EXPECT_NEAR(Now() - secondAt, 0.8f, 2.5f / 60) << "the second tug runs its full length";
    EXPECT_EQ(order, (std::vector<std::string>{"start", "end", "start", "second", "end"}));
    // Long enough for the first tug's remaining half second to show up, had it been left running.
    StepSeconds(1);
    EXPECT_EQ(order.size(), 5u);
}

// The normal pin weight is 1 and is lowered to 0.1 during a tug. When one tug replaces another,
// the weight to give back must still be 1: had the second tug remembered the eased 0.1, the puppet
// would stay weak after it.
TEST_F(ConfigurablePointTest, WhileItHoldsAPartThePuppetsPinIsEasedAndGivenBackHoweverTheTugEnds) {
    platform::Puppet& puppet = *humanoid.puppet;
    handle->tugPinWeight = 0.1f;
    handle->ConfigurableAddForce({0, 0, 1}, *Body(kHead), 1, nullptr);
    EXPECT_FLOAT_EQ(puppet.pinWeight, 0.1f);
    StepSeconds(0.3f);
    handle->ConfigurableAddForce({1, 0, 0}, *Body(kHandRight), 1, nullptr);  // cuts the first short
    EXPECT_FLOAT_EQ(puppet.pinWeight, 0.1f);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(puppet.pinWeight, 1) << "back after the second tug ended";

    handle->ConfigurableAddForce({0, 0, 1}, *Body(kHead), 1, nullptr);
    handle->Object().SetActive(false);  // the tug stops with the handle
    // Checked without a step in between, so the weight has to be restored during the deactivation
    // itself.
    EXPECT_FLOAT_EQ(puppet.pinWeight, 1);
    EXPECT_EQ(joint->ConnectedBody(), Body(kHead)) << "the joint keeps its part until the next tug";
}

TEST_F(ConfigurablePointTest, ATugWithoutACallbackStillReportsTheEnd) {
    handle->ConfigurableAddForce({0, 1, 0}, *Body(kHead), 0.5f, nullptr);
    StepSeconds(1);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "end"}));
}

}  // namespace
}  // namespace tethrix::testing
