#include "platform/tasks/FrameTask.h"

#include <algorithm>
#include <cassert>

namespace tethrix::platform {
namespace {
thread_local TaskScheduler* gCurrentScheduler = nullptr;

// Marks the innermost coroutine of the running task as suspended until the
// given frame and time.
bool SuspendCurrent(std::coroutine_handle<FrameTask::promise_type> h, double waitSeconds) {
    TaskScheduler* scheduler = TaskScheduler::Current();
    assert(scheduler && scheduler->CurrentTask() && "frame-task waits only work inside a started task");
    TaskState* state = scheduler->CurrentTask();
    state->leaf = h;
    state->readyFrame = scheduler->Frame() + 1;
    state->readyTime = scheduler->GameTime() + std::max(0.0, waitSeconds);
    return true;
}
}  // namespace

bool FrameTask::Awaiter::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    Handle child = task.handle_;
    child.promise().continuation = parent;
    // Run the child inline. If it completes at once the parent goes on without
    // suspending, so long chains of instant children do not grow the stack.
    child.resume();
    return !child.promise().done;
}

bool NextFrame::await_suspend(std::coroutine_handle<FrameTask::promise_type> h) noexcept {
    return SuspendCurrent(h, 0.0);
}

bool WaitSeconds::await_suspend(std::coroutine_handle<FrameTask::promise_type> h) noexcept {
    return SuspendCurrent(h, seconds);
}

TaskScheduler::TaskScheduler() = default;

TaskScheduler::~TaskScheduler() { StopAll(); }

TaskScheduler* TaskScheduler::Current() { return gCurrentScheduler; }

TaskHandle TaskScheduler::Start(const void* owner, FrameTask task) {
    auto state = std::make_shared<TaskState>();
    state->owner = owner;
    state->leaf = task.handle_;
    state->root = std::move(task);
    if (!state->leaf) {
        state->finished = true;
        return TaskHandle(state);
    }
    Run(*state);
    if (!state->finished) tasks_.push_back(state);
    return TaskHandle(state);
}

void TaskScheduler::Run(TaskState& state) {
    TaskScheduler* prevScheduler = gCurrentScheduler;
    TaskState* prevTask = current_;
    gCurrentScheduler = this;
    current_ = &state;
    state.running = true;

    FrameTask::Handle h = state.leaf;
    h.resume();
    // When the innermost coroutine ended, hand control back up the chain of
    // awaiting parents until one suspends again or the root ends.
    while (!state.finished && state.leaf == h && h.promise().done) {
        FrameTask::Handle parent = h.promise().continuation;
        if (!parent) {
            state.finished = true;
            break;
        }
        state.leaf = parent;
        h = parent;
        h.resume();
    }

    state.running = false;
    current_ = prevTask;
    gCurrentScheduler = prevScheduler;
    // A task stopped from inside itself is torn down once it has suspended.
    if (state.finished) Finish(state);
}

void TaskScheduler::Finish(TaskState& state) {
    state.finished = true;
    if (state.running) return;
    state.leaf = {};
    state.root = FrameTask();  // destroys the whole chain of coroutine frames
}

void TaskScheduler::Stop(const TaskHandle& handle) {
    if (handle.state_ && !handle.state_->finished) Finish(*handle.state_);
}

void TaskScheduler::StopAllOwnedBy(const void* owner) {
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        auto keep = tasks_[i];
        if (keep->owner == owner && !keep->finished) Finish(*keep);
    }
}

void TaskScheduler::StopAll() {
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        auto keep = tasks_[i];
        if (!keep->finished) Finish(*keep);
    }
    if (resuming_ == 0) tasks_.clear();
}

void TaskScheduler::Resume(std::uint64_t frame, double gameTime) {
    frame_ = frame;
    time_ = gameTime;
    ++resuming_;
    // Tasks started during this pass are appended and wait for a later frame.
    std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TaskState& s = *tasks_[i];
        if (s.finished || s.running) continue;
        // A little slack so that 60 frames of 1/60 s count as one second.
        if (frame < s.readyFrame || gameTime + 1e-6 < s.readyTime) continue;
        auto keep = tasks_[i];  // the vector may grow while the task runs
        Run(*keep);
    }
    --resuming_;
    if (resuming_ == 0) std::erase_if(tasks_, [](const auto& s) { return s->finished; });
}

int TaskScheduler::Count() const {
    return static_cast<int>(std::count_if(tasks_.begin(), tasks_.end(), [](const auto& s) { return !s->finished; }));
}

}  // namespace tethrix::platform
