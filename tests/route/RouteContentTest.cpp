/*
 * Loads the route's templates and its test scene from the content directory and checks that they
 * work as built objects, not just that they parse. The fixture registers the engine and game types
 * before a test loads anything, because the loader needs them to create components. Template tests
 * go through Spawn(). Scene tests call BuildScene(), rebuild the navigation and step a frame
 * before they play the route, with the controllers reached through their Instance() calls.
 */
#include "app/GameTypes.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TemplateRef.h"
#include "platform/engine/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "enemies/Agress.h"
#include "flow/GameLoop.h"
#include "rope/RopeController.h"
#include "route/AgentLinkMover.h"
#include "route/EnviromentLinkPoint.h"
#include "route/FinishLinkPoint.h"
#include "route/LinkPointController.h"
#include "player/Player.h"
#include "route/RouteFixture.h"
#include "route/LinkPoint.h"
#include "route/TossLinkPoint.h"
#include "route/WaveController.h"
#include "route/WaveLinkPoint.h"

#include <functional>
#include <string>
#include <vector>

namespace tethrix {
namespace {

using platform::ContentError;
using platform::ContentLibrary;

class RouteContentTest : public testing::RouteFixture {
protected:
    RouteContentTest() : library(ROUTE_CONTENT_DIR) {
        auto& registry = platform::ComponentRegistry::Instance();
        platform::Engine::RegisterEngineTypes(registry);
        app::RegisterGameTypes(registry);
    }

    // Load errors fail the test but do not end it. A template that could not be loaded gives null,
    // so callers assert on the result before using it.
    platform::SceneObject* Spawn(const std::string& path) {
        std::vector<ContentError> errors;
        platform::TemplateRef ref = library.LoadTemplate(path, errors);
        // The streamed message is evaluated only when the expectation fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(errors.empty()) << errors.front().ToString();
        return ref ? platform::Instantiate(ref) : nullptr;
    }

