/*
 * Switches a component on or off and starts and stops its frame tasks, leaving the lifecycle calls
 * and the scheduling to the world.
 */
#include "platform/scene/Component.h"

#include "platform/log/Log.h"
#include "platform/scene/World.h"

namespace tethrix::platform {

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    World& w = GetWorld();
    // Before creation or during destruction only the flag changes.
    if (!created_ || destroying_) return;
    if (enabled && owner_->ActiveInHierarchy())
        w.RunEnable(this);
    else if (!enabled)
        w.RunDisable(this);
}

TaskHandle Component::StartTask(FrameTask task) {
    // Only the object's state counts here: a disabled component may still start tasks.
    if (!owner_->ActiveInHierarchy()) {
        Log::Warning(Format("a frame task cannot start on the inactive object '{}'", owner_->Name()));
        return TaskHandle();
    }
    return GetWorld().Tasks().Start(this, std::move(task));
}

void Component::StopTask(const TaskHandle& handle) { GetWorld().Tasks().Stop(handle); }

void Component::StopAllTasks() { GetWorld().Tasks().StopAllOwnedBy(this); }

}  // namespace tethrix::platform
