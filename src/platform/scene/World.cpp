/*
 * Runs the life of scene objects and their components, from creation through the per-frame passes
 * to teardown. A new component enters four slot-indexed lists, is woken at once or when the
 * outermost construction ends, and is then reached by index in the start and hook passes of Step.
 * Destruction only nulls slots, so indices hold while callbacks run; the holes are closed later,
 * and the order of creation is kept. Destroy requests and scene loads are queued during a frame
 * and carried out after its passes. The Time and Random functions work on whichever world is
 * current.
 */
#include "platform/scene/World.h"

#include "platform/log/Log.h"
#include "platform/scene/Time.h"

#include <algorithm>
#include <cassert>

namespace tethrix::platform {
namespace {
World* gCurrent = nullptr;
}

// Worlds nest: the new one becomes current and remembers its predecessor, so that its destructor
// can hand the role back.
World::World(std::uint32_t seed) : rng_(seed), previous_(gCurrent) { gCurrent = this; }

World::~World() {
    // Tear down in a defined order: tasks first (their frames may hold handles),
    // then every object with its OnDisable/OnDestroy, then the subsystems.
    tasks_.StopAll();
    // A root's teardown frees its children, so skip objects already gone.
    auto roots = objects_;
    // The loop walks a copy because callbacks may add objects and DestroyNow nulls slots. Each
    // pointer is looked up in the live list before it is dereferenced, since the object may have
    // been freed with its root.
    for (SceneObject* o : roots)
        if (o && std::find(objects_.begin(), objects_.end(), o) != objects_.end() && !o->ParentObject())
            DestroyNow(o);
    owned_.clear();
    subsystems_.clear();
    // Handed back last, so that callbacks and subsystem destructors run above can still reach this
    // world through Current().
    if (gCurrent == this) gCurrent = previous_;
}

World& World::Current() {
    assert(gCurrent && "no world exists");
    return *gCurrent;
}

bool World::HasCurrent() { return gCurrent != nullptr; }

SceneObject* World::CreateObject(std::string name, Transform* parent) {
    owned_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject* o = owned_.back().get();
    // Both vectors grow together, so this one index is valid in owned_ and objects_ alike.
    o->worldSlot_ = objects_.size();
    objects_.push_back(o);
    o->constructing_ = constructionDepth_ > 0;
    // Without keepWorld the default local placement stands, so the object appears at its parent's
    // origin and not at the world's.
    if (parent) o->transform_.SetParent(parent, false);
    return o;
}

// Puts the component in every list whether or not it has work there; RunHook later drops those
// without a hook. On an inactive object no callback runs here, and ActivateSubtree catches up once
// the object becomes active.
void World::Register(Component* c) {
    components_.Add(c);
    unstarted_.Add(c);
    frameHooks_.Add(c);
    physicsStepHooks_.Add(c);
    ++componentsVersion_;
    if (constructionDepth_ > 0 || c->owner_->constructing_) {
        constructed_.push_back(c);
        return;
    }
    if (c->owner_->ActiveInHierarchy()) {
        RunCreate(c);
        if (c->enabled_) RunEnable(c);
    }
}

void World::RunCreate(Component* c) {
    if (c->created_ || c->destroying_) return;
    // Set before the callback, so that activation triggered from inside OnCreate cannot run it a
    // second time.
    c->created_ = true;
    c->OnCreate();
}

void World::RunEnable(Component* c) {
    // Tests the state afresh because the OnCreate just before may have disabled the component or
    // deactivated its object. enableCalled_ keeps OnEnable and OnDisable strictly paired.
    if (c->enableCalled_ || c->destroying_ || !c->enabled_ || !c->owner_->ActiveInHierarchy()) return;
    c->enableCalled_ = true;
    c->OnEnable();
}

void World::RunDisable(Component* c) {
    if (!c->enableCalled_) return;
    c->enableCalled_ = false;
    c->OnDisable();
}

void World::BeginConstruction() { ++constructionDepth_; }

void World::EndConstruction() {
    assert(constructionDepth_ > 0);
    // Only the outermost End wakes anything; nested pairs just count.
    if (--constructionDepth_ > 0) return;
    // The batch is moved out because the callbacks below may build more. The depth is already 0,
    // so a component they add is woken by Register directly, and a nested Begin/End pair fills a
    // fresh constructed_ without disturbing this loop.
    auto batch = std::move(constructed_);
    constructed_.clear();
    // Every object of the batch is built now, also those that got no component.
    for (SceneObject* o : objects_)
        if (o) o->constructing_ = false;
    // Per object in hierarchy order: OnCreate then OnEnable of each component.
    for (Component* c : batch) {
        if (c->destroying_ || !c->owner_->ActiveInHierarchy()) continue;
        RunCreate(c);
        if (c->enabled_) RunEnable(c);
    }
}

void World::ActivateSubtree(SceneObject& o) {
    // An object under construction is left to EndConstruction, and an inactive child ends the
    // descent on its branch.
    if (!o.ActiveInHierarchy() || o.constructing_) return;
    // Components may add components while they wake: iterate by index.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        RunCreate(c);
        if (c->enabled_) RunEnable(c);
    }
    for (std::size_t i = 0; i < o.transform_.Children().size(); ++i)
        ActivateSubtree(o.transform_.Children()[i]->Object());
}

