#pragma once
// Tuning of the launcher and the thrown objects, a content asset
// (content/config/game.json). Components hold it as std::shared_ptr<const GameConfig>.

namespace tethrix::platform {
class ComponentRegistry;
}

namespace tethrix {

class GameConfig {
public:
    /// World units per second of a thrown object on its ordinary path.
    float TossObjectSpeed() const { return tossObjectSpeed; }
    /// World units per second of a thrown object on the path used against the boss.
    float BossTossObjectSpeed() const { return bossTossObjectSpeed; }
    /// World units from the hand beyond which a stretched rope breaks.
    float RopeBreakDistance() const { return ropeBreakDistance; }

private:
    friend void RegisterCoreTypes(platform::ComponentRegistry& registry);

    float tossObjectSpeed = 1.5f;
    float bossTossObjectSpeed = 4.5f;
    float ropeBreakDistance = 24.0f;
};

}  // namespace tethrix
