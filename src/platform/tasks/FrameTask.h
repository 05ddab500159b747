#pragma once
// Frame tasks: C++20 coroutines that run across frames. A task runs
// synchronously until its first suspension; it can wait for the next frame,
// for seconds of game time, or for another task to run to its end.
//
//   FrameTask Blink() {
//       while (true) { co_await WaitSeconds{0.5f}; Toggle(); }
//   }

#include "platform/tasks/Coroutine.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace tethrix::platform {

struct TaskState;

class FrameTask {
public:
    struct promise_type {
        std::coroutine_handle<promise_type> continuation;  ///< the task awaiting this one
        bool done = false;

        FrameTask get_return_object() { return FrameTask(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            done = true;
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    FrameTask() = default;
    explicit FrameTask(Handle h) : handle_(h) {}
    FrameTask(FrameTask&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    FrameTask& operator=(FrameTask&& other) noexcept {
        if (this != &other) {
            Release();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    FrameTask(const FrameTask&) = delete;
    FrameTask& operator=(const FrameTask&) = delete;
    ~FrameTask() { Release(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.promise().done; }

    /// Awaiting a task runs it (inline, until it first suspends) and resumes the
    /// awaiting task when it has ended.
    struct Awaiter {
        FrameTask& task;
        bool await_ready() const noexcept { return task.Done(); }
        bool await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() & { return {*this}; }
    Awaiter operator co_await() && { return {*this}; }

private:
    friend class TaskScheduler;
    void Release() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// Resume at the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<FrameTask::promise_type> h) noexcept;
    void await_resume() const noexcept {}
};

/// Resume after `seconds` of game time (scaled); 0 or less resumes next frame.
struct WaitSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<FrameTask::promise_type> h) noexcept;
    void await_resume() const noexcept {}
};

/// Shared state of a started task, kept alive by the scheduler and by handles.
struct TaskState {
    FrameTask root;
    FrameTask::Handle leaf;          ///< innermost suspended coroutine
    const void* owner = nullptr;     ///< component that started the task
    std::uint64_t readyFrame = 0;    ///< resume no earlier than this frame
    double readyTime = 0;            ///< and no earlier than this game time
    bool running = false;            ///< inside a resume right now
    bool finished = false;           ///< ran to its end or was stopped
};

/// What StartTask returns. It stays set after the task ends, until code clears it.
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::shared_ptr<TaskState> s) : state_(std::move(s)) {}

    explicit operator bool() const { return state_ != nullptr; }
    /// True while the task has neither ended nor been stopped.
    bool IsRunning() const { return state_ && !state_->finished; }
    void Reset() { state_.reset(); }
    bool operator==(const TaskHandle&) const = default;

private:
    friend class TaskScheduler;
    std::shared_ptr<TaskState> state_;
};

/// Runs every started task. The world resumes due tasks once per frame.
class TaskScheduler {
public:
    TaskScheduler();
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    /// Runs `task` now until its first suspension and keeps it if it has not ended.
    TaskHandle Start(const void* owner, FrameTask task);
    void Stop(const TaskHandle& handle);
    void StopAllOwnedBy(const void* owner);
    void StopAll();

    /// Resumes every task that is due at this frame and game time.
    void Resume(std::uint64_t frame, double gameTime);

    int Count() const;
    std::uint64_t Frame() const { return frame_; }
    double GameTime() const { return time_; }

    /// The scheduler that is resuming or starting a task on this thread.
    static TaskScheduler* Current();
    TaskState* CurrentTask() const { return current_; }

private:
    void Run(TaskState& state);
    void Finish(TaskState& state);

    std::vector<std::shared_ptr<TaskState>> tasks_;
    TaskState* current_ = nullptr;
    std::uint64_t frame_ = 0;
    double time_ = 0;
    int resuming_ = 0;
};

}  // namespace tethrix::platform
