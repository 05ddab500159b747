/*
 * Injects keys and pointer events into the InputSystem and checks what game code sees in the
 * following frames. Injected events stay queued until Step runs a frame, when the input phase
 * applies them before the Probe component records the static Input view in OnFrame. Index i of the
 * recorded frames is therefore the i-th step since the fixture was built. Further tests cover
 * delivery of presses to play area receivers and the screen size.
 */
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PlayAreaReceiver.h"
#include "support/TestWorld.h"

#include <string>
#include <vector>

using namespace tethrix::platform;
using tethrix::testing::TestWorld;

namespace {

/// Records, in each OnFrame, what game code sees through the static view.
struct Probe : Component {
    struct Seen {
        bool down, held, up, space;
        Vector2 position;
    };
    std::vector<Seen> frames;
    void OnFrame() override {
        frames.push_back({Input::GetPointerDown(), Input::GetPointer(), Input::GetPointerUp(),
                          Input::GetKeyDown("space"), Input::PointerPosition()});
    }
};

/// A launcher-like component sitting on the receiver's object.
struct TapHandler : Component, IPointerDownHandler {
    std::vector<PointerEventData> taps;
    void OnPointerDown(const PointerEventData& data) override { taps.push_back(data); }
};

class InputSystemTest : public TestWorld {
protected:
    // The probe is added before the first Step, so its frames[0] is the very first frame.
    InputSystemTest() : input(InputSystem::Install(world)) { probe = Make("probe")->AddComponent<Probe>(); }
    InputSystem& input;
    Probe* probe = nullptr;
};

TEST_F(InputSystemTest, AKeyDownIsSeenInExactlyOneFrame) {
    Step();
    // Injected as "Space" but queried as "space": key names match regardless of case.
    input.InjectKey("Space");
    EXPECT_FALSE(input.GetKeyDown("space")) << "queued events wait for the next frame's input phase";
    Step(3);
    // One step before the key and three after make four frames. The key belongs to index 1, the
    // first frame after the injection.
    ASSERT_EQ(probe->frames.size(), 4u);
    EXPECT_FALSE(probe->frames[0].space);
    EXPECT_TRUE(probe->frames[1].space);
    EXPECT_FALSE(probe->frames[2].space);
    EXPECT_FALSE(probe->frames[3].space);
    EXPECT_FALSE(Input::GetKeyDown("escape"));
}

TEST_F(InputSystemTest, PointerStatesFollowThePrimaryPointerFrameByFrame) {
    Step();  // frame 0: nothing
    input.InjectPointerDown(100, 200, 0);
    Step();  // frame 1: down
    input.InjectPointerDown(500, 500, 1);  // a second finger: not the primary pointer
    input.InjectPointerMove(500, 500, 1);
    input.InjectPointerMove(120, 210, 0);
    Step();  // frame 2: held, moved
    input.InjectPointerUp(500, 500, 1);
    Step();  // frame 3: the second finger's release changes nothing
    input.InjectPointerUp(130, 220, 0);
    Step();  // frame 4: up
    // No pointer id is given here, and the default one still acts as the primary pointer.
    input.InjectPointerDown(10, 20);
    input.InjectPointerUp(10, 20);
    Step();  // frame 5: a quick click inside one frame
    Step();  // frame 6
    input.InjectPointerDown(40, 50, 0);
    Step();  // frame 7: down
    input.InjectPointerDown(60, 70, 0);
    Step();  // frame 8: the release was lost; the same finger presses again

    struct Expect {
        bool down, held, up;
        Vector2 position;
    };
    // Rows follow the frame comments above. Down and up report what happened during a frame, held
    // the state at its end: the quick click in row 5 gives down and up but not held. In row 8 the
    // repeated press implies the lost release, so all three are true. The position survives the
    // release, as row 6 still shows (10, 20).
    const Expect expected[] = {
        {false, false, false, {0, 0}},     {true, true, false, {100, 200}},  {false, true, false, {120, 210}},
        {false, true, false, {120, 210}},  {false, false, true, {130, 220}}, {true, false, true, {10, 20}},
        {false, false, false, {10, 20}},   {true, true, false, {40, 50}},    {true, true, true, {60, 70}},
    };
    // An ASSERT, because the loop below indexes both lists up to the same length.
    ASSERT_EQ(probe->frames.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        // Adds the frame number to any failure in this pass, since the expectations share the same
        // lines.
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(probe->frames[i].down, expected[i].down);
        EXPECT_EQ(probe->frames[i].held, expected[i].held);
        EXPECT_EQ(probe->frames[i].up, expected[i].up);
        EXPECT_EQ(probe->frames[i].position, expected[i].position);
    }
}

TEST_F(InputSystemTest, APressNoInterfaceTakesReachesTheFirstEnabledPlayAreaReceiver) {
    // Created before the working receiver, so a search that ignored the enabled state would find
    // this one first.
    auto* disabled = Make("off")->AddComponent<PlayAreaReceiver>();
    disabled->SetEnabled(false);
    SceneObject* launcher = Make("launcher");
    auto* receiver = launcher->AddComponent<PlayAreaReceiver>();
    auto* handler = launcher->AddComponent<TapHandler>();
    std::vector<PointerEventData> raised;
    receiver->OnPointerDown.Add([&](const PointerEventData& d) { raised.push_back(d); });
    int disabledRaised = 0;
    disabled->OnPointerDown.Add([&](const PointerEventData&) { ++disabledRaised; });

    input.InjectPointerDown(300, 400, 0);
    input.InjectPointerUp(300, 400, 0);
    Step();

    // A single press reaches the launcher by two routes, the receiver's event and the
    // IPointerDownHandler on the same object, once each. The release in the same frame does not
    // suppress it.
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].position, (Vector2{300, 400}));
    EXPECT_EQ(raised[0].pointerId, 0);
    ASSERT_EQ(handler->taps.size(), 1u);
    EXPECT_EQ(handler->taps[0].position, (Vector2{300, 400}));
    EXPECT_EQ(disabledRaised, 0);
    // Delivery to a play area receiver does not count as the interface taking the press.
    EXPECT_FALSE(input.PressTakenByInterface());
}

TEST_F(InputSystemTest, ScreenSizeStartsAsAPortraitPhoneAndFollowsTheWindow) {
    EXPECT_EQ(Input::ScreenWidth(), InputSystem::kDefaultWidth);
    EXPECT_EQ(Input::ScreenHeight(), InputSystem::kDefaultHeight);
    // Takes effect at once, without a Step, unlike the queued key and pointer events.
    input.SetScreenSize(720, 1280);
    EXPECT_EQ(Input::ScreenWidth(), 720);
    EXPECT_EQ(Input::ScreenHeight(), 1280);
}

}  // namespace
