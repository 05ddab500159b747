/*
 * Exercises coroutine tasks that a component starts and the world resumes as frames pass.
 * StartTask runs a task up to its first wait and returns a handle, and later steps carry it on
 * until it ends or is stopped. The Runner's coroutines write to a trace, so tests can see how far
 * each one got and in which frame.
 */
#include "platform/scene/World.h"
#include "support/TestWorld.h"

#include <string>
#include <vector>

using namespace tethrix::platform;
using tethrix::testing::TestWorld;

namespace {

struct Runner : Component {
    std::vector<std::string> trace;

    // The wait follows each entry, so Frames(2) writes "f0" at the start, "f1" one frame later and
    // "end" one frame after that. With n at 0 it writes "end" straight away.
    FrameTask Frames(int n) {
        for (int i = 0; i < n; ++i) {
            trace.push_back("f" + std::to_string(i));
            co_await NextFrame{};
        }
        trace.push_back("end");
    }
    FrameTask Wait(float s) {
        trace.push_back("before");
        co_await WaitSeconds{s};
        trace.push_back("after");
    }
    // Ends without ever waiting, so a task awaiting it goes on within the same frame.
    FrameTask Instant() {
        trace.push_back("instant");
        co_return;
    }
    FrameTask Parent() {
        trace.push_back("p0");
        co_await Frames(2);
        trace.push_back("p1");
        co_await Instant();
        trace.push_back("p2");
    }
    FrameTask ManyInstant(int n) {
        for (int i = 0; i < n; ++i) co_await Instant();
        trace.push_back("done");
    }
    // Takes a pointer because the handle does not exist yet when the coroutine is created.
    FrameTask StopSelf(TaskHandle* self) {
        co_await NextFrame{};  // the handle is assigned once StartTask returns
        trace.push_back("a");
        // The code after this call still runs up to the next wait, and the task is not resumed
        // from there.
        StopTask(*self);
        co_await NextFrame{};
        trace.push_back("never");
    }
};

using FrameTaskTest = TestWorld;

TEST_F(FrameTaskTest, RunsSynchronouslyUntilItsFirstWait) {
    auto* r = Make("r")->AddComponent<Runner>();
    TaskHandle h = r->StartTask(r->Frames(2));
    EXPECT_EQ(r->trace, (std::vector<std::string>{"f0"}));
    Step();
    EXPECT_EQ(r->trace.back(), "f1");
    Step();
    EXPECT_EQ(r->trace.back(), "end");
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(h);  // a handle the engine ended stays set
}

TEST_F(FrameTaskTest, WaitsSecondsOfScaledGameTime) {
    auto* r = Make("r")->AddComponent<Runner>();
    r->StartTask(r->Wait(0.5f));
    // 29 frames of 1/60 s are about 0.483 s, just short of the wait.
    Step(29);
    EXPECT_EQ(r->trace.back(), "before");
    Step(1);  // the 30th frame of 1/60 s reaches 0.5 s
    EXPECT_EQ(r->trace.back(), "after");

    r->trace.clear();
    world.GetClock().timeScale = 0.5f;
    r->StartTask(r->Wait(0.5f));
    Step(59);  // 59 real frames are 0.49 s of game time at half speed
    EXPECT_EQ(r->trace.back(), "before");
    // 61 frames at half speed are about 0.508 s. Going one past the exact 60 leaves room for
    // rounding.
    Step(2);
    EXPECT_EQ(r->trace.back(), "after");
}

TEST_F(FrameTaskTest, WaitOfZeroResumesNextFrame) {
    auto* r = Make("r")->AddComponent<Runner>();
    r->StartTask(r->Wait(0));
    EXPECT_EQ(r->trace.back(), "before");
    Step();
    EXPECT_EQ(r->trace.back(), "after");
}

TEST_F(FrameTaskTest, AwaitingATaskRunsItToItsEnd) {
    auto* r = Make("r")->AddComponent<Runner>();
    r->StartTask(r->Parent());
    EXPECT_EQ(r->trace, (std::vector<std::string>{"p0", "f0"}));
    // The first frame writes "f1". The second ends the child, and the parent then runs through the
    // instant task to its own end in that same frame.
    Step(2);
    EXPECT_EQ(r->trace, (std::vector<std::string>{"p0", "f0", "f1", "end", "p1", "instant", "p2"}));
}

TEST_F(FrameTaskTest, ManyInstantChildrenDoNotGrowTheStack) {
    auto* r = Make("r")->AddComponent<Runner>();
    // No child waits, so all 200000 run inside StartTask. If each finished child resumed its
    // parent through a nested call, the stack would deepen with every one.
    r->StartTask(r->ManyInstant(200000));
    EXPECT_EQ(r->trace.back(), "done");
}

TEST_F(FrameTaskTest, StopEndsATaskAndStopAllEndsEveryOne) {
    auto* r = Make("r")->AddComponent<Runner>();
    TaskHandle a = r->StartTask(r->Frames(5));
    TaskHandle b = r->StartTask(r->Frames(5));
    r->StopTask(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    r->StopAllTasks();
    EXPECT_FALSE(b.IsRunning());
    r->trace.clear();
    Step(3);
    EXPECT_TRUE(r->trace.empty());
}

TEST_F(FrameTaskTest, ATaskCanStopItself) {
    auto* r = Make("r")->AddComponent<Runner>();
    TaskHandle self;
    // The task reads this variable only after its first wait, by which time the assignment is
    // done.
    self = r->StartTask(r->StopSelf(&self));
    Step(2);
    EXPECT_EQ(r->trace, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(self.IsRunning());
}

TEST_F(FrameTaskTest, DeactivatingTheObjectEndsItsTasksButDisablingDoesNot) {
    auto* parent = Make("p");
    auto* r = Make("r", &parent->GetTransform())->AddComponent<Runner>();
    TaskHandle h = r->StartTask(r->Frames(10));
    // Disabling the component stops its frame callbacks but not its tasks, so "f1" still arrives.
    r->SetEnabled(false);
    Step();
    EXPECT_TRUE(h.IsRunning());
    EXPECT_EQ(r->trace.back(), "f1");
    // Deactivating an ancestor is enough to end the task, and activating it again does not bring
    // the task back.
    parent->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    parent->SetActive(true);
    Step(2);
    EXPECT_EQ(r->trace.back(), "f1");
}

TEST_F(FrameTaskTest, DestroyingTheOwnerEndsItsTasks) {
    auto* o = Make("r");
    auto* r = o->AddComponent<Runner>();
    TaskHandle h = r->StartTask(r->Frames(10));
    world.Destroy(o);
    // Destruction waits for the end of the frame, so the task is over only after this step. The
    // handle can still be asked although its owner is gone.
    Step();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(h);
}

}  // namespace
