#pragma once
// The bot: plays a level for real, with nothing but taps at window pixels.
// It reads the scene to decide (where the enemies of the player's wave stand,
// which body parts they have, which route points are in reach, which blows
// are announced) and acts only through the input system, like a player.
//
// Each frame, once the launcher's reload gate is open and the hand may throw:
//  - a blow is due soon: hop to a route point in reach from which the player
//    faces the fight (a head rope on it), finishing a half-fired pair first;
//  - a blow is announced and no hop is taken: pull the enemy about to strike,
//    which breaks the blow off (its head tugs it, a stomper's hip drags it);
//  - a gas tank stands in reach of a group of enemies: the head rope on it and
//    the trail rope on the enemy with most others around it, so that the
//    explosion blasts them all;
//  - otherwise fire a pair: the head rope on an enemy of the current wave (the
//    hip first, which drags the whole enemy; then the head; then any part),
//    the trail rope on what to pull it to: another enemy of the wave, the
//    ground below an edge (it falls off the world), or a wall or floor.
// Before every tap the bot checks, with the launcher's own aiming sweep, that
// the tap would touch the thing it means. It uses no randomness of its own:
// with the game's seed fixed it plays the same way every time.

#include "platform/base/Handle.h"
#include "platform/base/Trackable.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tethrix {
class Actor;
class BodyPart;
class EnemyRange;
class Helicopter;
class InteractiveObject;
class LinkPoint;
class Player;
class RopeController;
class ShootGun;
class StaticBlowObject;
class StompingEnemy;
class TossObject;
}  // namespace tethrix

namespace tethrix::platform {
class Collider;
}

namespace tethrix::autoplay {

class Bot : public platform::Trackable {
public:
    /// A blow counts as close when it lands within this many seconds. A stomp
    /// (announced 1.7 s ahead) and a hand strike (1.95 s) are close at once: the
    /// rope to a far ledge flies up to 0.9 s, and the player is safe only from the
    /// hop's start. A jump stomp (2.9 s) waits, so the 1.4 s of the hop that
    /// blows do not hurt still cover it.
    static constexpr double kDangerSeconds = 2.0;
    /// Rope reach kept from the hand, below the break distance of 24 units.
    static constexpr float kReach = 21;
    /// The launcher's reload gate plus a frame: taps closer together are refused.
    static constexpr double kTapInterval = 0.5 + 1.0 / 60.0;
    /// A flying object is caught only with this much of its flight left: the head rope,
    /// the reload gate and the trail rope have to be done before it lands.
    static constexpr float kCatchSeconds = 1.6f;
    /// A throw that will land by the player and cannot be caught counts as a coming blow this
    /// many seconds ahead: a half-fired pair may have to be finished first (one tap interval),
    /// the rope to a ledge flies up to 0.9 s, the hop has to start before the object lands, and
    /// the closer the object comes the likelier it stands in the way of that rope.
    static constexpr double kThrowDangerSeconds = 4.0;

    Bot(platform::World& world, platform::InputSystem& input) : world_(world), input_(input) {}

    /// A new level scene: listens to the announcements of its enemies.
    void BeginAttempt();
    /// Decides and maybe taps; once per frame while the attempt is being played.
    void Update();

    int TapCount() const { return taps_; }

private:
    /// A thrown object in the air and the enemy that threw it.
    struct Throw {
        platform::Handle<TossObject> object;
        platform::Handle<EnemyRange> thrower;
    };
    struct Blow {
        platform::Handle<StompingEnemy> enemy;
        double at = 0;  ///< game time the blow lands
    };
    struct Aim {
        platform::Vector2 window;
        platform::Vector3 world;
        std::string what;  ///< the object the tap touches, for the debug log
        platform::Handle<BodyPart> part;  ///< the enemy's part the tap hooks, if it is one
    };
    /// A body part still attached to its enemy, and how soon the head rope goes on it (PartRank).
    struct RankedPart {
        BodyPart* part = nullptr;
        int rank = 0;
    };
    /// Which of the candidate parts to try first (0 first; -1 skips the part).
    using RankOf = std::function<int(const RankedPart&, const Actor&)>;
    /// A part the bot hooked, and its enemy's health at that moment.
    struct Try {
        platform::Handle<BodyPart> part;
        platform::Handle<Actor> actor;
        float health = 0;
        double at = 0;
    };

