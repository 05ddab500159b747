/*
 * Steps an Animator through a simulated world and checks when clip events arrive, which state is
 * current and how bones are posed. Small helpers assemble clips, states and transitions in code,
 * and the fixture puts a receiver component on the animated object. Events reach that receiver as
 * registered operations called by name, and each one appends its name and the world clock time to
 * a list owned by the fixture. Tests set parameters, advance frames, then read the list, the
 * animator or the log. The final fixture plays controllers loaded from content files, which needs
 * the content and animation types registered first.
 */
#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "support/TestWorld.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace tethrix::platform;
using tethrix::testing::TestWorld;

namespace {

// One event as the receiver got it: the operation's name and the world clock time of the frame in
// which it ran.
struct Heard {
    std::string what;
    double time;
};
// Receivers are created by AddComponent and get no reference to the fixture, so they reach its
// list through this pointer. AnimatorTest sets it on construction and clears it on destruction;
// Note dereferences it unchecked, so events may only run while a fixture is alive.
std::vector<Heard>* gHeard = nullptr;

/// Stands in for the game's animation-event receivers.
struct EventReceiver : Component {
    void Note(const char* what) { gHeard->push_back({what, GetWorld().GetClock().time}); }
    void Begin() { Note("Begin"); }
    void Left() { Note("Left"); }
    void End() { Note("End"); }
};

// Prepare runs last so that it sees the finished events and tracks. Event times are in seconds of
// the clip, from 0 to length inclusive.
std::shared_ptr<AnimationClip> Clip(float length, std::vector<AnimationEvent> events, std::vector<BoneTrack> tracks = {}) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "clip";
    clip->length = length;
    clip->events = std::move(events);
    clip->tracks = std::move(tracks);
    clip->Prepare();
    return clip;
}

// The speedParameter argument names a controller parameter whose value multiplies speed, so a
// state at speed 2 with the parameter at 2 plays its clip four times as fast.
AnimatorState State(std::string name, std::shared_ptr<const AnimationClip> clip, bool loop, float speed = 1,
                    std::string speedParameter = "") {
    AnimatorState s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    s.loop = loop;
    s.speed = speed;
    s.speedParameter = std::move(speedParameter);
    return s;
}

// The from and to arguments are positions in the controller's states list, so reordering that list
// changes what a transition connects; from may also be kAnyState. The duration is the length of
// the cross-fade in seconds.
AnimatorTransition On(int from, int to, std::vector<TransitionCondition> conditions, float duration = 0) {
    AnimatorTransition t;
    t.from = from;
    t.to = to;
    t.conditions = std::move(conditions);
    t.duration = duration;
    return t;
}

// The exit time counts in clip lengths, not seconds: 1.0 leaves the 0.5 s Throw clip after 0.5 s
// and the 0.2 s Hit clip after 0.2 s. The condition list is empty, so time alone triggers the
// move.
AnimatorTransition AtExit(int from, int to, float exitTime) {
    AnimatorTransition t = On(from, to, {});
    t.hasExitTime = true;
    t.exitTime = exitTime;
    return t;
}

class AnimatorTest : public TestWorld {
protected:
    AnimatorTest() {
        gHeard = &heard;
        // The registry is a process-wide singleton, so each test of this fixture registers the
        // same names again. That is harmless because a repeated registration updates the existing
        // entry in place.
        ComponentRegistry::Instance()
            .Component<EventReceiver>("TestEventReceiver")
            .Operation("Begin", &EventReceiver::Begin)
            .Operation("Left", &EventReceiver::Left)
            .Operation("End", &EventReceiver::End);
    }
    ~AnimatorTest() override { gHeard = nullptr; }

    // The receiver goes on the same object as the animator, which gives clip events a component to
    // call. No frame passes in here, so a test can still set parameters before the first state
    // starts.
    Animator* Play(std::shared_ptr<AnimatorController> controller) {
        SceneObject* o = Make("Body");
        o->AddComponent<EventReceiver>();
        Animator* a = o->AddComponent<Animator>();
        a->SetController(std::move(controller));
        return a;
    }

