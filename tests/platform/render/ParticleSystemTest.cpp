#include "platform/render/ParticleSystem.h"
#include "support/TestWorld.h"

namespace tethrix::testing {
namespace {

using namespace platform;

class ParticleSystemTest : public TestWorld {
protected:
    ParticleSystem* MakeBurst(bool looping) {
        SceneObject* o = Make("Dust");
        o->SetActive(false);
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->looping = looping;
        ps->duration = 0.5f;
        ps->startLifetime = {0.3f, 0.3f};
        ps->burstCount = 12;
        return ps;
    }
};

TEST_F(ParticleSystemTest, ABurstStopsByItselfWhenItsParticlesDied) {
    ParticleSystem* ps = MakeBurst(false);
    EXPECT_TRUE(ps->IsStopped());
    ps->Object().SetActive(true);  // plays on activation
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 12);
    StepSeconds(0.35f);
    EXPECT_EQ(ps->ParticleCount(), 0);  // lifetime over...
    EXPECT_TRUE(ps->IsPlaying());       // ...but the cycle of 0.5 s still runs
    StepSeconds(0.2f);
    EXPECT_TRUE(ps->IsStopped());
    StepSeconds(1);
    EXPECT_TRUE(ps->IsStopped());
    EXPECT_EQ(ps->ParticleCount(), 0);

    // Activated again (a pooled effect handed out again), it plays again.
    ps->Object().SetActive(false);
    ps->Object().SetActive(true);
    EXPECT_TRUE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, ALoopingSystemPlaysUntilStoppedAndThenLetsItsParticlesFinish) {
    ParticleSystem* ps = MakeBurst(true);
    ps->Object().SetActive(true);
    StepSeconds(3);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_GT(ps->ParticleCount(), 0);  // a new burst every 0.5 s
    ps->Stop();
    EXPECT_TRUE(ps->IsPlaying());       // live particles finish
    StepSeconds(0.35f);
    EXPECT_TRUE(ps->IsStopped());
    ps->Play();
    ps->Stop(true);
    EXPECT_TRUE(ps->IsStopped());
}

}  // namespace
}  // namespace tethrix::testing
