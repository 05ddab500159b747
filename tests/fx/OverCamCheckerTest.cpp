/*
 * Checks OverCamChecker, which looks at its registered objects every half second and tells those
 * that have left the camera's view sideways. Watch places a probe by viewport coordinates and
 * registers it with an offset; the tests then step time and read the probe's call count and the
 * checker's remaining records. A record is dropped once its object has been told or is gone, and
 * it waits while there is no camera.
 */
#include "FxFixture.h"

#include "fx/OverCamChecker.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::FxFixture;

namespace {

/// Counts what the checker tells it; may register itself again when told.
class OverCamProbe : public Component, public IOverCam {
public:
    void OverCamActivate() override {
        ++calls;
        // This adds a record while the checker is still in the middle of its pass.
        if (registerAgain) OverCamChecker::Instance().AddOverCamObject({this, GetTransform(), 0});
    }
    int calls = 0;
    bool registerAgain = false;
};

class OverCamCheckerTest : public FxFixture {
protected:
    OverCamCheckerTest() {
        world.AddSubsystem<RenderSystem>(world, 540, 960);
        camera = Make("Main Camera")->AddComponent<Camera>();
    }

    /// A probe at viewport x (mid-height, 10 units ahead), watched with `offset`.
    OverCamProbe* Watch(float viewportX, float offset) {
        auto* probe = Make("Watched")->AddComponent<OverCamProbe>();
        // The side edges lie at viewport x 0 and 1, so -1 is a full screen width to the left of
        // the view.
        probe->GetTransform().SetPosition(camera->ViewportToWorldPoint({viewportX, 0.5f, 10}));
        OverCamChecker::Instance().AddOverCamObject({probe, probe->GetTransform(), offset});
        return probe;
    }

    Camera* camera = nullptr;
};

TEST_F(OverCamCheckerTest, AnObjectIsToldOnceWhenItIsMoreThanATenthPlusItsOffsetBeyondASideEdge) {
    // The limits are -(0.1 + offset) and 1.1 + offset. With an offset of 0.25 they are -0.35 and
    // 1.35, so 1.3 is kept and 1.4 is reported.
    const struct {
        float x, offset;
        bool reported;
    } cases[] = {
        {0.5f, 0, false},   {-0.05f, 0, false}, {-0.15f, 0, true},    {1.05f, 0, false},   {1.15f, 0, true},
        {1.3f, 0.25f, false}, {1.4f, 0.25f, true}, {-0.3f, 0.25f, false}, {-0.4f, 0.25f, true},
    };
    OverCamChecker& checker = OverCamChecker::Instance();
    std::vector<OverCamProbe*> probes;
    for (const auto& c : cases) probes.push_back(Watch(c.x, c.offset));

    // Several checks run in this time, so a count of exactly one shows that a told object is not
    // told again.
    StepSeconds(3);
    int kept = 0;
    for (std::size_t i = 0; i < probes.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "x " << cases[i].x << " offset " << cases[i].offset);
        EXPECT_EQ(probes[i]->calls, cases[i].reported ? 1 : 0);
        kept += !cases[i].reported;
    }
    EXPECT_EQ(static_cast<int>(checker.OverCamDatas().size()), kept);
}

TEST_F(OverCamCheckerTest, HeightAndDepthAreNotTested) {
    auto* above = Make("Above")->AddComponent<OverCamProbe>();
    // Two screen heights above the top edge, but in the middle sideways.
    above->GetTransform().SetPosition(camera->ViewportToWorldPoint({0.5f, 3, 10}));
    auto* behind = Make("Behind")->AddComponent<OverCamProbe>();
    behind->GetTransform().SetPosition({0, 0, -20});
    OverCamChecker::Instance().AddOverCamObject({above, above->GetTransform(), 0});
    OverCamChecker::Instance().AddOverCamObject({behind, behind->GetTransform(), 0});
    StepSeconds(2);
    EXPECT_EQ(above->calls, 0);
    EXPECT_EQ(behind->calls, 0);
}

TEST_F(OverCamCheckerTest, TheCheckRunsEveryHalfSecondFromTheCheckersCreation) {
    OverCamChecker::Instance();  // the first check ran at once, over nothing
    OverCamProbe* probe = Watch(0.5f, 0);
    StepSeconds(0.2f);
    // Moved out at 0.2 s, between two checks, so it goes unnoticed until the one at 0.5 s.
    probe->GetTransform().SetPosition(camera->ViewportToWorldPoint({-0.5f, 0.5f, 10}));
    StepSeconds(0.25f);  // 0.45 s
    EXPECT_EQ(probe->calls, 0);
    StepSeconds(0.1f);  // 0.55 s
    EXPECT_EQ(probe->calls, 1);
    StepSeconds(2);
    EXPECT_EQ(probe->calls, 1);
}

TEST_F(OverCamCheckerTest, AGoneObjectIsDroppedUntoldAndTheOthersAreStillWatched) {
    OverCamProbe* gone = Watch(-1, 0);
    OverCamProbe* other = Watch(2, 0);
    // Destroyed before the next check, while its record is still in the list.
    world.DestroyImmediate(&gone->Object());
    StepSeconds(1);
    EXPECT_EQ(other->calls, 1);
    EXPECT_TRUE(OverCamChecker::Instance().OverCamDatas().empty());
    EXPECT_TRUE(log.Problems().empty());
}

TEST_F(OverCamCheckerTest, AnObjectToldCanRegisterAgainFromTheCall) {
    OverCamProbe* probe = Watch(-1, 0);
    probe->registerAgain = true;
    StepSeconds(0.6f);
    // Only the check at 0.5 s has run. The record added from the call waits for the next check
    // instead of being handled in the same pass, which would have raised the count further.
    EXPECT_EQ(probe->calls, 1);
    probe->registerAgain = false;
    StepSeconds(0.5f);
    EXPECT_EQ(probe->calls, 2);
    // The second call did not register again, so nothing is left to watch.
    EXPECT_TRUE(OverCamChecker::Instance().OverCamDatas().empty());
}

TEST_F(OverCamCheckerTest, WithoutACameraTheRecordsWait) {
    world.DestroyImmediate(&camera->Object());
    auto* probe = Make("Watched")->AddComponent<OverCamProbe>();
    // Far to the side, so it would be reported if there were a camera to measure against.
    probe->GetTransform().SetPosition({-100, 0, 10});
    OverCamChecker::Instance().AddOverCamObject({probe, probe->GetTransform(), 0});
    StepSeconds(2);
    EXPECT_EQ(probe->calls, 0);
    EXPECT_EQ(OverCamChecker::Instance().OverCamDatas().size(), 1u);
}

}  // namespace