    std::vector<double> TimesOf(const std::string& what) const {
        std::vector<double> out;
        for (const Heard& h : heard)
            if (h.what == what) out.push_back(h.time);
        return out;
    }

    std::vector<Heard> heard;
};

// With no transitions the animator stays in its single state, which leaves clip time as the only
// thing that varies in the event tests.
std::shared_ptr<AnimatorController> OneState(AnimatorState state, std::vector<AnimatorParameter> parameters = {}) {
    auto c = std::make_shared<AnimatorController>();
    c->name = "test";
    c->parameters = std::move(parameters);
    c->states = {std::move(state)};
    return c;
}

constexpr double kFrame = 1.0 / 60.0;

void ExpectTimes(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    // An event fires in the first frame that reaches its moment.
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_GE(actual[i], expected[i] - 1e-4) << i;
        EXPECT_LE(actual[i], expected[i] + kFrame + 1e-6) << i;
    }
}

TEST_F(AnimatorTest, ClipEventsFireOncePerPassAtTheirTimes) {
    Play(OneState(State("Idle", Clip(1.0f, {{0.0f, "Begin"}, {0.25f, "Left"}, {1.0f, "End"}}), true)));
    // 2.1 s covers two whole passes and 0.1 s of a third. That gives three starts and two ends,
    // but only two events at 0.25, since the third pass has not got that far.
    StepSeconds(2.1f);
    // The start and the end of a pass are one moment at the wrap; each event still fires once per pass.
    ExpectTimes(TimesOf("Begin"), {0.0, 1.0, 2.0});
    ExpectTimes(TimesOf("Left"), {0.25, 1.25});
    ExpectTimes(TimesOf("End"), {1.0, 2.0});
}

TEST_F(AnimatorTest, AFrameThatJumpsPastEventsFiresEachPassedOneInOrder) {
    Play(OneState(State("Idle", Clip(0.5f, {{0.1f, "Begin"}, {0.4f, "End"}}), true)));
    // A single 1.3 s frame spans two passes of the 0.5 s clip and 0.3 s of a third. The moments
    // passed are 0.1, 0.4, 0.6, 0.9 and 1.1; the next one, at 1.4, is still ahead, so the list
    // ends on Begin.
    world.Step(1.3f);
    std::vector<std::string> order;
    for (const Heard& h : heard) order.push_back(h.what);
    EXPECT_EQ(order, (std::vector<std::string>{"Begin", "End", "Begin", "End", "Begin"}));
}

// The expected time is 1 / (stateSpeed * multiplier), because the event sits one second into the
// clip: 0.5 * 1 gives 2 s, and 2 * 2 gives 0.25 s.
struct SpeedCase {
    float stateSpeed;
    float multiplier;
    double expected;  ///< game seconds until the event at 1 s of the clip
};

class AnimatorSpeedTest : public AnimatorTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(AnimatorSpeedTest, EventTimesScaleWithStateSpeedTimesTheSpeedParameter) {
    const SpeedCase& c = GetParam();
    AnimatorParameter multiplier{"ThrowSpeedMultilier", ParameterType::Float, 1.0f};
    // The clip must not loop: at four times the speed its 3 s are over after 0.75 s, and further
    // passes within the 4 s run would fire the event again. At half speed the same run covers 2 s
    // of the clip, still enough to reach the event.
    Animator* a = Play(OneState(State("Throw", Clip(3.0f, {{1.0f, "End"}}), false, c.stateSpeed, "ThrowSpeedMultilier"),
                                {multiplier}));
    // Set before the first frame, so the declared default of 1 never affects the timing.
    a->SetFloat(Animator::StringToHash("ThrowSpeedMultilier"), c.multiplier);
    StepSeconds(4.0f);
    ExpectTimes(TimesOf("End"), {c.expected});
}

INSTANTIATE_TEST_SUITE_P(Speeds, AnimatorSpeedTest,
                         ::testing::Values(SpeedCase{1, 1, 1.0}, SpeedCase{1, 2, 0.5}, SpeedCase{2, 1, 0.5},
                                           SpeedCase{2, 2, 0.25}, SpeedCase{0.5f, 1, 2.0}));