// Must be called while the object still counts as active, as it returns at once otherwise.
// created_ and started_ stay set, so a later activation repeats OnEnable but not OnCreate or
// OnStart.
void World::DeactivateSubtree(SceneObject& o) {
    if (!o.ActiveInHierarchy()) return;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        tasks_.StopAllOwnedBy(c);
        RunDisable(c);
    }
    for (std::size_t i = 0; i < o.transform_.Children().size(); ++i)
        DeactivateSubtree(o.transform_.Children()[i]->Object());
}

void World::Destroy(SceneObject* object) {
    if (!object || object->destroying_) return;
    // Hides the object from FindObject and swallows repeated requests. Its components are not
    // marked, so they go on receiving their hooks until the flush.
    object->destroying_ = true;
    pendingObjectDestroys_.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroying_) return;
    // destroying_ is not set here, because DestroyComponentNow would take it as done and return. A
    // component queued twice is caught by the lookup in FlushDestroys.
    pendingComponentDestroys_.push_back(component);
}

void World::DestroyImmediate(SceneObject* object) {
    if (!object) return;
    DestroyNow(object);
}

void World::DestroyComponentNow(Component* c) {
    if (c->destroying_) return;
    tasks_.StopAllOwnedBy(c);
    RunDisable(c);
    // Marked before OnDestroy, so that a destroy request made from that callback is ignored.
    c->destroying_ = true;
    if (c->created_) c->OnDestroy();
    Forget(c);
    ++componentsVersion_;
    listsDirty_ = true;
    SceneObject* owner = c->owner_;
    auto& list = owner->components_;
    auto pos = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    // Erasing the owning pointer frees the component, so this has to be the last step that touches
    // it.
    if (pos != list.end()) list.erase(pos);
}

void World::DestroyNow(SceneObject* o) {
    // Children first lose their parent link only after their own teardown, so
    // that OnDestroy still sees the hierarchy.
    o->destroying_ = true;
    if (o->ActiveInHierarchy()) {
        // All components are disabled before the first OnDestroy, so each OnDestroy finds its
        // siblings already quiet but still present.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            tasks_.StopAllOwnedBy(o->components_[i].get());
            RunDisable(o->components_[i].get());
        }
    }
    for (auto& c : o->components_) {
        tasks_.StopAllOwnedBy(c.get());
        c->enableCalled_ = false;
        c->destroying_ = true;
        if (c->created_) c->OnDestroy();
        Forget(c.get());
    }
    ++componentsVersion_;
    // A copy, because each child erases itself from this object's child list as it goes.
    auto children = o->transform_.Children();
    for (Transform* child : children) DestroyNow(&child->Object());
    if (o->transform_.Parent()) std::erase(o->transform_.Parent()->children_, &o->transform_);
    o->transform_.parent_ = nullptr;
    o->components_.clear();
    assert(objects_[o->worldSlot_] == o && "an object is destroyed once");
    // The slot is nulled and not erased, which keeps the worldSlot_ of every later object valid
    // until CompactLists renumbers them.
    objects_[o->worldSlot_] = nullptr;
    owned_[o->worldSlot_].reset();
    listsDirty_ = true;
}

void World::FlushDestroys() {
    // Repeats until both queues stay empty, since an OnDestroy may queue further destroys. Each
    // batch is moved out first, so new requests do not grow the vector being walked.
    while (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty()) {
        auto comps = std::move(pendingComponentDestroys_);
        pendingComponentDestroys_.clear();
        for (Component* c : comps) {
            // The component may have gone with its object already.
            if (std::find(components_.items.begin(), components_.items.end(), c) != components_.items.end())
                DestroyComponentNow(c);
        }
        auto objs = std::move(pendingObjectDestroys_);
        pendingObjectDestroys_.clear();
        for (SceneObject* o : objs) {
            if (std::find(objects_.begin(), objects_.end(), o) != objects_.end()) DestroyNow(o);
        }
    }
    CompactLists();
}