    /// The enemies of the wave the player stands at, alive, in wave order.
    std::vector<Actor*> WaveEnemies(const Player& player) const;
    /// On a caught boss throw, carried back to the boss.
    static bool Riding(const Player& player);
    bool BlowComing(double now) const;
    /// The enemies among `enemies` that announced a blow that has not landed yet.
    std::vector<Actor*> Striking(double now, const std::vector<Actor*>& enemies) const;
    /// A part of a striking enemy whose pull breaks off its blow (in reach of the hand and of `hooked`, if any).
    std::optional<Aim> InterruptTarget(const platform::Camera& camera, const std::vector<Actor*>& striking,
                                       const platform::Vector3& hand, const BodyPart* hooked) const;
    /// The part was hooked a while ago and its enemy has not been hurt since.
    bool Fruitless(const BodyPart& part) const;
    /// The live body parts still attached to `actor`, in hierarchy order, each collected
    /// and ranked once per search.
    const std::vector<RankedPart>& PartsOf(const Actor& actor) const;
    /// The body part a collider belongs to (its nearest above it), looked up once per search.
    const BodyPart* PartOf(const platform::Collider& collider) const;
    /// The first part, rank by rank (`rankOf`: -1 skips it) and enemy by enemy, that the
    /// aiming sweep touches in reach of the hand and `accept` (if given) takes.
    std::optional<Aim> FirstAimedPart(const platform::Camera& camera, const platform::Vector3& hand,
                                      const std::vector<Actor*>& enemies, int ranks, const RankOf& rankOf,
                                      const std::function<bool(const Aim&)>& accept = {}) const;
    std::optional<Aim> BestPart(const platform::Camera& camera, const std::vector<Actor*>& enemies,
                                const platform::Vector3& hand, const BodyPart* hooked, bool skipFruitless) const;
    /// A window pixel, over `collider`'s box on screen, whose aiming sweep touches a collider
    /// under `owner` that `touches` takes, within rope reach of the hand.
    std::optional<Aim> AimAtCollider(const platform::Camera& camera, const platform::Collider* collider,
                                     const platform::SceneObject& owner, const platform::Vector3& hand,
                                     const std::function<bool(const platform::Collider&)>& touches) const;
    /// A window pixel whose aiming sweep touches `part` within rope reach of the hand (tried
    /// around where the part shows), found once per search.
    std::optional<Aim> AimAtPart(const platform::Camera& camera, BodyPart& part, const platform::Vector3& hand) const;
    /// The best part to hook on the nearest enemies, other than `hooked`.
    std::optional<Aim> HeadRopeTarget(const platform::Camera& camera, const std::vector<Actor*>& enemies,
                                      const platform::Vector3& hand, const BodyPart* hooked) const;
    std::optional<Aim> TrailRopeTarget(const platform::Camera& camera, const std::vector<Actor*>& enemies,
                                       const std::vector<Actor*>& striking, const platform::Vector3& hand) const;
    /// A route point near the player's wave whose hop would dodge a blow.
    std::optional<Aim> HopTarget(const platform::Camera& camera, const Player& player,
                                 const std::vector<Actor*>& enemies) const;
    /// A spot in the scene to pull a part hooked at `from` toward: the ground below an edge, else a wall or floor.
    std::optional<Aim> ScenePullTarget(const platform::Camera& camera, const platform::Vector3& from) const;
    /// Ground well below, near the part: the pull leaves the enemy over a drop, and it falls to its death.
    std::optional<Aim> FallTarget(const platform::Camera& camera, const platform::Vector3& from) const;
    /// A wall, or else the floor, reached by a drag over solid ground.
    std::optional<Aim> SurfaceTarget(const platform::Camera& camera, const platform::Vector3& from) const;
    /// Thrown objects still flying forwards.
    std::vector<TossObject*> Flying() const;
    /// A throw lands within its hurt distance of the player within kDangerSeconds.
    bool ThrowComing() const;
    /// A window pixel whose aiming sweep touches the hookable `object` (a thrown object, a
    /// gas tank) in reach of the hand.
    std::optional<Aim> AimAtHookable(const platform::Camera& camera, InteractiveObject& object,
                                     const platform::Vector3& hand) const;
    /// A gas tank to hook with the head rope: one still standing, in reach, with a group of
    /// the wave's enemies its blast would catch.
    std::optional<Aim> ExplosiveTarget(const platform::Camera& camera, const std::vector<Actor*>& enemies,
                                       const platform::Vector3& hand) const;
    /// A hovering helicopter to hook with the head rope while an enemy of the wave is in its reach.
    std::optional<Aim> HelicopterTarget(const platform::Camera& camera, const std::vector<Actor*>& enemies,
                                        const platform::Vector3& hand) const;
    /// A flying object to catch with the head rope: one with time left to pull it back.
    std::optional<Aim> CatchTarget(const platform::Camera& camera, const platform::Vector3& hand) const;
    /// Where to pull a caught object: its thrower, else the nearest enemy of the wave.
    std::optional<Aim> ThrowBackTarget(const platform::Camera& camera, const TossObject& caught,
                                       const std::vector<Actor*>& enemies, const platform::Vector3& hand) const;
    /// Taps and notes why in the debug log (--verbose).
    void TapAt(const Aim& aim, std::string_view what);

    platform::World& world_;
    platform::InputSystem& input_;
    platform::Handle<Player> player_;
    platform::Handle<ShootGun> gun_;
    platform::Handle<RopeController> controller_;
    platform::Handle<platform::Camera> camera_;
    std::vector<platform::Handle<LinkPoint>> linkPoints_;
    std::vector<platform::Handle<StaticBlowObject>> explosives_;
    std::vector<platform::Handle<Helicopter>> helicopters_;
    std::vector<Blow> blows_;
    std::vector<Throw> throws_;
    std::vector<Try> tries_;
    double lastTap_ = -1e9;
    double nextSearch_ = 0;
    /// What the current search has worked out, dropped when the next one starts: nothing moves
    /// while one runs and the hand stays where it is, so an enemy's parts, a collider's part and
    /// a part's aim are the same all through it (no part is lost, no enemy dies in between).
    struct SearchMemo {
        std::unordered_map<const Actor*, std::vector<RankedPart>> parts;
        std::unordered_map<const platform::Collider*, const BodyPart*> owners;
        std::unordered_map<const BodyPart*, std::optional<Aim>> aims;
    };
    mutable SearchMemo search_;
    bool noHopNoted_ = false;  ///< the debug log said so for the blow now coming
    int taps_ = 0;
};

}  // namespace tethrix::autoplay