    ContentLibrary library;
};

TEST_F(RouteContentTest, EachLinkPointTemplateIsItsKindWithItsMarkers) {
    struct Case {
        const char* path;
        bool vertical;
        // Each case brings its own dynamic_cast, because the lookup below goes through the base
        // LinkPoint and would accept any kind.
        std::function<bool(const LinkPoint&)> isKind;
    };
    const std::vector<Case> cases{
        {"templates/link_point_environment.json", true,
         [](const LinkPoint& p) { return dynamic_cast<const EnviromentLinkPoint*>(&p) != nullptr; }},
        {"templates/link_point_finish.json", true,
         [](const LinkPoint& p) { return dynamic_cast<const FinishLinkPoint*>(&p) != nullptr; }},
        {"templates/link_point_toss.json", false,
         [](const LinkPoint& p) { return dynamic_cast<const TossLinkPoint*>(&p) != nullptr; }},
        {"templates/link_point_wave.json", false,
         [](const LinkPoint& p) { return dynamic_cast<const WaveLinkPoint*>(&p) != nullptr; }},
    };
    Make("Player")->AddComponent<Player>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        platform::SceneObject* o = Spawn(c.path);
        ASSERT_NE(o, nullptr);
        auto* point = o->GetComponent<LinkPoint>();
        ASSERT_NE(point, nullptr);
        EXPECT_TRUE(c.isKind(*point));
        EXPECT_EQ(point->IsVertical(), c.vertical);
        // An assertion, since the next line dereferences MovePoint.
        ASSERT_TRUE(point->MovePoint && point->LookAtTarget);
        EXPECT_TRUE(point->MovePoint->GetTransform().IsChildOf(o->GetTransform()));
        // The two markers exclude each other: a vertical point has a ReturnPoint and no
        // RaycastPoint, a flat one the reverse.
        EXPECT_EQ(static_cast<bool>(point->ReturnPoint), c.vertical);
        EXPECT_EQ(static_cast<bool>(point->RaycastPoint), !c.vertical);
        EXPECT_TRUE(point->IsChecking()) << "found its platform's collider";
    }
}

TEST_F(RouteContentTest, EachEffectTemplateIsAShortBurstThatStopsByItself) {
    for (const char* path : {"templates/fx_dust.json", "templates/fx_enemy_hit.json", "templates/fx_enemy_head_hit.json",
                             "templates/fx_explosion_nova_fire.json", "templates/fx_disconnect.json",
                             "templates/fx_armor_disconnect.json", "templates/fx_body_part_disconnect.json"}) {
        SCOPED_TRACE(path);
        platform::SceneObject* o = Spawn(path);
        ASSERT_NE(o, nullptr);
        auto* particles = o->GetComponent<platform::ParticleSystem>();
        ASSERT_NE(particles, nullptr);
        // Needed for the stop checked below: a looping system would still be playing after the two
        // seconds.
        EXPECT_FALSE(particles->looping);
        Step();
        EXPECT_TRUE(particles->IsPlaying());
        StepSeconds(2);
        EXPECT_TRUE(particles->IsStopped());
    }
}

// The stomper of the fight wave is knocked out by hand here; the end-to-end
// test of the route level brings it down with ropes.
TEST_F(RouteContentTest, TestRouteIsWalkedAcrossItsGapToTheFinishOnceTheFightIsOver) {
    std::vector<ContentError> errors;
    ASSERT_TRUE(library.BuildScene(world, "scenes/test_route.json", errors)) << errors.front().ToString();
    // Done after the scene is built, so that the navigation data covers its geometry before the
    // player starts to walk.
    ASSERT_TRUE(nav.Rebuild());
    platform::SceneObject* playerRoot = world.FindObject("Player");
    ASSERT_NE(playerRoot, nullptr);
    auto* jumper = playerRoot->GetComponent<AgentLinkMover>();
    ASSERT_NE(jumper, nullptr);
    std::vector<std::string> events;
    jumper->OnStartJump.Add([&] { events.push_back("jump"); });
    jumper->OnEndJump.Add([&] { events.push_back("land"); });
    jumper->OnFullEndJump.Add([&] { events.push_back("end"); });
    GameLoop& loop = GameLoop::Instance();
    loop.OnWinGame.Add([&] { events.push_back("win"); });
    auto& waves = WaveController::Instance();
    // An assertion, because Waves()[1] is read further down.
    ASSERT_EQ(waves.Waves().size(), 3u);
    // Asked before the first frame, so the environment points must be known to the controller as
    // soon as the scene is built.
    EXPECT_NE(LinkPointController::Instance().GetNearestEnviromentLinkPoint({-4, 3, 2}), nullptr);
    auto* stomper = world.FindObject("Stomper")->GetComponent<Agress>();
    ASSERT_NE(stomper, nullptr);

    Step();
    loop.StartGame();
    Player& player = Player::Instance();
    // Waits for both conditions: the fight wave becomes current while the player is still on the
    // way to it, so the wave alone would not show the arrival.
    ASSERT_TRUE(StepUntil([&] { return player.CurrentWave() == waves.Waves()[1] && !player.IsWalking(); }, 5));
    StepSeconds(1);
    EXPECT_EQ(player.CurrentWave(), waves.Waves()[1]) << "stays while the stomper stands";
    // A hit as large as the remaining health knocks it out whatever health the scene gives it.
    stomper->Hit(stomper->Health());
    // The rest of the route runs by itself from here: the walk, the jump over the gap and the
    // finish all have to fit into twenty seconds.
    ASSERT_TRUE(StepUntil([&] { return loop.IsWinGame(); }, 20));
    // The exact list also rules out a second jump or a second win.
    EXPECT_EQ(events, (std::vector<std::string>{"jump", "land", "end", "win"}));
    EXPECT_LT(platform::Distance(playerRoot->GetTransform().Position(), {0, 0, 18}), 0.5f);
}

TEST_F(RouteContentTest, TestRouteLedgeTakesThePlayerUpWhenHookedFirst) {
    std::vector<ContentError> errors;
    ASSERT_TRUE(library.BuildScene(world, "scenes/test_route.json", errors)) << errors.front().ToString();
    ASSERT_TRUE(nav.Rebuild());
    auto* ledge = world.FindObject("Ledge")->GetComponent<LinkPoint>();
    ASSERT_NE(ledge, nullptr);
    Step();
    // The game is not started here. The rope is put in the hand and the link tried directly, so no
    // wave logic takes part in the move.
    RopeController::Instance().TrailRopeInHand();
    ASSERT_TRUE(ledge->TryLink(0));
    // Slightly longer than the two seconds a hop lasts, so the player has come to rest when its
    // position is compared.
    StepSeconds(2.1f);
    platform::SceneObject* playerRoot = world.FindObject("Player");
    EXPECT_LT(platform::Distance(playerRoot->GetTransform().Position(), ledge->MovePoint->GetTransform().Position()),
              0.05f);
    EXPECT_FALSE(ledge->IsChecking()) << "no highlight while the player stands on it";
}

}  // namespace
}  // namespace tethrix