TEST_F(AnimatorTest, AnEventNoComponentTakesIsReportedOnceAndTheOthersStillArrive) {
    Play(OneState(State("Idle", Clip(0.5f, {{0.1f, "Missing"}, {0.2f, "Left"}}), true)));
    // In 1.6 s the 0.5 s loop passes the Left event at 0.2, 0.7 and 1.2. The unhandled event is
    // passed at least three times as well, yet may be logged once only.
    StepSeconds(1.6f);
    EXPECT_EQ(TimesOf("Left").size(), 3u);
    int reports = 0;
    // Each comparison adds 0 or 1, so the sum is the number of log lines that mention the event.
    for (const std::string& line : log.Lines()) reports += line.find("'Missing'") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

// Idle (looping) -Throw trigger-> Throw (0.5 s, once) -exit-> Idle;
// Idle -Walk bool-> Walk -Forward > 0.5-> Run -Forward < 0.5-> Walk -!Walk-> Idle.
std::shared_ptr<AnimatorController> Locomotion() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "locomotion";
    c->parameters = {{"Throw", ParameterType::Trigger},
                     {"Walk", ParameterType::Bool},
                     {"Forward", ParameterType::Float},
                     {"Hit", ParameterType::Trigger}};
    // Positions matter, because the transitions below refer to them: 0 Idle, 1 Throw, 2 Walk, 3
    // Run, 4 Hit.
    c->states = {State("Idle", Clip(1.0f, {}), true), State("Throw", Clip(0.5f, {{0.3f, "Left"}}), false),
                 State("Walk", Clip(1.0f, {}), true), State("Run", Clip(1.0f, {}), true),
                 State("Hit", Clip(0.2f, {}), false)};
    // ABrokenControllerIsReportedAndLeftStill edits the entry at index 2, the move from Idle to
    // Walk, so an entry inserted before it would change what that test breaks.
    c->transitions = {
        On(0, 1, {{"Throw", ConditionMode::If}}),
        AtExit(1, 0, 1.0f),
        On(0, 2, {{"Walk", ConditionMode::If}}),
        On(2, 0, {{"Walk", ConditionMode::IfNot}}),
        On(2, 3, {{"Forward", ConditionMode::Greater, 0.5f}}),
        On(3, 2, {{"Forward", ConditionMode::Less, 0.5f}}),
        On(AnimatorTransition::kAnyState, 4, {{"Hit", ConditionMode::If}}),
        AtExit(4, 0, 1.0f),
    };
    return c;
}

TEST_F(AnimatorTest, ATriggerStartsAStateOnceAndExitTimeEndsIt) {
    Animator* a = Play(Locomotion());
    Step();
    EXPECT_TRUE(a->IsInState("Idle"));
    a->SetTrigger("Throw");
    Step();
    EXPECT_TRUE(a->IsInState("Throw"));
    // The throw lasts 0.5 s. This wait stops short of its end, and the next 0.06 s brings the
    // total to 0.51 s, just past the exit.
    StepSeconds(0.45f);
    EXPECT_TRUE(a->IsInState("Throw"));
    StepSeconds(0.06f);
    // The trigger was used up by the first throw, so Idle stays.
    EXPECT_TRUE(a->IsInState("Idle"));
    StepSeconds(1.0f);
    EXPECT_TRUE(a->IsInState("Idle"));
    // One event from the Throw clip shows that it played once, even though Idle was back for a
    // further second in which a leftover trigger would have started it again.
    EXPECT_EQ(TimesOf("Left").size(), 1u);
}

