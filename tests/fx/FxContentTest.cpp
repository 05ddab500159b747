/*
 * Builds a world from an authored scene file and checks that its effects work without any set-up
 * in code. Loading must leave seven filled pools under [POOLS]. A dust request then takes a copy
 * out and gets it back, while the Windmill and Confetti objects work outside the pools.
 */
#include "FxFixture.h"

#include "flow/GameLoop.h"
#include "fx/FxPresenter.h"
#include "fx/Rotator.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/World.h"

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::FxFixture;

namespace {

using FxContentTest = FxFixture;

TEST_F(FxContentTest, AnAuthoredSceneBringsItsPooledEffectsAndTheEffectsOutsideThePools) {
    ContentLibrary library(FX_TEST_DATA);
    std::vector<ContentError> errors;
    ASSERT_TRUE(library.BuildScene(world, "scenes/effects.json", errors)) << errors.front().ToString();
    EXPECT_TRUE(log.Problems().empty()) << log.Problems().front();

    SceneObject* root = world.FindObject("[POOLS]");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetTransform().ChildCount(), 7);
    int pooled = 0;
    for (Transform* holder : root->GetTransform().Children())
        for (Transform* instance : holder->Children()) {
            EXPECT_FALSE(instance->Object().ActiveSelf());
            ++pooled;
        }
    // Six pools of ten and one of four.
    EXPECT_EQ(pooled, 64);

    FxPresenter::Instance().SpawnDustParticle({0, 0, 3});
    SceneObject* dust = world.FindObject("Dust");
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->GetTransform().Position(), (Vector3{0, 0, 3}));
    EXPECT_TRUE(dust->GetComponent<ParticleSystem>()->IsPlaying());
    // Just past the one-second check, at which a stopped effect returns to its pool.
    StepSeconds(1.05f);
    EXPECT_FALSE(dust->ActiveSelf());

    EXPECT_EQ(world.FindObject("Windmill")->GetComponent<Rotator>()->angle, (Vector3{0, 0, 90}));
    GameLoop::Instance().WinGame();
    EXPECT_TRUE(world.FindObject("Confetti")->GetComponent<ParticleSystem>()->IsEmitting());
}

}  // namespace