void World::CompactLists() {
    // Slots must not shift under a running pass. listsDirty_ stays set in that case, so a later
    // call does the work.
    if (!listsDirty_ || iterating_ > 0) return;
    components_.Compact();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (!objects_[i]) continue;
        // With slots A, null, C, the object C moves to slot 1 and its worldSlot_ becomes 1. The
        // write position never passes the read position, so nothing unread is overwritten.
        objects_[i]->worldSlot_ = kept;
        objects_[kept] = objects_[i];
        owned_[kept] = std::move(owned_[i]);
        ++kept;
    }
    objects_.resize(kept);
    owned_.resize(kept);
    listsDirty_ = false;
}

SceneObject* World::FindObject(std::string_view name) const {
    // Objects lie in creation order, so the oldest active one wins when names repeat.
    for (SceneObject* o : objects_)
        if (o && !o->destroying_ && o->ActiveInHierarchy() && o->Name() == name) return o;
    return nullptr;
}

std::size_t World::ComponentCount() const {
    return static_cast<std::size_t>(
        std::count_if(components_.items.begin(), components_.items.end(), [](Component* c) { return c; }));
}

void World::Forget(Component* c) {
    components_.Forget(c);
    unstarted_.Forget(c);
    frameHooks_.Forget(c);
    physicsStepHooks_.Forget(c);
}

void World::ComponentList::Add(Component* c) {
    c->worldSlots_[which] = items.size();
    items.push_back(c);
}

void World::ComponentList::Forget(Component* c) {
    // A component that left this list keeps a slot that now holds another, or null.
    const std::size_t slot = c->worldSlots_[which];
    if (slot < items.size() && items[slot] == c) Empty(slot);
}

void World::ComponentList::Empty(std::size_t slot) {
    items[slot] = nullptr;
    holed = true;
}

void World::ComponentList::Compact() {
    if (!holed) return;
    std::size_t kept = 0;
    for (Component* c : items) {
        if (!c) continue;
        c->worldSlots_[which] = kept;
        // Writing while iterating is fine here, as kept is never ahead of the item being read.
        items[kept++] = c;
    }
    items.resize(kept);
    holed = false;
}

// By index over lists that may grow meanwhile: a component made during the
// start pass starts in it (if enabled); one made during a frame or physics
// step is visited in that pass but not called, as it has not started.

void World::StartPending() {
    for (std::size_t i = 0; i < unstarted_.items.size(); ++i) {
        Component* c = unstarted_.items[i];
        // A component not enabled yet keeps its place and starts in the first pass that finds it
        // enabled.
        if (!c || !c->enableCalled_) continue;
        // Leaves the list before OnStart, so nothing needs to touch the component after the
        // callback.
        unstarted_.Empty(i);
        c->started_ = true;
        c->OnStart();
    }
    unstarted_.Compact();
}

void World::RunHook(ComponentList& hooks, void (Component::*hook)(), bool Component::*hooked) {
    for (std::size_t i = 0; i < hooks.items.size(); ++i) {
        Component* c = hooks.items[i];
        // Skipped entries stay in the list, to be called once they are started and enabled.
        if (!c || !c->started_ || !c->enableCalled_) continue;
        (c->*hook)();
        // Unless it went with its object meanwhile (then the slot is null already).
        if (hooks.items[i] == c && !(c->*hooked)) hooks.Empty(i);
    }
    hooks.Compact();
}

void World::SendCollisionBegin(SceneObject& object, const Collision& collision) {
    if (!object.ActiveInHierarchy()) return;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        // Being enabled is not required: a disabled component on an active object still hears of
        // collisions once its OnCreate has run.
        if (c->created_ && !c->destroying_) c->OnCollisionBegin(collision);
    }
}