TEST_F(AnimatorTest, BoolAndFloatConditionsMoveBetweenStates) {
    Animator* a = Play(Locomotion());
    struct Move {
        const char* parameter;
        float value;
        const char* state;
    };
    // The rows form a sequence, each starting from the state the previous one left. The row with
    // exactly 0.5 stays in Run because Less is strict; only 0.2 takes it back to Walk.
    const Move moves[] = {
        {"Walk", 1, "Walk"}, {"Forward", 0.8f, "Run"}, {"Forward", 0.5f, "Run"},
        {"Forward", 0.2f, "Walk"}, {"Walk", 0, "Idle"},
    };
    for (const Move& m : moves) {
        // The name is wrapped in a std::string because comparing two const char pointers would
        // compare addresses, not text.
        if (std::string(m.parameter) == "Walk")
            a->SetBool(m.parameter, m.value != 0);
        else
            a->SetFloat(m.parameter, m.value);
        Step();
        EXPECT_EQ(a->CurrentStateName(), m.state) << m.parameter << " = " << m.value;
    }
    EXPECT_TRUE(log.Problems().empty());
}

TEST_F(AnimatorTest, AnAnyStateTransitionInterruptsWhateverPlays) {
    Animator* a = Play(Locomotion());
    a->SetBool("Walk", true);
    a->SetFloat("Forward", 1.0f);
    // Run can only be reached through Walk, so this takes two frames: Idle to Walk, then Walk to
    // Run.
    Step(2);
    ASSERT_TRUE(a->IsInState("Run"));
    a->SetTrigger("Hit");
    Step();
    EXPECT_TRUE(a->IsInState("Hit"));
    // Walk has to be cleared before Hit ends, or Idle would move straight on to Walk and the final
    // check would fail.
    a->SetBool("Walk", false);
    StepSeconds(0.25f);
    EXPECT_TRUE(a->IsInState("Idle"));
}

TEST_F(AnimatorTest, UndeclaredParametersAreReportedOnceAndReadAsZero) {
    Animator* a = Play(Locomotion());
    a->SetFloat("Legs", 1.0f);
    a->SetFloat("Legs", 2.0f);
    EXPECT_FLOAT_EQ(a->GetFloat("Legs"), 0.0f);
    a->SetFloat("Walk", 1.0f);  // a bool, not a float
    EXPECT_FALSE(a->GetBool("Walk"));
    // One report covers both writes and the read of the undeclared name, and the other covers
    // writing a float to a bool parameter. That write is dropped, so the bool still reads false.
    EXPECT_EQ(log.Problems().size(), 2u);
}

TEST_F(AnimatorTest, BonesFollowTheClipAndCrossFadeIntoTheNextState) {
    // Tracks find their bones by a path of object names below the animated object, so these
    // strings must match the Body, Arm, Hand hierarchy built further down. The first key list
    // holds rotations and the second positions; an empty list leaves that property unkeyed.
    BoneTrack swing{"Arm/Hand", Interpolation::Slerp, {{0.0f, Euler(0, 0, 0)}, {1.0f, Euler(0, 90, 0)}}, {}};
    BoneTrack lift{"Arm", Interpolation::Linear, {}, {{0.0f, {0, 0, 0}}, {1.0f, {0, 2, 0}}}};
    BoneTrack hold{"Arm/Hand", Interpolation::Slerp, {{0.0f, Euler(0, 30, 0)}}, {}};
    auto c = std::make_shared<AnimatorController>();
    c->name = "arm";
    c->parameters = {{"Go", ParameterType::Trigger}};
    c->states = {State("Swing", Clip(1.0f, {}, {swing, lift}), false), State("Hold", Clip(1.0f, {}, {hold}), true)};
    c->transitions = {On(0, 1, {{"Go", ConditionMode::If}}, 0.2f)};

    SceneObject* body = Make("Body");
    SceneObject* arm = Make("Arm", &body->GetTransform());
    SceneObject* hand = Make("Hand", &arm->GetTransform());
    hand->GetTransform().SetLocalPosition({0, 0, 0.5f});
    Animator* a = body->AddComponent<Animator>();
    a->SetController(c);

    StepSeconds(0.5f);
    EXPECT_LT(Angle(hand->GetTransform().LocalRotation(), Euler(0, 45, 0)), 1.0f);
    // Halfway through the 1 s clip the arm has risen half of its 2 units. The tolerance covers
    // being one frame off, which is 2 / 60 or about 0.033.
    EXPECT_NEAR(arm->GetTransform().LocalPosition().y, 1.0f, 0.04f);
    EXPECT_FLOAT_EQ(hand->GetTransform().LocalPosition().z, 0.5f);  // not keyed: left alone

    // This brings the total to 1.1 s, past the end of the clip. Swing does not loop, so it holds
    // its last pose of 90 degrees and height 2, and the fade starts from known values.
    StepSeconds(0.6f);
    a->SetTrigger("Go");
    Step();
    ASSERT_TRUE(a->IsInTransition());
    Step(6);  // 0.1 s: halfway through the fade
    // Halfway between the held 90 degrees and the 30 degrees of Hold.
    EXPECT_LT(Angle(hand->GetTransform().LocalRotation(), Euler(0, 60, 0)), 1.0f);
    // Hold keys no position for the arm: the fade takes it back towards where it rested.
    EXPECT_NEAR(arm->GetTransform().LocalPosition().y, 1.0f, 0.04f);
    // With the six frames above this makes 13, one more than the 12 that a 0.2 s fade takes, so
    // rounding cannot leave the fade unfinished.
    Step(7);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_LT(Angle(hand->GetTransform().LocalRotation(), Euler(0, 30, 0)), 0.01f);
    EXPECT_NEAR(arm->GetTransform().LocalPosition().y, 0.0f, 1e-5f);
}

