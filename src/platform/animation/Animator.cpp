/*
 * Runs an animator controller as a state machine and writes the resulting pose to the bones. Bind
 * first turns the controller's names into indices and records the rest pose; after that Advance
 * steps the playing states, fires their events, tries one transition and applies the pose, in that
 * order. During a cross-fade source_ is what is being left and current_ what is being entered.
 * Event handlers can replace the controller halfway through, so bindCount_ is compared after each
 * delivery and the rest of the frame is dropped if it changed.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"

#include <cmath>
#include <unordered_map>

namespace tethrix::platform {
namespace {

const char* TypeName(ParameterType type) {
    switch (type) {
    case ParameterType::Float: return "float";
    case ParameterType::Int: return "int";
    case ParameterType::Bool: return "bool";
    case ParameterType::Trigger: return "trigger";
    }
    return "parameter";
}

}  // namespace

int Animator::StringToHash(std::string_view name) {
    // This is 32-bit FNV-1a. The cast to unsigned char gives bytes above 127 the same hash whether
    // or not plain char is signed.
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void Animator::OnCreate() { EnsureBound(); }

void Animator::OnEnable() { AnimationSystem::Of(GetWorld()).AddAnimator(this); }

void Animator::OnDisable() {
    // Looks the system up without Of, so that disabling does not create one just to leave it.
    if (auto* system = GetWorld().GetSubsystem<AnimationSystem>()) system->RemoveAnimator(this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> newController) {
    // Binds even when the controller is the same one, so this call also restarts the default state
    // and resets the parameters.
    controller = std::move(newController);
    Bind();
}

bool Animator::EnsureBound() {
    // Catches a controller written straight into the public field. An invalid one is bound too,
    // with boundValid_ false, so its error is logged once per binding and not every frame.
    if (controller.get() != bound_) Bind();
    return bound_ && boundValid_;
}

void Animator::Bind() {
    // Tells a Step or FireEvents still running further up the call stack that its state is gone.
    ++bindCount_;
    bound_ = controller.get();
    boundValid_ = false;
    values_.clear();
    valueIndex_.clear();
    speedParameters_.clear();
    conditionValues_.clear();
    bones_.clear();
    trackBones_.clear();
    current_ = {};
    source_ = {};
    if (!bound_) return;
    const AnimatorController& c = *bound_;
    if (std::string problem = c.Validate(); !problem.empty()) {
        Log::Error(Format("Animator on '{}': controller '{}' {}", Object().Name(), c.name, problem));
        return;
    }
    boundValid_ = true;

    for (std::size_t i = 0; i < c.parameters.size(); ++i) {
        const AnimatorParameter& p = c.parameters[i];
        // values_ runs parallel to the controller's parameters, and each entry fills all its
        // members whatever the type. An Int's start value is rounded, so 2.6 becomes 3.
        values_.push_back({p.type, p.defaultFloat, static_cast<int>(std::lround(p.defaultFloat)), p.defaultBool});
        valueIndex_[StringToHash(p.name)] = static_cast<int>(i);
    }
    // One entry per state; -1 stands for a state without a speed parameter.
    for (const AnimatorState& s : c.states)
        speedParameters_.push_back(s.speedParameter.empty() ? -1 : c.FindParameter(s.speedParameter));
    // The indices mirror transitions and their conditions, which spares ConditionsHold a search by
    // name every frame.
    for (const AnimatorTransition& t : c.transitions) {
        std::vector<int>& indices = conditionValues_.emplace_back();
        for (const TransitionCondition& cond : t.conditions) indices.push_back(c.FindParameter(cond.parameter));
    }

    // One bone per distinct path over all clips; a path that finds nothing is reported once.
    std::unordered_map<std::string, int> byPath;
    for (const AnimatorState& s : c.states) {
        // Added before the clip test so that trackBones_ keeps one list per state, empty for a
        // state without a clip.
        std::vector<int>& map = trackBones_.emplace_back();
        if (!s.clip) continue;
        for (const BoneTrack& track : s.clip->tracks) {
            // added is true only the first time a path is seen, so clips that animate the same
            // path share one bone. A path that was not found stays at -1.
            auto [it, added] = byPath.try_emplace(track.path, -1);
            if (added) {
                Transform* t = track.path.empty() ? &GetTransform() : GetTransform().Find(track.path);
                if (t) {
                    it->second = static_cast<int>(bones_.size());
                    // The local pose at this moment becomes the rest pose. After a change of
                    // controller that is whatever pose the bones were left in.
                    bones_.push_back({&t->Object(), t->LocalPosition(), t->LocalRotation()});
                } else {
                    Log::Warning(Format("Animator on '{}': clip '{}' animates '{}', which is not below it",
                                        Object().Name(), s.clip->name, track.path));
                }
            }
            if (it->second >= 0) {
                Bone& bone = bones_[it->second];
                // The flags gather over all clips: a bone that one clip rotates is written in
                // every state, and returns to rest in states that do not animate it.
                bone.rotates = bone.rotates || !track.rotations.empty();
                bone.moves = bone.moves || !track.positions.empty();
            }
            // Added for missing bones as well, so that index i in the map still means track i in
            // Sample.
            map.push_back(it->second);
        }
    }
    for (Pose* p : {&sourcePose_, &currentPose_, &pose_}) {
        p->positions.resize(bones_.size());
        p->rotations.resize(bones_.size());
    }
    for (std::size_t b = 0; b < bones_.size(); ++b) {
        pose_.positions[b] = bones_[b].restPosition;
        pose_.rotations[b] = bones_[b].restRotation;
    }
    current_.state = c.defaultState;
}

const Animator::Value* Animator::Find(int id, ParameterType type, const char* operation) const {
    if (boundValid_) {
        auto it = valueIndex_.find(id);
        // A parameter of another type counts as not found. This overload does not bind, so getters
        // called just after the controller field was written still read the old values.
        if (it != valueIndex_.end() && values_[it->second].type == type) return &values_[it->second];
    }
    // Each id is reported once in the animator's life; Bind does not clear the set.
    if (reportedIds_.insert(id).second)
        Log::Warning(Format("Animator on '{}': {} found no {} parameter with id {}", Object().Name(), operation,
                            TypeName(type), id));
    return nullptr;
}

Animator::Value* Animator::Find(int id, ParameterType type, const char* operation) {
    // Binding first lets a value set right after a change of controller land in the new parameters
    // instead of being wiped by the next Bind.
    EnsureBound();
    return const_cast<Value*>(std::as_const(*this).Find(id, type, operation));
}

void Animator::SetTrigger(int id) {
    // The flag stays set over frames until a transition that tests it is taken or ResetTrigger
    // clears it.
    if (Value* v = Find(id, ParameterType::Trigger, "SetTrigger")) v->flag = true;
}

void Animator::ResetTrigger(int id) {
    if (Value* v = Find(id, ParameterType::Trigger, "ResetTrigger")) v->flag = false;
}

void Animator::SetBool(int id, bool value) {
    if (Value* v = Find(id, ParameterType::Bool, "SetBool")) v->flag = value;
}

bool Animator::GetBool(int id) const {
    const Value* v = Find(id, ParameterType::Bool, "GetBool");
    return v && v->flag;
}

void Animator::SetFloat(int id, float value) {
    if (Value* v = Find(id, ParameterType::Float, "SetFloat")) v->real = value;
}

float Animator::GetFloat(int id) const {
    const Value* v = Find(id, ParameterType::Float, "GetFloat");
    return v ? v->real : 0.0f;
}

void Animator::SetInteger(int id, int value) {
    if (Value* v = Find(id, ParameterType::Int, "SetInteger")) v->integer = value;
}

int Animator::GetInteger(int id) const {
    const Value* v = Find(id, ParameterType::Int, "GetInteger");
    return v ? v->integer : 0;
}

std::string_view Animator::CurrentStateName() const {
    if (!boundValid_ || current_.state < 0) return {};
    return bound_->states[current_.state].name;
}

float Animator::NormalizedTime() const {
    if (!boundValid_ || current_.state < 0) return 0.0f;
    // The time is not wrapped: 5 s into a state of length 2 s gives 2.5, halfway through the third
    // pass.
    return static_cast<float>(current_.time / bound_->states[current_.state].Length());
}

float Animator::StateSpeed(int state) const {
    // The three factors multiply, so a state speed of 2 with a parameter of 0.5 plays at the
    // animator's own speed. A negative product plays backwards.
    float multiplier = speedParameters_[state] >= 0 ? values_[speedParameters_[state]].real : 1.0f;
    return bound_->states[state].speed * multiplier * speed;
}

void Animator::Advance(float dt) {
    if (!EnsureBound()) return;
    Interval moved;
    // A live source keeps playing and firing events while it fades out; a frozen one does not
    // move. The second Step overwrites moved, so transitions are judged by the current state's
    // interval.
    if (source_.kind == Source::Live && !Step(source_.playing, dt, moved)) return;
    if (!Step(current_, dt, moved)) return;
    // The fade ends before transitions are tried, so one taken now fades from the live state
    // instead of a frozen pose. With a duration of 0.25 and steps of 0.1 it ends on the third
    // step.
    if (source_.kind != Source::None) {
        source_.elapsed += dt;
        if (source_.elapsed >= source_.duration) source_ = {};
    }
    TryTransition(moved);
    ApplyPose();
}

bool Animator::Step(Playing& playing, float dt, Interval& moved) {
    moved.from = playing.time;
    moved.to = playing.time + static_cast<double>(dt) * StateSpeed(playing.state);
    // The first step includes its starting point, otherwise an event at time 0 would be missed.
    moved.includeFrom = !playing.started;
    playing.started = true;
    // Stored before the events fire, so a handler that asks for NormalizedTime gets the new time.
    playing.time = moved.to;
    unsigned bind = bindCount_;
    FireEvents(playing.state, moved);
    return bind == bindCount_;
}

void Animator::FireEvents(int state, const Interval& moved) {
    const AnimatorState& s = bound_->states[state];
    // Handlers may replace the controller: keep the clip alive and stop once the animator was set up again.
    std::shared_ptr<const AnimationClip> clip = s.clip;
    if (!clip || clip->events.empty()) return;
    // Standing still passes nothing, except on the first step, where an event exactly at the start
    // is still due.
    if (moved.to == moved.from && !moved.includeFrom) return;
    const double length = s.Length();
    const bool loop = s.loop;
    const unsigned bind = bindCount_;
    const auto& events = clip->events;
    const bool forward = moved.to >= moved.from;
    // The interval leaves out its start and includes its end, so an event on the border between
    // two frames fires in the first of them and not again in the next.
    auto passed = [&](double t) {
        bool afterStart = forward ? t > moved.from : t < moved.from;
        bool beforeEnd = forward ? t <= moved.to : t >= moved.to;
        return (afterStart || (moved.includeFrom && t == moved.from)) && beforeEnd;
    };
    // A looping state passes each event once per pass: pass k holds it at k·length + time.
    long long first = loop ? static_cast<long long>(std::floor(moved.from / length)) : 0;
    long long last = loop ? static_cast<long long>(std::floor(moved.to / length)) : 0;
    long long step = forward ? 1 : -1;
    for (long long k = first;; k += step) {
        for (std::size_t n = 0; n < events.size(); ++n) {
            // Backward play walks passes and events in reverse, so handlers hear them in the order
            // they are met.
            const AnimationEvent& e = events[forward ? n : events.size() - 1 - n];
            if (!passed(static_cast<double>(k) * length + e.time)) continue;
            Deliver(e.function);
            if (bind != bindCount_) return;
        }
        if (k == last) break;
    }
}

void Animator::Deliver(const std::string& function) {
    // A handler may add components; those hear the next event, not this one.
    std::vector<Component*> receivers;
    // Copied first because a handler that adds components could invalidate iteration over the
    // object's own list.
    for (const auto& c : Object().Components()) receivers.push_back(c.get());
    const ComponentRegistry& registry = ComponentRegistry::Instance();
    bool received = false;
    // The call stands before the || so that it is made for every receiver, even after one has
    // accepted the event.
    for (Component* c : receivers) received = registry.InvokeOperation(*c, function) || received;
    if (!received && reportedEvents_.insert(function).second)
        Log::Warning(Format("Animator on '{}': no component here has an operation '{}' for the animation event",
                            Object().Name(), function));
}

bool Animator::ConditionsHold(int transition) const {
    // All conditions must hold; a transition without conditions passes at once.
    const AnimatorTransition& t = bound_->transitions[transition];
    for (std::size_t i = 0; i < t.conditions.size(); ++i) {
        const TransitionCondition& c = t.conditions[i];
        const Value& v = values_[conditionValues_[transition][i]];
        float number = v.type == ParameterType::Int ? static_cast<float>(v.integer) : v.real;
        bool holds = false;
        switch (c.mode) {
        case ConditionMode::If: holds = v.flag; break;
        case ConditionMode::IfNot: holds = !v.flag; break;
        case ConditionMode::Greater: holds = number > c.threshold; break;
        case ConditionMode::Less: holds = number < c.threshold; break;
        // The threshold is a float, so it is rounded before comparing: 2.6 matches the integer 3.
        case ConditionMode::Equals: holds = v.integer == static_cast<int>(std::lround(c.threshold)); break;
        case ConditionMode::NotEqual: holds = v.integer != static_cast<int>(std::lround(c.threshold)); break;
        }
        if (!holds) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& transition, const Interval& moved) const {
    if (!transition.hasExitTime) return true;
    const AnimatorState& s = bound_->states[current_.state];
    const double length = s.Length();
    // Times become passes, the unit of exitTime: 3 s in a state of length 2 s is 1.5.
    const double from = moved.from / length;
    const double to = moved.to / length;
    const double exit = transition.exitTime;
    // A state that plays once stays past its exit time, so conditions may come true later.
    if (!s.loop) return to >= exit;
    // From 1 upwards a looping state meets the exit time once, in the step that reaches it, so the
    // conditions must hold in that same step.
    if (exit >= 1.0) return (from < exit || (moved.includeFrom && from == exit)) && to >= exit;
    // Below 1 on a looping state: at that point of every pass.
    bool crossed = std::floor(to - exit) > std::floor(from - exit);
    bool startsThere = moved.includeFrom && std::floor(from - exit) == from - exit;
    return crossed || startsThere;
}

void Animator::TryTransition(const Interval& moved) {
    const auto& transitions = bound_->transitions;
    // Any-state transitions are tried first, then those leaving the current state, each group in
    // list order. The first match wins and at most one is taken per frame.
    for (int anyState = 1; anyState >= 0; --anyState) {
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            const AnimatorTransition& t = transitions[i];
            bool fromAny = t.from == AnimatorTransition::kAnyState;
            if (fromAny != static_cast<bool>(anyState)) continue;
            if (fromAny ? (t.to == current_.state && !t.canTransitionToSelf) : t.from != current_.state) continue;
            if (!ConditionsHold(static_cast<int>(i)) || !ExitTimeReached(t, moved)) continue;
            Take(static_cast<int>(i));
            return;
        }
    }
}

void Animator::Take(int transition) {
    const AnimatorTransition& t = bound_->transitions[transition];
    // Only the triggers this transition tests are used up; others remain set for later.
    for (std::size_t i = 0; i < t.conditions.size(); ++i) {
        Value& v = values_[conditionValues_[transition][i]];
        if (v.type == ParameterType::Trigger) v.flag = false;
    }
    if (t.duration > 0.0f) {
        // Interrupting a cross-fade fades out of the pose shown last, frozen.
        if (source_.kind != Source::None) {
            source_.kind = Source::Frozen;
            // ApplyPose has not run yet this frame, so pose_ still holds what was shown last.
            // Starting from it avoids a jump and means no more than two poses are ever blended.
            sourcePose_ = pose_;
        } else {
            source_.kind = Source::Live;
            source_.playing = current_;
        }
        source_.elapsed = 0;
        source_.duration = t.duration;
    } else {
        source_ = {};
    }
    // Starts at time 0 and not yet started, so the next Step also fires events at 0. The pose
    // applied this frame is the new state's beginning, at weight 0 if there is a fade.
    current_ = Playing{t.to};
}

void Animator::Sample(const Playing& playing, Pose& pose) const {
    // Filling in the rest pose first keeps bones that this clip does not animate from holding
    // values of an earlier state.
    for (std::size_t b = 0; b < bones_.size(); ++b) {
        pose.positions[b] = bones_[b].restPosition;
        pose.rotations[b] = bones_[b].restRotation;
    }
    const AnimatorState& s = bound_->states[playing.state];
    if (!s.clip) return;
    const double length = s.Length();
    double t = playing.time;
    if (s.loop) {
        // fmod keeps the sign of the time, so backward play needs the correction: -0.5 with length
        // 2 becomes 1.5. Wrapping in double before the cast to float keeps precision in states
        // that play for long.
        t = std::fmod(t, length);
        if (t < 0) t += length;
    } else {
        // A state that plays once holds its last pose, or its first when played backwards past the
        // start.
        t = std::clamp(t, 0.0, length);
    }
    const auto& tracks = s.clip->tracks;
    const std::vector<int>& map = trackBones_[playing.state];
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (map[i] < 0) continue;
        if (!tracks[i].rotations.empty()) pose.rotations[map[i]] = tracks[i].SampleRotation(static_cast<float>(t));
        if (!tracks[i].positions.empty()) pose.positions[map[i]] = tracks[i].SamplePosition(static_cast<float>(t));
    }
}

void Animator::ApplyPose() {
    if (bones_.empty()) return;
    Sample(current_, currentPose_);
    if (source_.kind == Source::None) {
        // Swapping saves a copy; the old contents left in currentPose_ are overwritten by the next
        // Sample.
        std::swap(pose_, currentPose_);
    } else {
        if (source_.kind == Source::Live) Sample(source_.playing, sourcePose_);
        // Stays below 1 and cannot divide by zero: Take starts a fade only with a positive
        // duration, and Advance drops it once elapsed reaches that. After 0.1 of 0.25 seconds the
        // new state weighs 0.4.
        float w = source_.elapsed / source_.duration;
        for (std::size_t b = 0; b < bones_.size(); ++b) {
            pose_.positions[b] = Lerp(sourcePose_.positions[b], currentPose_.positions[b], w);
            pose_.rotations[b] = Slerp(sourcePose_.rotations[b], currentPose_.rotations[b], w);
        }
    }
    for (std::size_t b = 0; b < bones_.size(); ++b) {
        SceneObject* o = bones_[b].object.Get();
        if (!o) continue;
        Transform& t = o->GetTransform();
        // Channels that no clip animates are not written, which leaves them free for other code to
        // move.
        if (bones_[b].rotates) t.SetLocalRotation(pose_.rotations[b]);
        if (bones_[b].moves) t.SetLocalPosition(pose_.positions[b]);
    }
}

}  // namespace tethrix::platform
