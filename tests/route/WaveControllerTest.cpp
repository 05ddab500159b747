/*
 * Builds small wave lists in code and checks how the controller moves through them: which wave is
 * current, when the next one is announced, and what happens to the leftovers of earlier waves.
 * Waves are children of one object and their order of creation is their order of play; enemies are
 * children of their wave. The fixture's constructor opens construction and Controller() closes it,
 * so a test adds its waves and enemies first, calls Controller() once and then steps a frame.
 * After that it drives the waves through ActiveWave() or by hitting enemies.
 */
#include "enemies/Agress.h"
#include "flow/GameLoop.h"
#include "route/AgressorWave.h"
#include "route/FinishWave.h"
#include "route/RouteFixture.h"
#include "route/StartWave.h"
#include "route/WaveController.h"

#include <string>
#include <vector>

namespace tethrix {
namespace {

using platform::SceneObject;
using platform::Vector3;

// A wave that writes down when its leftovers are cleared.
class RecordingWave : public Wave {
public:
    // Must be set before any later wave is activated, since clearing writes through it without a
    // check.
    std::vector<std::string>* cleared = nullptr;
    void TryDespawnWaveItems() override {
        // The base version still runs, so IsDespawned() keeps reporting the truth for a recorded
        // wave.
        Wave::TryDespawnWaveItems();
        cleared->push_back(Object().Name());
    }
};

class WaveControllerTest : public testing::RouteFixture {
protected:
    // Everything made before Controller() comes to life together, as a loaded scene does.
    WaveControllerTest() {
        world.BeginConstruction();
        waves = Make("Waves");
        stand = Make("Stand");
        stand->GetTransform().SetPosition({0, 0, 10});
    }

    // The new wave goes to the end of the list, so the order of the calls decides its index. All
    // waves share one stand as their wave point.
    template <class W>
    W* AddWave(const std::string& name) {
        SceneObject* o = Make(name, &waves->GetTransform());
        W* wave = o->template AddComponent<W>();
        wave->wavePoint = stand;
        return wave;
    }

    /// An enemy under `wave`'s object, at `position`.
    Agress* AddEnemy(Wave& wave, const std::string& name, const Vector3& position = {0, 0, 0}) {
        SceneObject* o = Make(name, &wave.GetTransform());
        o->GetTransform().SetPosition(position);
        return o->AddComponent<Agress>();
    }

    /// Builds the controller once the waves are there; listens to OnNextWave.
    WaveController& Controller() {
        auto* controller = waves->AddComponent<WaveController>();
        // Subscribed before construction ends, so an announcement made while the world comes to
        // life would be counted too.
        controller->OnNextWave.Add([this] { nextWave.times.push_back(Now()); });
        world.EndConstruction();
        return *controller;
    }