TEST_F(AnimatorTest, ABrokenControllerIsReportedAndLeftStill) {
    auto c = Locomotion();
    // Makes the Idle to Walk transition depend on a parameter the controller does not declare. The
    // whole controller is then refused: no state is entered, not even Idle, which does not use
    // that transition to start.
    c->transitions[2].conditions[0].parameter = "Jump";
    Animator* a = Play(c);
    Step();
    EXPECT_EQ(a->CurrentStateName(), "");
    ASSERT_FALSE(log.Problems().empty());
    EXPECT_NE(log.Problems().front().find("'Jump'"), std::string::npos);
}

}  // namespace

namespace {

class AnimatorContentTest : public AnimatorTest {
protected:
    // The base constructor has already registered the receiver's operations by now. The library
    // member is constructed before this body runs, while the registered types are needed once a
    // test loads an asset.
    AnimatorContentTest() { ComponentRegistry::Instance().RegisterAll({RegisterContentTypes, RegisterAnimationTypes}); }
    ContentLibrary library{ANIMATION_TEST_DATA};
    std::vector<ContentError> errors;
};

TEST_F(AnimatorContentTest, AControllerReadFromContentPlaysItsClipsAndEvents) {
    auto controller = library.LoadAsset<AnimatorController>("animation/hand.json", errors);
    ASSERT_TRUE(controller) << (errors.empty() ? "" : errors.front().ToString());
    SceneObject* body = Make("Body");
    SceneObject* hand = Make("Hand", &Make("Arm", &body->GetTransform())->GetTransform());
    body->AddComponent<EventReceiver>();
    Animator* a = body->AddComponent<Animator>();
    a->SetController(controller);
    a->SetFloat("ThrowSpeedMultilier", 2.0f);
    // Lets the controller enter its first state before the trigger is set, so the throw begins in
    // the frame after thrownAt.
    Step();
    a->SetTrigger("Throw");
    double thrownAt = Now();
    StepSeconds(0.25f);
    EXPECT_TRUE(a->IsInState("Throw"));
    // A quarter of a second at double speed is half a second of the clip, by which time the hand
    // must have turned clearly away from its rest rotation.
    EXPECT_GT(Angle(hand->GetTransform().LocalRotation(), kIdentity), 30.0f);
    StepSeconds(0.5f);
    EXPECT_TRUE(a->IsInState("Idle"));
    // The throw starts in the next frame; its event at 0.6 s comes 0.3 s later at double speed.
    ExpectTimes(TimesOf("Left"), {thrownAt + kFrame + 0.3});
}

TEST_F(AnimatorContentTest, AControllerThatNamesAnUndeclaredParameterIsAContentError) {
    EXPECT_FALSE(library.LoadAsset<AnimatorController>("animation/broken.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].ToString().find("'Jump'"), std::string::npos) << errors[0].ToString();
}

}  // namespace