void World::Step(float unscaledDeltaTime) {
    Clock& k = clock_;
    ++k.frameCount;
    k.unscaledDeltaTime = unscaledDeltaTime;
    k.unscaledTime += unscaledDeltaTime;
    // With timeScale 0 game time stands still, but the frame hooks, tasks and subsystem passes
    // still run, with a delta of 0.
    float dt = unscaledDeltaTime * k.timeScale;
    ++iterating_;

    StartPending();

    // Fixed steps for the game time that passed, at most a capped number.
    fixedAccumulator_ += dt;
    int steps = 0;
    // The remainder carries over: 0.05 s at a step of 0.02 s gives two steps and leaves 0.01 s for
    // the next frame. The small tolerance keeps rounding from delaying a step that is due.
    while (fixedAccumulator_ >= k.fixedDeltaTime - 1e-7 && steps < k.maxFixedStepsPerFrame) {
        fixedAccumulator_ -= k.fixedDeltaTime;
        ++steps;
        k.inFixedStep = true;
        // Time::Delta() therefore returns the fixed step inside OnPhysicsStep; the frame's own
        // delta is put back after the loop.
        k.deltaTime = k.fixedDeltaTime;
        RunHook(physicsStepHooks_, &Component::OnPhysicsStep, &Component::physicsStepsHooked_);
        for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i].system->FixedStep(k.fixedDeltaTime);
        k.fixedTime += k.fixedDeltaTime;
        k.inFixedStep = false;
    }
    // Drops the backlog of a slow frame. At the default settings 0.5 s runs 8 steps for 0.16 s,
    // and the 0.34 s left is cut to 0.02 s, so fixedTime falls behind time.
    if (steps == k.maxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, double(k.fixedDeltaTime));

    k.deltaTime = dt;
    k.time += dt;

    for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i].system->Input();

    RunHook(frameHooks_, &Component::OnFrame, &Component::framesHooked_);

    tasks_.Resume(k.frameCount, k.time);

    for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i].system->LateFrame(dt);
    for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i].system->Render();

    // Has to drop before the flush, or CompactLists would decline to run.
    --iterating_;
    FlushDestroys();
    if (pendingScene_ >= 0) {
        int index = pendingScene_;
        // Cleared before loading, so that a LoadScene called while the new scene wakes is kept for
        // the next frame.
        pendingScene_ = -1;
        LoadSceneNow(index);
    }
    for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i].system->FrameEnd();
}

// The last request in a frame wins, and the index is checked only when the load happens. A
// negative index withdraws the request.
void World::LoadScene(int buildIndex) { pendingScene_ = buildIndex; }

void World::UnloadScene() {
    for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i].system->SceneUnloading();
    auto roots = objects_;
    // Only a root's persistent_ flag counts: its children stay or go with it, whatever their own
    // flags say.
    for (SceneObject* o : roots)
        if (o && std::find(objects_.begin(), objects_.end(), o) != objects_.end() && !o->ParentObject() && !o->persistent_)
            DestroyNow(o);
    pendingObjectDestroys_.clear();
    pendingComponentDestroys_.clear();
    CompactLists();
}

bool World::LoadSceneNow(int buildIndex) {
    // Checked before anything is unloaded, so a bad index leaves the running scene as it is.
    if (!provider_ || buildIndex < 0 || buildIndex >= provider_->SceneCount()) {
        Log::Error(Format("cannot load scene {}: the build list has {} scenes", buildIndex, SceneCount()));
        return false;
    }
    UnloadScene();
    activeSceneIndex_ = buildIndex;
    activeSceneName_ = provider_->SceneName(buildIndex);
    BeginConstruction();
    bool ok = provider_->BuildScene(*this, buildIndex);
    // Runs even after a failed build, to keep the depth balanced. Objects built so far are
    // therefore woken before being unloaded again.
    EndConstruction();
    if (!ok) {
        Log::Error(Format("scene {} '{}' did not start", buildIndex, activeSceneName_));
        // The former scene is already gone and is not brought back.
        UnloadScene();
        return false;
    }
    for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i].system->SceneLoaded();
    Log::Info(Format("Scene loaded: {} {}", buildIndex, activeSceneName_));
    return true;
}

// Time and Random read the current world.

float Time::Now() { return static_cast<float>(World::Current().GetClock().time); }
float Time::Delta() { return World::Current().GetClock().deltaTime; }
float Time::UnscaledDelta() { return World::Current().GetClock().unscaledDeltaTime; }
float Time::FixedDelta() { return World::Current().GetClock().fixedDeltaTime; }
float Time::Scale() { return World::Current().GetClock().timeScale; }
// Negative scales become 0, so game time cannot run backwards.
void Time::SetScale(float scale) { World::Current().GetClock().timeScale = std::max(0.0f, scale); }
int Time::TargetFrameRate() { return World::Current().GetClock().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { World::Current().GetClock().targetFrameRate = fps; }
std::uint64_t Time::FrameCount() { return World::Current().GetClock().frameCount; }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus one: Range(0, 3) yields 0, 1 or 2. An
    // empty range returned above without a draw, leaving the random sequence where it was.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(World::Current().Rng());
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> d(min, max);
    return d(World::Current().Rng());
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace tethrix::platform
