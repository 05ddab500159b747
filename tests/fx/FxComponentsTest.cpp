/*
 * Drives SpeedParticle, WinParticle and Rotator in a test world stepped frame by frame, 60 frames
 * to the second. The particle tests build an object whose system waits to be played, then raise
 * the event or win the game and read the system's state. The rotator test compares the final
 * rotation with a computed one.
 */
#include "FxFixture.h"

#include "flow/GameLoop.h"
#include "fx/Rotator.h"
#include "fx/SpeedParticle.h"
#include "fx/WinParticle.h"
#include "platform/scene/Time.h"

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::FxFixture;

namespace {

class FxComponentsTest : public FxFixture {
protected:
    /// An object with a particle system that waits to be played, and a T.
    template <class T>
    T* MakeWithParticles(const char* name) {
        world.BeginConstruction();
        auto* o = Make(name);
        system = o->AddComponent<ParticleSystem>();
        // Cleared inside the construction bracket, together with the other settings, so that only
        // the component under test can start the system.
        system->playOnAwake = false;
        system->duration = 5;
        system->rateOverTime = 20;
        T* t = o->AddComponent<T>();
        world.EndConstruction();
        return t;
    }
    ParticleSystem* system = nullptr;
};

TEST_F(FxComponentsTest, SpeedParticlesRunFromTheStartOfAPullToItsLanding) {
    Event<> onStartMagnetic;
    Event<Handle<LinkPoint>> onEndMagnetic;
    auto* speed = MakeWithParticles<SpeedParticle>("Speed");
    speed->Listen(onStartMagnetic, onEndMagnetic);

    onStartMagnetic.Raise();
    EXPECT_TRUE(system->IsEmitting());
    // Ten frames are 1/6 s, so a rate of 20 a second has emitted about three particles.
    Step(10);
    ASSERT_GT(system->ParticleCount(), 0);

    onEndMagnetic.Raise(nullptr);
    EXPECT_FALSE(system->IsEmitting());
    EXPECT_GT(system->ParticleCount(), 0);  // what was emitted lives out
    // Five seconds without emission let the remaining particles expire; only then does the system
    // count as stopped.
    Step(5 * 60);
    EXPECT_TRUE(system->IsStopped());
}

TEST_F(FxComponentsTest, ALandingWithoutAPullChangesNothing) {
    Event<> onStartMagnetic;
    Event<Handle<LinkPoint>> onEndMagnetic;
    auto* speed = MakeWithParticles<SpeedParticle>("Speed");
    speed->Listen(onStartMagnetic, onEndMagnetic);
    onEndMagnetic.Raise(nullptr);
    Step();
    EXPECT_TRUE(system->IsStopped());
    EXPECT_EQ(system->ParticleCount(), 0);
}

TEST_F(FxComponentsTest, WinParticlesPlayWhenTheLevelIsWon) {
    MakeWithParticles<WinParticle>("Confetti");
    Step(5);
    EXPECT_TRUE(system->IsStopped());
    GameLoop::Instance().WinGame();
    EXPECT_TRUE(system->IsEmitting());
}

TEST_F(FxComponentsTest, ARotatorTurnsAboutItsOwnAxesByAngleTimesFrameTime) {
    const struct {
        Vector3 start;
        Vector3 angle;
        int frames;
        float timeScale;
        Vector3 expectedTurn;  // about the object's own axes, in total
    } cases[] = {
        {{0, 0, 0}, {0, 90, 0}, 60, 1, {0, 90, 0}},
        {{0, 0, 0}, {0, 90, 0}, 30, 1, {0, 45, 0}},
        {{0, 90, 0}, {60, 0, 0}, 30, 1, {30, 0, 0}},
        {{0, 0, 0}, {0, 0, -120}, 60, 0.5f, {0, 0, -60}},
        {{0, 0, 0}, {0, 0, 0}, 60, 1, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "angle " << c.angle.x << "," << c.angle.y << "," << c.angle.z);
        auto* o = Make("Spinner");
        o->GetTransform().SetEulerAngles(c.start);
        o->AddComponent<Rotator>()->angle = c.angle;
        // The scale is static state shared by the whole world, so it goes back to 1 before the
        // next case.
        Time::SetScale(c.timeScale);
        Step(c.frames);
        Time::SetScale(1);
        // Multiplying the turn on the right applies it about the object's own axes. The case that
        // starts at a yaw of 90 tells this apart from a turn about the world's axes.
        EXPECT_LT(Angle(o->GetTransform().Rotation(), Euler(c.start) * Euler(c.expectedTurn)), 0.05f);
        world.DestroyImmediate(o);
    }
}

}  // namespace
