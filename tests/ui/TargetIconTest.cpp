// Markers that follow the scene, the floor highlight and the swinging arrow.

#include "TutorialFixture.h"

#include "ui/ArrowPanel.h"

#include <gtest/gtest.h>

namespace tethrix::testing {
namespace {

// Runs the world for measured stretches of time and compares what is drawn with numbers worked out
// beforehand. Marker positions are checked against the camera's own projection of the target
// point, while fades, pulses and swings are checked at chosen moments of their cycle. Each wait
// adds to the ones before it, so an expected value depends on all the time stepped since the
// animation began. Tolerances are loose in the middle of a movement and tight or exact where it
// should have come to rest.
class TargetIconTest : public TutorialFixture {
protected:
    platform::SceneObject* MakePoint(const platform::Vector3& position) {
        platform::SceneObject* o = Make("Point");
        o->GetTransform().SetPosition(position);
        return o;
    }
    // Degrees about z, the axis that turns an element in the plane of the screen. Compare it
    // through DeltaAngle, because equal turns can differ by 360.
    static float Turn(const TargetIcon& icon) { return icon.GetTransform().LocalEulerAngles().z; }
    static float Size(const TargetIcon& icon) { return icon.GetTransform().LocalScale().x; }
};

TEST_F(TargetIconTest, AMarkerSitsWhereTheCameraSeesItsTargetPlusTheOffsetEveryFrame) {
    platform::SceneObject* target = MakePoint({1, 1, 8});
    TargetIcon* icon = markers->AddTarget(target->GetTransform(), {0, 0.5f, 0}, 2);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetTransform().Parent(), &markers->Object().GetTransform()) << "under the canvas";
    EXPECT_EQ(Size(*icon), 2);
    EXPECT_EQ(Alpha(*icon), 0) << "made hidden";
    // The target at y = 1 plus an offset of 0.5 gives the world point y = 1.5. No frame has been
    // stepped yet, so AddTarget itself has to place the marker.
    const platform::Vector2 at = SeenAt({1, 1.5f, 8});
    EXPECT_NEAR(ScreenPosition(*icon).x, at.x, 0.5f) << "placed at once";
    EXPECT_NEAR(ScreenPosition(*icon).y, at.y, 0.5f);

    target->GetTransform().SetPosition({-2, 0, 6});
    // The offset has to be added again to the new position: y = 0 becomes 0.5.
    Step();
    EXPECT_NEAR(ScreenPosition(*icon).x, SeenAt({-2, 0.5f, 6}).x, 0.5f);
    EXPECT_NEAR(ScreenPosition(*icon).y, SeenAt({-2, 0.5f, 6}).y, 0.5f);

    // Retargeted, it leaves the first target alone.
    platform::SceneObject* other = MakePoint({2, 2, 9});
    icon->SetTarget(other->GetTransform(), {0, 0, 0}, 1);
    // Moving the old target after the switch would drag the marker along if it were still being
    // followed.
    target->GetTransform().SetPosition({0, 0, 5});
    Step();
    EXPECT_NEAR(ScreenPosition(*icon).x, SeenAt({2, 2, 9}).x, 0.5f);
    EXPECT_EQ(Size(*icon), 1);

