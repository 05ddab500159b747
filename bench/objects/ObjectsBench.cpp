// Frames of a fight with thrown objects, headless, physics included: twelve
// crates and barrels from the scene pool are thrown at the player; three of the
// ten still flying are being pulled by rope pairs toward markers far behind the
// throwers, and the other two break (EndToss) just before the timed frame, so
// that frame cuts both broken copies into pieces and knocks their loose parts
// away. Goal: at most 1.5 ms for that frame (BM_FrameWithTenInFlightThreePulledTwoBreaking).
// Counter worst_next_ms: the slowest of the 30 frames after it, while the pieces
// fall among the flights (no hitch once things have shattered).

#include "../LevelSubsystems.h"
#include "objects/ShatterObject.h"
#include "objects/TossObject.h"
#include "objects/TossObjectPresenter.h"
#include "platform/content/ContentLibrary.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerCollisionMatrix.h"
#include "platform/physics/PhysicsSettings.h"
#include "player/Player.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tethrix;
using namespace tethrix::platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kThrown = 12;
constexpr int kPulled = 3;
constexpr int kBreaking = 2;
constexpr int kFramesAfter = 30;

/// The level's objects in a world of their own: the player, the ground, the pool and its throws.
struct TossFight {
    TossFight() : content(TETHRIX_CONTENT_DIR) {
        bench::InstallLevelSubsystems(world);

        std::vector<ContentError> errors;
        std::vector<TemplateRef> throwables = {content.LoadTemplate("templates/toss_crate.json", errors),
                                               content.LoadTemplate("templates/toss_barrel.json", errors)};
        auto layers = content.LoadAsset<LayerCollisionMatrix>("physics/layers.json", errors);
        if (!errors.empty()) throw std::runtime_error(errors.front().ToString());

        world.BeginConstruction();
        world.CreateObject("Physics")->AddComponent<PhysicsSettings>()->layerMatrix = layers;
        SceneObject* ground = world.CreateObject("Ground");
        ground->GetTransform().SetPosition({0, -0.5f, 6});
        ground->AddComponent<BoxCollider>()->size = {40, 1, 40};
        Player* player = world.CreateObject("Player")->AddComponent<Player>();
        player->health = 1e6f;
        player->GetTransform().SetPosition({0, 1, 0});
        presenter = world.CreateObject("TossObjectPresenter")->AddComponent<TossObjectPresenter>();
        presenter->_tossObjects = throwables;
        world.EndConstruction();

        for (int i = 0; i < kThrown; ++i) thrown.push_back(presenter->GetTossObject());
        world.Step(kFrame);  // their first frame: kinematic, in a thrower's hand
        for (int i = 0; i < kThrown; ++i) {
            const float x = -8.25f + 1.5f * static_cast<float>(i);
            // A thrower throws from where the object is: its hand.
            thrown[i]->GetTransform().SetPosition({x, 2, 12});
            thrown[i]->Fly({x, 2, 12}, {x * 0.3f, 1, 0}, false);
        }
        for (int i = 0; i < 30; ++i) world.Step(kFrame);
        for (int i = 0; i < kPulled; ++i) {
            TossObject& object = *thrown[i];
            SceneObject* marker = world.CreateObject("Marker");
            marker->GetTransform().SetPosition(object.GetTransform().Position() + Vector3{0, 0, 40});
            object.InitMagnetic(MagneticPointData(object.GetTransform(), {0.1f, 0.2f, 0}));
            object.Magnetic(MagneticData(nullptr, marker->GetTransform(), marker->GetTransform(),
                                         marker->GetTransform().Position(), {}));
        }
        for (int i = 0; i < 2; ++i) world.Step(kFrame);
        for (int i = 0; i < kThrown; ++i)
            if (!thrown[i]->IsInPlay()) throw std::runtime_error("throw " + std::to_string(i) + " ended before the timed frame");
    }

    /// Ends the last two throws as a collision would, then runs the frame that cuts their broken copies.
    void BreakFrame() {
        for (int i = kThrown - kBreaking; i < kThrown; ++i) thrown[i]->EndToss();
        world.Step(kFrame);
    }

    int Pieces() const {
        int pieces = 0;
        for (const ShatterObject* s : world.FindAll<ShatterObject>())
            pieces += s->shatterTool && s->shatterTool->generation >= 2;
        return pieces;
    }

    World world{99};
    ContentLibrary content;
    TossObjectPresenter* presenter = nullptr;
    std::vector<TossObject*> thrown;
};

void BM_FrameWithTenInFlightThreePulledTwoBreaking(benchmark::State& state) {
    // The fight has no effects presenter, launcher or themes: their complaints are not the subject.
    Log::SetConsole(false);
    double worstNext = 0;
    int pieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<TossFight> fight;
        fight.emplace();
        state.ResumeTiming();
        fight->BreakFrame();
        state.PauseTiming();
        pieces = fight->Pieces();
        if (pieces < 2 * kBreaking) state.SkipWithError("the broken copies were not cut into pieces");
        for (int i = 0; i < kFramesAfter; ++i) {
            const auto start = std::chrono::steady_clock::now();
            fight->world.Step(kFrame);
            worstNext = std::max(worstNext, std::chrono::duration<double, std::milli>(
                                                std::chrono::steady_clock::now() - start).count());
        }
        fight.reset();
        state.ResumeTiming();
    }
    Log::SetConsole(true);
    state.counters["pieces"] = pieces;
    state.counters["worst_next_ms"] = worstNext;
}
BENCHMARK(BM_FrameWithTenInFlightThreePulledTwoBreaking)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