    SceneObject* waves;
    SceneObject* stand;
    testing::Recorder nextWave;
};

TEST_F(WaveControllerTest, StartWaveIsDoneAtOnceAndAnnouncesTheNextWaveAFrameLater) {
    auto* start = AddWave<StartWave>("Start");
    auto* enemyWave = AddWave<AgressorWave>("Wave1");
    AddEnemy(*enemyWave, "Enemy");
    AddWave<FinishWave>("Finish");
    WaveController& controller = Controller();
    Step();

    ASSERT_EQ(controller.GetCurrentWave(), start);
    int activations = 0;
    start->OnActiveWave.Add([&] { ++activations; });
    start->ActiveWave();
    EXPECT_TRUE(start->AlreadyActivated());
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(nextWave.Count(), 0) << "not in the frame of the activation";
    Step();
    EXPECT_EQ(nextWave.Count(), 1);
    EXPECT_EQ(controller.GetCurrentWave(), enemyWave) << "the start wave is skipped";
    // Two further seconds show that the single announcement is not repeated.
    StepSeconds(2);
    EXPECT_EQ(nextWave.Count(), 1);
}

TEST_F(WaveControllerTest, LastDeathAnnouncesOneNextWaveOneSecondLater) {
    AddWave<StartWave>("Start");
    auto* wave = AddWave<AgressorWave>("Wave1");
    Agress* first = AddEnemy(*wave, "EnemyA");
    Agress* second = AddEnemy(*wave, "EnemyB");
    auto* other = AddWave<AgressorWave>("Wave2");
    Agress* stranger = AddEnemy(*other, "EnemyC");
    AddEnemy(*other, "EnemyD");
    AddWave<FinishWave>("Finish");
    WaveController& controller = Controller();
    int enemyDeaths = 0;
    controller.OnEnemyDead.Add([&] { ++enemyDeaths; });
    Step();
    ASSERT_EQ(wave->GetAgressorCount(), 2);

    // One of two enemies falls: the count drops to 1, the wave is not done, and two seconds of
    // waiting bring no announcement.
    first->Hit(500);
    EXPECT_EQ(wave->GetAgressorCount(), 1);
    EXPECT_FALSE(wave->AlreadyActivated());
    StepSeconds(2);
    EXPECT_EQ(nextWave.Count(), 0);

    second->Hit(500);
    const float death = Now();
    EXPECT_TRUE(wave->AlreadyActivated());
    EXPECT_EQ(enemyDeaths, 2);
    // Late reports: the same enemy again, an enemy of another wave.
    wave->AgressorDead(*second);
    wave->AgressorDead(*stranger);
    StepSeconds(0.95f);
    EXPECT_EQ(nextWave.Count(), 0);
    // Together with the 0.95 s before, this is 2.45 s after the death, long enough for a second
    // announcement to show up if a late report had caused one.
    StepSeconds(1.5f);
    ASSERT_EQ(nextWave.Count(), 1);
    EXPECT_NEAR(nextWave.times[0] - death, 1.0f, 1.5f * kFrame);
    EXPECT_EQ(enemyDeaths, 2);
    EXPECT_EQ(other->GetAgressorCount(), 2) << "another wave's enemy reported here counts nowhere";
}

TEST_F(WaveControllerTest, EnemyWaveKilledBeforeTheArrivalIsSkippedAndStillAnnounced) {
    auto* start = AddWave<StartWave>("Start");
    auto* early = AddWave<AgressorWave>("Wave1");
    Agress* enemy = AddEnemy(*early, "Enemy");
    auto* next = AddWave<AgressorWave>("Wave2");
    AddEnemy(*next, "Enemy2");
    AddWave<FinishWave>("Finish");
    WaveController& controller = Controller();
    Step();
    ASSERT_EQ(controller.GetCurrentWave(), start);
    start->ActiveWave();
    Step();
    // This announcement belongs to the start wave. The death below adds the second one.
    ASSERT_EQ(nextWave.Count(), 1);

    // Killed from afar while the player is still on its way.
    enemy->Hit(1000);
    EXPECT_TRUE(early->AlreadyActivated());
    // Just past the one-second delay that follows a wave's last death, which holds here although
    // the wave itself was not activated by an arrival.
    StepSeconds(1.1f);
    EXPECT_EQ(nextWave.Count(), 2);
    EXPECT_EQ(controller.GetCurrentWave(), next);
    // Start is 0, the wave killed early is 1, so the current wave is 2.
    EXPECT_EQ(controller.CurrentWaveId(), 2);
}

TEST_F(WaveControllerTest, FinishWaveWinsWithoutOnActiveWaveOrClearing) {
    std::vector<std::string> cleared;
    // An earlier wave that records its clearing is needed here: without one, an empty list would
    // prove nothing.
    auto* earlier = AddWave<RecordingWave>("Earlier");
    earlier->cleared = &cleared;
    auto* finish = AddWave<FinishWave>("Finish");
    Controller();
    GameLoop& loop = GameLoop::Instance();
    int wins = 0, activations = 0;
    loop.OnWinGame.Add([&] { ++wins; });
    finish->OnActiveWave.Add([&] { ++activations; });
    Step();

    finish->ActiveWave();
    EXPECT_EQ(wins, 1);
    EXPECT_TRUE(loop.IsWinGame());
    EXPECT_EQ(activations, 0);
    EXPECT_TRUE(cleared.empty());
    EXPECT_FALSE(finish->AlreadyActivated()) << "a finish wave is never done";
}

TEST_F(WaveControllerTest, ActivatingAWaveClearsEveryEarlierWaveNearestFirst) {
    struct Case {
        int activated;
        std::vector<std::string> cleared;
    };
    // The cases run one after another on the same four waves. W0 is cleared when W1 is activated
    // and listed again for W3, so an earlier clearing does not take a wave out of the walk back.
    const std::vector<Case> cases{{0, {}}, {1, {"W0"}}, {3, {"W2", "W1", "W0"}}};
    std::vector<std::string> cleared;
    std::vector<RecordingWave*> list;
    for (int i = 0; i < 4; ++i) {
        list.push_back(AddWave<RecordingWave>("W" + std::to_string(i)));
        list.back()->cleared = &cleared;
    }
    Controller();
    Step();
    for (const Case& c : cases) {
        cleared.clear();
        list[c.activated]->ActiveWave();
        EXPECT_EQ(cleared, c.cleared) << "activating W" << c.activated;
    }
    EXPECT_TRUE(list[0]->IsDespawned());
    // No later wave was activated, so the last one keeps its items.
    EXPECT_FALSE(list[3]->IsDespawned());
}

TEST_F(WaveControllerTest, ClearingShrinksPlainEnemiesAwayAndKeepsTheList) {
    auto* first = AddWave<AgressorWave>("Wave1");
    Agress* leftover = AddEnemy(*first, "Crate");
    Agress* hidden = AddEnemy(*first, "Hidden");
    // Switched off before the world comes to life, so it is not counted as an enemy of the wave:
    // the count further down is 1, for the crate alone.
    hidden->Object().SetActive(false);
    auto* second = AddWave<AgressorWave>("Wave2");
    AddEnemy(*second, "Enemy");
    AddWave<FinishWave>("Finish");
    Controller();
    Step();

    second->ActiveWave();
    // Caught in the middle of shrinking: the scale must lie strictly between 0 and 1 here, and 0.3
    // s later the object must be switched off.
    StepSeconds(0.15f);
    const float mid = leftover->GetTransform().LocalScale().x;
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 1.0f);
    StepSeconds(0.3f);
    EXPECT_FALSE(leftover->Object().ActiveSelf());
    EXPECT_EQ(hidden->GetTransform().LocalScale(), (Vector3{1, 1, 1})) << "inactive items are left alone";
    EXPECT_EQ(first->GetAgressorCount(), 1) << "the list is not changed";
    EXPECT_TRUE(first->IsDespawned());
}

TEST_F(WaveControllerTest, AggroReachesEveryEnemyOfTheActivatedWaveInOrder) {
    struct Aggressive : Agress {
        std::vector<std::string>* order = nullptr;
        // Replaces the real reaction with a note of the name, so the order of the calls can be
        // compared.
        void Aggro() override { order->push_back(Object().Name()); }
    };
    std::vector<std::string> order;
    auto* wave = AddWave<AgressorWave>("Wave1");
    for (const char* name : {"A", "B", "C"}) {
        SceneObject* o = Make(name, &wave->GetTransform());
        o->AddComponent<Aggressive>()->order = &order;
    }
    AddWave<FinishWave>("Finish");
    Controller();
    Step();
    wave->ActiveWave();
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(WaveControllerTest, PastTheLastWaveThereIsNoCurrentWaveAndNoAnnouncement) {
    auto* start = AddWave<StartWave>("Start");
    WaveController& controller = Controller();
    Step();
    start->ActiveWave();
    EXPECT_EQ(controller.GetCurrentWave(), nullptr);
    // With a single wave the index stops at 1, one past the end, and that is why there is no
    // current wave.
    EXPECT_EQ(controller.CurrentWaveId(), 1);
    // A start wave is normally announced one frame after its activation, so three frames are
    // enough to see that nothing comes.
    Step(3);
    EXPECT_EQ(nextWave.Count(), 0);
}

}  // namespace
}  // namespace tethrix