    // A destroyed target leaves the marker where it last was.
    const platform::Vector2 last = ScreenPosition(*icon);
    world.Destroy(other);
    // With nothing left to follow, the position must match exactly, so no tolerance is allowed
    // here.
    Step(2);
    EXPECT_EQ(ScreenPosition(*icon), last);
}

TEST_F(TargetIconTest, AShownMarkerFadesInAndPulsesHalfATurnAndHalfAgainItsSizeUntilDisabled) {
    TargetIcon* icon = markers->AddTarget(MakePoint({0, 1, 8})->GetTransform(), {0, 0, 0}, 2);
    icon->Show();
    EXPECT_TRUE(icon->IsShown());
    // Half of the 0.2 s fade. The wide band from 0.2 to 0.8 only asks that the fade is under way,
    // whatever the frame length.
    StepSeconds(0.1f);
    EXPECT_GT(Alpha(*icon), 0.2f);
    EXPECT_LT(Alpha(*icon), 0.8f);
    // Now 0.5 s since Show, the peak of a one-second pulse: scale factor 2 times 1.5 is 3.
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(Alpha(*icon), 1) << "in over 0.2 s";
    EXPECT_NEAR(Size(*icon), 3, 0.05f) << "1.5 times the scale factor at half a second";
    // Now 0.95 s. Stopping just short of the full second keeps the check away from the moment the
    // pulse restarts.
    StepSeconds(0.45f);
    EXPECT_LT(Size(*icon), 2.3f) << "and nearly back at one second";
    // The shortest difference from 0 is at most 180 either way, so the absolute value accepts a
    // turn in either direction.
    EXPECT_GT(std::abs(platform::DeltaAngle(Turn(*icon), 0)), 150) << "nearly half a turn by then";
    // Now 1.5 s, the middle of the second pulse, so the size is back at its peak.
    StepSeconds(0.55f);
    EXPECT_NEAR(Size(*icon), 3, 0.1f) << "the pulse starts over";

    icon->Disable(false);
    EXPECT_FALSE(icon->IsShown());
    // Read before any frame runs after Disable, so a pulse that went on during the fade would show
    // as a different turn.
    const float turnAtStop = Turn(*icon);
    StepSeconds(0.3f);
    EXPECT_EQ(Alpha(*icon), 0) << "out over 0.2 s";
    EXPECT_EQ(Turn(*icon), turnAtStop) << "the pulse stopped at once";
    Step(2);
    EXPECT_TRUE(icon->Object().ActiveInHierarchy()) << "kept, hidden";

    icon->Show();
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(Alpha(*icon), 1) << "and shown again";
}

TEST_F(TargetIconTest, AMarkerDisabledWithDestructionIsGoneOnceItHasFadedOut) {
    // A handle tests false once its marker is destroyed, which a plain pointer could not tell.
    platform::Handle<TargetIcon> icon = markers->AddTarget(MakePoint({0, 1, 8})->GetTransform(), {0, 0, 0}, 1);
    icon->Show();
    StepSeconds(0.3f);
    icon->Disable(true);
    StepSeconds(0.1f);
    ASSERT_TRUE(icon) << "still fading";
    EXPECT_GT(Alpha(*icon), 0);
    // Now 0.3 s after Disable, past the 0.2 s fade, so the marker has been destroyed and not
    // merely hidden.
    StepSeconds(0.2f);
    EXPECT_FALSE(icon);
}

TEST_F(TargetIconTest, AHandlerWithoutAMarkerTemplateMakesNoMarker) {
    // An empty template makes AddTarget return null and log exactly one problem, which is cleared
    // once it has been counted.
    markers->_targetIconPrefab = {};
    EXPECT_EQ(markers->AddTarget(), nullptr);
    ASSERT_EQ(log.Problems().size(), 1u);
    log.Clear();
}

// Every material of the floor pulses, and every one of them fades out when the
// pulse stops (not only each renderer's first).
TEST_F(TargetIconTest, TheFloorHighlightPulsesAndStopsOnEveryMaterial) {
    highlight->StartHighLight();
    StepSeconds(1.0f);
    for (float amount : Flash()) EXPECT_NEAR(amount, 0.5f, 0.02f) << "up in a second";
    // Now 1.5 s: the amount climbed to 0.5 in the first second and is halfway down again, at 0.25.
    StepSeconds(0.5f);
    for (float amount : Flash()) EXPECT_NEAR(amount, 0.25f, 0.03f) << "on its way back";
    highlight->StopHighLight();
    // The pulse counts as stopped at once, although the flash amounts still need their 0.2 s to
    // fade.
    EXPECT_FALSE(highlight->IsPulsing());
    StepSeconds(0.3f);
    for (float amount : Flash()) EXPECT_EQ(amount, 0.0f) << "every material faded out in 0.2 s";

    highlight->SetHighLightColor(platform::Color{0.2f, 0.5f, 1, 1});
    for (platform::Material* m : highlight->GetComponentInChildren<platform::MeshRenderer>()->materials())
        EXPECT_EQ(m->GetColor("_FlashColor"), (platform::Color{0.2f, 0.5f, 1, 1}));
}

TEST_F(TargetIconTest, TheArrowSwingsBetweenItsAnglesUntilSpaceStopsIt) {
    world.BeginConstruction();
    platform::SceneObject* panel = Make("ArrowPanel");
    platform::SceneObject* arrow = Make("Arrow", &panel->GetTransform());
    auto* swing = panel->AddComponent<ArrowPanel>();
    swing->arrow = arrow;
    world.EndConstruction();
    // Expresses the angle as a signed turn from 0, so that 306.5 degrees reads as -53.5.
    auto angle = [&] { return platform::DeltaAngle(0, arrow->GetTransform().LocalEulerAngles().z); };
    // No frame has run since construction ended, so the panel has to set the starting angle by
    // itself.
    EXPECT_NEAR(angle(), 53.5f, 0.01f);
    // One swing from 53.5 to -53.5 takes 2.5 s, so the arrow passes 0 after 1.25 s.
    StepSeconds(1.25f);
    EXPECT_NEAR(angle(), 0, 2) << "half-way at half the swing";
    StepSeconds(1.25f);
    EXPECT_NEAR(angle(), -53.5f, 0.5f);
    StepSeconds(2.5f);
    EXPECT_NEAR(angle(), 53.5f, 0.5f) << "and back";
    // Moves the arrow off its turning point, so that the key stops it in the middle of a swing.
    StepSeconds(0.6f);
    input.InjectKey("space");
    Step();
    // Taken after the frame that handles the key. From here the angle must stay exactly the same.
    const float stopped = angle();
    EXPECT_FALSE(swing->IsSwinging());
    StepSeconds(1);
    EXPECT_EQ(angle(), stopped);
}

}  // namespace
}  // namespace tethrix::testing
