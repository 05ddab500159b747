#include "autoplay/Bot.h"

#include "autoplay/ScreenTaps.h"
#include "bodyparts/Armor.h"
#include "bodyparts/BigMagneticBodyPart.h"
#include "bodyparts/BodyPart.h"
#include "bodyparts/DisconnectedPart.h"
#include "bodyparts/MagneticBodyPart.h"
#include "enemies/Actor.h"
#include "enemies/EnemyRange.h"
#include "enemies/HandStompingEnemy.h"
#include "enemies/StompingEnemy.h"
#include "helicopter/Helicopter.h"
#include "helicopter/HelicopterPart.h"
#include "objects/InteractiveObject.h"
#include "objects/StaticBlowObject.h"
#include "objects/TossObject.h"
#include "objects/TossObjectHandler.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/Player.h"
#include "player/ShootGun.h"
#include "rope/Rope.h"
#include "rope/RopeController.h"
#include "route/AgressorWave.h"
#include "route/LinkPoint.h"
#include "route/PointLinkMover.h"
#include "route/Wave.h"

#include <algorithm>
#include <array>

namespace tethrix::autoplay {

using platform::Vector2;
using platform::Vector3;

namespace {

/// A target's box on screen is tried at its centre, then at kAimGrid² points over it.
constexpr int kAimGrid = 4;
/// Route points are hopped to when they lie this near the stand point of the player's wave...
constexpr float kHopRange = 10;
/// ...or this near every enemy of the wave, which stay in rope reach from there.
constexpr float kFightFromPoint = 16;
/// The player lands facing a route point's look target: the wave's enemies have to lie
/// within this many degrees of that direction to stay in view (and in aim) from there.
constexpr float kViewHalfAngle = 30;

/// Grid of the scene sweep that looks for a spot to pull an enemy to.
constexpr int kSweepColumns = 12;
constexpr int kSweepRows = 20;
/// A spot this far below the hooked part is the ground beyond an edge: the pull throws the enemy off the world.
constexpr float kFallDrop = 3;
/// An enemy whose hip ends this far below where it stood dies of the fall (the game's rule is 2 units).
constexpr float kDeathDrop = 2.5f;
/// Directions and distances around a hooked part searched for a drop.
constexpr int kFallDirections = 16;
constexpr std::array<float, 5> kFallReaches = {2.5f, 4, 6, 8, 10};
/// How far down the ground is looked for.
constexpr float kGroundProbe = 60;
/// Floor this far below the hooked part under a drag is a gap.
constexpr float kGapDepth = 1.5f;
/// How near the aimed ground the aiming sweep has to land.
constexpr float kSpotTolerance = 0.75f;
/// How far below a dragged hip its legs hang.
constexpr float kLegLength = 0.8f;
/// A spot no lower than this below the hooked part is on a wall.
constexpr float kWallDrop = 0.6f;
/// A part hooked this long ago whose enemy has not been hurt since is not worth another try yet.
constexpr double kFruitlessSeconds = 3;
/// How near its target a pull stops (the parts' authored rope distance is 5).
constexpr float kPullEnd = 5;
/// Added to the longest sweep that can touch something in reach: the ray starts at the near
/// plane, and the sweep's sphere touches a little before its centre gets there.
constexpr float kSweepMargin = 1;
/// Seconds between two searches of the scene that found nothing to tap.
constexpr double kSearchPause = 0.1;
/// Seconds a blow stays remembered after it landed.
constexpr double kBlowMemory = 1;

/// How far from a collider's box the aiming sweep's touch can lie: the sweep's sphere, plus
/// what Bullet's margins and contact tolerance leave over. Used only to rule sweeps out.
constexpr float kTouchSlack = ShootGun::kAimSphereRadius + 0.25f;

/// The box around every live collider under `owner` that `touches` takes, grown by
/// kTouchSlack: a touch on any of them lies in it, and a sweep whose line misses it touches
/// none of them. Nothing when no such collider is live.
std::optional<platform::Bounds> TouchableBox(const platform::SceneObject& owner,
                                             const std::function<bool(const platform::Collider&)>& touches) {
    std::optional<platform::Bounds> box;
    for (const platform::Collider* collider : owner.GetComponentsInChildren<platform::Collider>()) {
        if (!collider->IsActiveAndEnabled() || !touches(*collider)) continue;
        const platform::Bounds bounds = collider->Bounds();
        if (box) box->Encapsulate(bounds);
        else box = bounds;
    }
    if (box) *box = {box->min - Vector3(kTouchSlack), box->max + Vector3(kTouchSlack)};
    return box;
}

/// How far along the ray, within `length` of its origin, it leaves the box; nothing when it
/// does not pass through the box there (slab test).
std::optional<float> RayLeavesBox(const platform::Ray& ray, const platform::Bounds& box, float length) {
    float enter = 0, leave = length;
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = ray.origin[axis], direction = ray.direction[axis];
        if (std::abs(direction) < 1e-8f) {
            if (origin < box.min[axis] || origin > box.max[axis]) return std::nullopt;
            continue;
        }
        float near = (box.min[axis] - origin) / direction, far = (box.max[axis] - origin) / direction;
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave) return std::nullopt;
    }
    return leave;
}

/// Which parts to hook first: a pull on the hip (it drags the whole enemy) or
/// on the head (it tugs it) hurts at once; limbs come off after a few pulls,
/// and the second lost limb kills; a plain part is only pulled along, and
/// armour falls off without a hurt.
int PartRank(const BodyPart& part) {
    if (dynamic_cast<const MagneticBodyPart*>(&part) || dynamic_cast<const BigMagneticBodyPart*>(&part)) return 0;
    if (dynamic_cast<const DisconnectedPart*>(&part)) return 1;
    if (dynamic_cast<const Armor*>(&part)) return 3;
    return 2;
}
constexpr int kPartRanks = 4;

/// Which parts to pull to break off an enemy's coming blow, or -1 if a pull there does not:
/// a tug (the head, a big enemy's hip) stops every attack; a drag of the hip makes the enemy
/// lose control, which stops a stomp but not a hand strike.
int InterruptRank(const BodyPart& part, const Actor& actor) {
    if (dynamic_cast<const BigMagneticBodyPart*>(&part)) return 0;
    if (dynamic_cast<const MagneticBodyPart*>(&part) && !dynamic_cast<const HandStompingEnemy*>(&actor)) return 1;
    return -1;
}
constexpr int kInterruptRanks = 2;

std::string NameOf(const platform::RaycastHit& hit) {
    const platform::SceneObject& object = hit.collider->Object();
    const Actor* actor = object.GetComponentInParent<Actor>();
    return actor && &actor->Object() != &object ? actor->Object().Name() + "/" + object.Name() : object.Name();
}

/// Whether a part dragged in a straight line from `from` to `to` gets there:
/// nothing but enemies may stand in the way.
bool PullIsClear(const Vector3& from, const Vector3& to) {
    const float length = platform::Distance(from, to);
    if (length < 0.01f) return true;
    for (const platform::RaycastHit& hit : platform::Physics::RaycastAll(platform::Ray(from, to - from), length))
        if (hit.collider && !hit.collider->GetComponentInParent<Actor>()) return false;
    return true;
}

/// How many of `enemies` (`at` itself among them) stand within `radius` of `at`.
long CaughtByBlast(const Actor& at, const std::vector<Actor*>& enemies, float radius) {
    return std::count_if(enemies.begin(), enemies.end(), [&](const Actor* other) {
        return platform::Distance(other->GetTransform().Position(), at.GetTransform().Position()) <= radius;
    });
}

/// `enemies` ordered for the trail rope of a hooked gas tank: the one with the most others
/// within the tank's blast first.
std::vector<Actor*> BlastOrder(const StaticBlowObject& tank, const std::vector<Actor*>& enemies) {
    std::vector<Actor*> order = enemies;
    std::stable_sort(order.begin(), order.end(), [&](const Actor* a, const Actor* b) {
        return CaughtByBlast(*a, enemies, tank.blowUpRadius) > CaughtByBlast(*b, enemies, tank.blowUpRadius);
    });
    return order;
}

/// The first surface straight below `point` (from a little above it), if any.
std::optional<Vector3> GroundBelow(const Vector3& point) {
    platform::RaycastHit hit;
    const Vector3 top = point + Vector3{0, 0.5f, 0};
    for (const platform::RaycastHit& h : platform::Physics::RaycastAll(platform::Ray(top, {0, -1, 0}), kGroundProbe))
        if (h.collider && !h.collider->GetComponentInParent<Actor>() && (!hit.collider || h.distance < hit.distance)) hit = h;
    if (!hit.collider) return std::nullopt;
    return hit.point;
}

/// Whether the floor stays under a drag from `from` to `to` (no gap on the way).
bool GroundAllAlong(const Vector3& from, const Vector3& to) {
    const float length = platform::Distance(from, to);
    for (float along = 1; along < length; along += 1) {
        const Vector3 p = from + (to - from) * (along / length);
        std::optional<Vector3> ground = GroundBelow(p);
        if (!ground || ground->y < from.y - kGapDepth) return false;
    }
    return true;
}

/// A spot of the scene itself that a rope may pull an enemy to: not an enemy,
/// not the player, not a throwable, a hookable object or a loose body.
bool IsSceneSpot(const platform::RaycastHit& hit) {
    const platform::SceneObject& object = hit.collider->Object();
    return !object.GetComponentInParent<BodyPart>() && !object.GetComponentInParent<Actor>() &&
           !object.GetComponentInParent<Player>() && !object.GetComponentInParent<InteractiveObject>() &&
           object.Layer() != BodyPart::kTossObjectLayer && !hit.rigidbody;
}

/// Whether the enemies are ahead of the player once a hop onto `point` lands.
bool FacesEnemies(const LinkPoint& point, const std::vector<Actor*>& enemies) {
    if (enemies.empty() || !point.MovePoint || !point.LookAtTarget) return true;
    const Vector3 stand = point.MovePoint->GetTransform().Position();
    Vector3 centre{0, 0, 0};
    for (const Actor* enemy : enemies) centre = centre + enemy->GetTransform().Position();
    centre = centre * (1.0f / static_cast<float>(enemies.size()));
    const Vector3 look = point.LookAtTarget->GetTransform().Position() - stand;
    const Vector3 toward = centre - stand;
    return platform::Angle(Vector3{look.x, 0, look.z}, Vector3{toward.x, 0, toward.z}) <= kViewHalfAngle;
}

}  // namespace

void Bot::BeginAttempt() {
    blows_.clear();
    throws_.clear();
    // The thrower is the one whose hand the object has just left.
    std::vector<platform::Handle<EnemyRange>> throwers;
    for (EnemyRange* thrower : world_.FindAll<EnemyRange>(true)) throwers.emplace_back(thrower);
    TossObjectHandler::Instance().OnStartFly.Add(this, [this, throwers](platform::Handle<TossObject> object) {
        platform::Handle<EnemyRange> by;
        for (const auto& thrower : throwers)
            if (thrower && thrower->CurrentTossObject() == object.Get()) by = thrower;
        if (object) platform::Log::Debug("Autoplay bot: " + object->Object().Name() + " thrown");
        throws_.push_back({object, by});
    });
    tries_.clear();
    nextSearch_ = 0;
    for (StompingEnemy* enemy : world_.FindAll<StompingEnemy>(true)) {
        platform::Handle<StompingEnemy> handle(enemy);
        enemy->OnStartStomping.Add(this, [this, handle](float secondsToBlow) {
            if (handle)
                platform::Log::Debug(platform::Format("Autoplay bot: {} announces a blow in {:.2f} s",
                                                      handle->Object().Name(), secondsToBlow));
            blows_.push_back({handle, world_.GetClock().time + secondsToBlow});
        });
    }
    // The scene's managers and route points, looked up once: a search of the scene is costly.
    player_ = world_.FindFirst<Player>();
    gun_ = world_.FindFirst<ShootGun>();
    controller_ = world_.FindFirst<RopeController>();
    camera_ = platform::Camera::MainIn(world_);
    linkPoints_.clear();
    for (LinkPoint* point : world_.FindAll<LinkPoint>(true)) linkPoints_.emplace_back(point);
    explosives_.clear();
    for (StaticBlowObject* tank : world_.FindAll<StaticBlowObject>(true)) explosives_.emplace_back(tank);
    helicopters_.clear();
    for (Helicopter* helicopter : world_.FindAll<Helicopter>(true)) helicopters_.emplace_back(helicopter);
    if (Player* player = player_.Get()) {
        platform::Handle<Player> handle(player);
        player->OnGetDamage.Add(this, [handle] {
            if (handle) platform::Log::Debug(platform::Format("Autoplay bot: the player was hit, health {:.0f}", handle->Health()));
        });
    }
}

std::vector<Actor*> Bot::WaveEnemies(const Player& player) const {
    std::vector<Actor*> enemies;
    auto* wave = dynamic_cast<AgressorWave*>(player.CurrentWave().Get());
    if (!wave) return enemies;
    // A boss is not fought with ropes: its parts only drop them. Its throws are ridden back to it.
    for (const auto& agress : wave->Agresses())
        if (auto* actor = dynamic_cast<Actor*>(agress.Get()); actor && !actor->IsAgressorDead() && !actor->isBoss)
            enemies.push_back(actor);
    return enemies;
}

std::vector<Actor*> Bot::Striking(double now, const std::vector<Actor*>& enemies) const {
    std::vector<Actor*> striking;
    for (Actor* enemy : enemies)
        if (std::any_of(blows_.begin(), blows_.end(), [&](const Blow& blow) { return blow.enemy.Get() == enemy && blow.at > now; }))
            striking.push_back(enemy);
    return striking;
}

bool Bot::BlowComing(double now) const {
    // An enemy that dies after announcing a blow may still land it: its animation plays on.
    return std::any_of(blows_.begin(), blows_.end(), [now](const Blow& blow) {
        return blow.enemy && blow.at > now && blow.at - now <= kDangerSeconds;
    });
}

std::optional<Bot::Aim> Bot::AimAtCollider(const platform::Camera& camera, const platform::Collider* collider,
                                           const platform::SceneObject& owner, const Vector3& hand,
                                           const std::function<bool(const platform::Collider&)>& touches) const {
    if (!collider || !collider->Enabled()) return std::nullopt;
    // What the sweep has to touch lies in this box: a target out of reach, or a pixel whose
    // line misses the box, is ruled out without a sweep (a sweep would find the same), and a
    // sweep stops where its line leaves the box, as a touch of the target comes before that.
    const std::optional<platform::Bounds> touchable = TouchableBox(owner, touches);
    if (!touchable || platform::Distance(touchable->ClosestPoint(hand), hand) > kReach) return std::nullopt;
    // Nothing past the reach counts either.
    const float reach = platform::Distance(camera.GetTransform().Position(), hand) + kReach + kSweepMargin;
    for (const Vector2& pixel : PixelsOnBox(camera, collider->Bounds(), kAimGrid)) {
        const platform::Ray ray = camera.PointerToRay(pixel);
        const std::optional<float> sweep = RayLeavesBox(ray, *touchable, reach);
        if (!sweep) continue;
        std::optional<platform::RaycastHit> hit = AimHit(ray, *sweep);
        if (hit && touches(*hit->collider) && platform::Distance(hit->point, hand) <= kReach &&
            !InterfaceTakesPress(world_, pixel))
            return Aim{pixel, hit->point, NameOf(*hit), {}};
    }
    return std::nullopt;
}

std::optional<Bot::Aim> Bot::AimAtPart(const platform::Camera& camera, BodyPart& part, const Vector3& hand) const {
    auto [known, added] = search_.aims.try_emplace(&part);
    if (!added) return known->second;
    std::optional<Aim> aim = AimAtCollider(camera, part.Object().GetComponent<platform::Collider>(), part.Object(), hand,
                                           [&](const platform::Collider& hit) { return PartOf(hit) == &part; });
    if (aim) aim->part = &part;
    return known->second = aim;
}

std::optional<Bot::Aim> Bot::HeadRopeTarget(const platform::Camera& camera, const std::vector<Actor*>& enemies,
                                            const Vector3& hand, const BodyPart* hooked) const {
    // Parts that came to nothing lately are passed over while there is anything else to hook.
    for (bool skipFruitless : {true, false})
        if (std::optional<Aim> aim = BestPart(camera, enemies, hand, hooked, skipFruitless)) return aim;
    return std::nullopt;
}

const std::vector<Bot::RankedPart>& Bot::PartsOf(const Actor& actor) const {
    auto [known, added] = search_.parts.try_emplace(&actor);
    if (added)
        for (BodyPart* part : actor.Object().GetComponentsInChildren<BodyPart>())
            if (actor.CheckContainsBodyPart(*part)) known->second.push_back({part, PartRank(*part)});
    return known->second;
}

const BodyPart* Bot::PartOf(const platform::Collider& collider) const {
    auto [known, added] = search_.owners.try_emplace(&collider);
    if (added) known->second = collider.GetComponentInParent<BodyPart>();
    return known->second;
}

bool Bot::Fruitless(const BodyPart& part) const {
    const double now = world_.GetClock().time;
    return std::any_of(tries_.begin(), tries_.end(), [&](const Try& t) {
        return t.part.Get() == &part && t.actor && t.at <= now - kFruitlessSeconds && t.actor->Health() == t.health;
    });
}

std::optional<Bot::Aim> Bot::BestPart(const platform::Camera& camera, const std::vector<Actor*>& enemies,
                                      const Vector3& hand, const BodyPart* hooked, bool skipFruitless) const {
    std::vector<Actor*> nearest = enemies;
    auto distance = [&](const Actor* a) { return platform::Distance(a->GetTransform().Position(), hand); };
    std::stable_sort(nearest.begin(), nearest.end(), [&](Actor* a, Actor* b) { return distance(a) < distance(b); });
    return FirstAimedPart(camera, hand, nearest, kPartRanks, [&](const RankedPart& p, const Actor&) {
        return p.part == hooked || (skipFruitless && Fruitless(*p.part)) ? -1 : p.rank;
    });
}

std::optional<Bot::Aim> Bot::FirstAimedPart(const platform::Camera& camera, const Vector3& hand,
                                            const std::vector<Actor*>& enemies, int ranks, const RankOf& rankOf,
                                            const std::function<bool(const Aim&)>& accept) const {
    for (int rank = 0; rank < ranks; ++rank)
        for (Actor* enemy : enemies)
            for (const RankedPart& p : PartsOf(*enemy)) {
                if (rankOf(p, *enemy) != rank) continue;
                std::optional<Aim> aim = AimAtPart(camera, *p.part, hand);
                if (aim && (!accept || accept(*aim))) return aim;
            }
    return std::nullopt;
}

std::optional<Bot::Aim> Bot::InterruptTarget(const platform::Camera& camera, const std::vector<Actor*>& striking,
                                             const Vector3& hand, const BodyPart* hooked) const {
    return FirstAimedPart(
        camera, hand, striking, kInterruptRanks,
        [&](const RankedPart& p, const Actor& enemy) { return p.part == hooked ? -1 : InterruptRank(*p.part, enemy); },
        [&](const Aim& aim) { return !hooked || platform::Distance(aim.world, hooked->HookPoint()) <= kReach; });
}

std::optional<Bot::Aim> Bot::TrailRopeTarget(const platform::Camera& camera, const std::vector<Actor*>& enemies,
                                             const std::vector<Actor*>& striking, const Vector3& hand) const {
    RopeController* controller = controller_.Get();
    Rope* head = controller ? controller->headRope.Get() : nullptr;
    // The head rope is still in flight: what it hooks decides the trail rope.
    if (head && !head->IsConnected() && !head->IsDisabled()) return std::nullopt;
    if (auto* caught = head ? dynamic_cast<TossObject*>(head->MagneticObject()) : nullptr; caught && caught->IsInPlay())
        return ThrowBackTarget(camera, *caught, enemies, hand);
    // A hooked helicopter crashes into the trail rope's enemy, the toughest first. Not a limb:
    // that would only tear the limb off and let the helicopter fly away with it.
    if (head && dynamic_cast<HelicopterPart*>(head->MagneticObject())) {
        std::vector<Actor*> toughest = enemies;
        std::stable_sort(toughest.begin(), toughest.end(), [](Actor* a, Actor* b) { return a->Health() > b->Health(); });
        return FirstAimedPart(camera, hand, toughest, kPartRanks, [](const RankedPart& p, const Actor&) {
            return dynamic_cast<const DisconnectedPart*>(p.part) ? -1 : p.rank;
        });
    }
    // A hooked gas tank flies into the trail rope's enemy and blasts the others around it.
    if (auto* tank = head ? dynamic_cast<StaticBlowObject*>(head->MagneticObject()) : nullptr;
        tank && tank->Object().ActiveInHierarchy())
        return FirstAimedPart(camera, hand, BlastOrder(*tank, enemies), kPartRanks, [](const RankedPart& p, const Actor&) {
            return p.rank;
        }, [&](const Aim& aim) { return PullIsClear(tank->GetTransform().Position(), aim.world); });
    BodyPart* hookedPart = head ? dynamic_cast<BodyPart*>(head->MagneticObject()) : nullptr;
    Actor* hooked = hookedPart ? hookedPart->Object().GetComponentInParent<Actor>() : nullptr;
    // A pull on an enemy whose blow is coming breaks it off: unless the pull on the hooked part
    // does already, the trail rope goes on the striking enemy.
    const bool interrupts = hooked && std::find(striking.begin(), striking.end(), hooked) != striking.end() &&
                            InterruptRank(*hookedPart, *hooked) >= 0;
    if (!interrupts)
        if (std::optional<Aim> aim = InterruptTarget(camera, striking, hand, hookedPart)) return aim;
    // The head rope missed every enemy: pull an enemy to wherever it landed.
    if (!hooked) return HeadRopeTarget(camera, enemies, hand, hookedPart);

    const Vector3 from = hookedPart->HookPoint();
    auto inReach = [&](const Aim& aim) { return platform::Distance(aim.world, from) <= kReach; };
    // Two enemies pulled into each other are both hurt.
    for (Actor* other : enemies) {
        if (other == hooked) continue;
        for (const RankedPart& p : PartsOf(*other)) {
            if (p.rank != 0 || Fruitless(*p.part)) continue;
            if (std::optional<Aim> aim = AimAtPart(camera, *p.part, hand); aim && inReach(*aim)) return aim;
        }
    }
    if (std::optional<Aim> aim = ScenePullTarget(camera, from)) return aim;
    // Nothing else in reach: any other part of the same enemy still makes a pull.
    for (const RankedPart& p : PartsOf(*hooked)) {
        if (p.part == hookedPart) continue;
        if (std::optional<Aim> aim = AimAtPart(camera, *p.part, hand); aim && inReach(*aim)) return aim;
    }
    return std::nullopt;
}

std::optional<Bot::Aim> Bot::ScenePullTarget(const platform::Camera& camera, const Vector3& from) const {
    if (std::optional<Aim> fall = FallTarget(camera, from)) return fall;
    return SurfaceTarget(camera, from);
}

std::optional<Bot::Aim> Bot::FallTarget(const platform::Camera& camera, const Vector3& from) const {
    // Look around the hooked part for ground well below it: a gap or the world beyond an edge.
    struct Drop {
        Vector3 ground, stop;
        float travel = 0;
    };
    std::vector<Drop> drops;
    for (int direction = 0; direction < kFallDirections; ++direction) {
        const float angle = 6.2831853f * static_cast<float>(direction) / kFallDirections;
        const Vector3 across{std::sin(angle), 0, std::cos(angle)};
        for (float reach : kFallReaches) {
            std::optional<Vector3> ground = GroundBelow(from + across * reach);
            if (!ground || ground->y > from.y - kFallDrop) continue;
            // The pull stops 5 units short of its target: the enemy has to be over the drop by then.
            const Vector3 stop = *ground + platform::Normalize(from - *ground) * kPullEnd;
            drops.push_back({*ground, stop, platform::Distance(from, stop)});
        }
    }
    // The shortest pull is taken (the first found among equals), so the costly checks go in that order.
    std::stable_sort(drops.begin(), drops.end(), [](const Drop& a, const Drop& b) { return a.travel < b.travel; });
    for (const Drop& drop : drops) {
        std::optional<Vector3> belowStop = GroundBelow(drop.stop);
        if ((belowStop && belowStop->y > from.y - kDeathDrop) || !PullIsClear(from, drop.stop)) continue;
        // The rope has to stick there: the aiming sweep must touch that ground.
        std::optional<Vector2> shown = WindowPointOf(camera, drop.ground);
        if (!shown) continue;
        const float sweep = platform::Distance(camera.GetTransform().Position(), drop.ground) + kSpotTolerance + kSweepMargin;
        std::optional<platform::RaycastHit> hit = AimHit(camera, *shown, sweep);
        if (!hit || !IsSceneSpot(*hit) || platform::Distance(hit->point, drop.ground) > kSpotTolerance ||
            InterfaceTakesPress(world_, *shown))
            continue;
        return Aim{*shown, hit->point, NameOf(*hit), {}};
    }
    return std::nullopt;
}

std::optional<Bot::Aim> Bot::SurfaceTarget(const platform::Camera& camera, const Vector3& from) const {
    const float width = static_cast<float>(camera.PixelWidth());
    const float height = static_cast<float>(camera.PixelHeight());
    // Spots farther than this from the camera are not taken, so the sweeps stop there.
    constexpr float kFromCamera = kReach + 4;
    struct Spot {
        Vector2 pixel;
        platform::RaycastHit hit;
        float distance = 0, score = 0;
    };
    std::vector<Spot> spots;
    for (int row = 0; row < kSweepRows; ++row)
        for (int column = 0; column < kSweepColumns; ++column) {
            Vector2 pixel{(column + 0.5f) * width / kSweepColumns, (row + 0.5f) * height / kSweepRows};
            // What the sweep touches lies by its ray: a ray that stays out of reach of the part finds no spot.
            const platform::Ray ray = camera.PointerToRay(pixel);
            const float along = std::clamp(platform::Dot(from - ray.origin, ray.direction), 0.0f, kFromCamera + kSweepMargin);
            if (platform::Distance(ray.GetPoint(along), from) > kReach + kTouchSlack) continue;
            std::optional<platform::RaycastHit> hit = AimHit(ray, kFromCamera + kSweepMargin);
            if (!hit || hit->point.y < from.y - kFallDrop) continue;
            const float distance = platform::Distance(hit->point, from);
            if (distance > kReach || platform::Distance(hit->point, camera.GetTransform().Position()) > kFromCamera ||
                !IsSceneSpot(*hit))
                continue;
            // A wall (the enemy hits it upright) before the floor; a longer drag before a shorter one.
            const float score = hit->point.y >= from.y - kWallDrop ? 500 + std::min(distance, 12.0f) : distance;
            spots.push_back({pixel, *hit, distance, score});
        }
    // The best spot is taken (the first swept among equals), so the costly checks go in that order.
    std::stable_sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.score > b.score; });
    for (const Spot& spot : spots) {
        // A drag that crosses a gap or catches the legs on a ledge gets stuck, and a stuck pull never ends.
        const Vector3 stop =
            spot.distance > kPullEnd ? spot.hit.point + platform::Normalize(from - spot.hit.point) * kPullEnd : from;
        if (!PullIsClear(from, stop) || !PullIsClear(from + Vector3{0, -kLegLength, 0}, stop) ||
            !GroundAllAlong(from, stop) || InterfaceTakesPress(world_, spot.pixel))
            continue;
        return Aim{spot.pixel, spot.hit.point, NameOf(spot.hit), {}};
    }
    return std::nullopt;
}

std::optional<Bot::Aim> Bot::HopTarget(const platform::Camera& camera, const Player& player,
                                       const std::vector<Actor*>& enemies) const {
    const Wave* wave = player.CurrentWave().Get();
    const platform::SceneObject* stand = wave ? wave->WavePoint().Get() : nullptr;
    const Vector3 at = stand ? stand->GetTransform().Position() : player.GetTransform().Position();
    std::optional<Aim> best;
    float bestDistance = 0;
    for (const auto& handle : linkPoints_) {
        LinkPoint* point = handle.Get();
        if (!point || !point->Object().ActiveInHierarchy()) continue;
        // The point stood on may be hooked again: the player hops off and back on.
        if (!point->IsActive && !point->IsPlayerLinked()) continue;
        // A point that turns the player away from the fight leaves the enemies free to strike.
        if (!FacesEnemies(*point, enemies)) continue;
        auto* collider = point->_collider ? point->_collider.Get() : point->Object().GetComponentInChildren<platform::Collider>();
        if (!collider || !collider->Enabled()) continue;
        const platform::Bounds box = collider->Bounds();
        const float distance = platform::Distance(box.Center(), at);
        // Near the wave's stand point, or close enough to its enemies to fight on from there.
        const bool nearEnemies = !enemies.empty() && std::all_of(enemies.begin(), enemies.end(), [&](const Actor* enemy) {
            return platform::Distance(enemy->GetTransform().Position(), box.Center()) <= kFightFromPoint;
        });
        if ((distance > kHopRange && !nearEnemies) || (best && distance >= bestDistance)) continue;
        for (const Vector2& pixel : PixelsOnBox(camera, box, kAimGrid)) {
            std::optional<platform::RaycastHit> hit = AimHit(camera, pixel);
            if (!hit || hit->collider->GetComponentInParent<LinkPoint>() != point || InterfaceTakesPress(world_, pixel))
                continue;
            best = Aim{pixel, hit->point, point->Object().Name(), {}};
            bestDistance = distance;
            break;
        }
    }
    return best;
}

bool Bot::Riding(const Player& player) {
    const platform::Transform* parent = player.GetTransform().Parent();
    return parent && parent->Object().GetComponentInParent<TossObject>();
}

std::vector<TossObject*> Bot::Flying() const {
    std::vector<TossObject*> flying;
    for (const Throw& t : throws_)
        if (TossObject* object = t.object.Get(); object && object->IsInPlay() && object->IsFlying()) flying.push_back(object);
    return flying;
}

bool Bot::ThrowComing() const {
    const Player* player = player_.Get();
    if (!player) return false;
    const Vector3 at = player->GetTransform().Position();
    for (TossObject* object : Flying()) {
        std::optional<Vector3> end = object->FlightEnd();
        if (object->CanDamage() && end && object->SecondsToLanding() <= kThrowDangerSeconds &&
            platform::Distance(*end, at) < TossObject::kHurtDistance)
            return true;
    }
    return false;
}

std::optional<Bot::Aim> Bot::AimAtHookable(const platform::Camera& camera, InteractiveObject& object,
                                           const Vector3& hand) const {
    std::optional<Aim> aim = AimAtCollider(camera, object._collider.Get(), object.Object(), hand, [&](const platform::Collider& hit) {
        return hit.GetComponentInParent<InteractiveObject>() == &object;
    });
    if (aim) aim->what = object.Object().Name();
    return aim;
}

std::optional<Bot::Aim> Bot::HelicopterTarget(const platform::Camera& camera, const std::vector<Actor*>& enemies,
                                              const Vector3& hand) const {
    if (enemies.empty()) return std::nullopt;
    for (const auto& handle : helicopters_) {
        Helicopter* helicopter = handle.Get();
        if (!helicopter || !helicopter->Object().ActiveInHierarchy() || helicopter->CanCheckCollision() ||
            helicopter->IsFlyingForward())
            continue;
        const Vector3 at = helicopter->GetTransform().Position();
        const bool enemyInReach = std::any_of(enemies.begin(), enemies.end(), [&](const Actor* enemy) {
            return platform::Distance(enemy->GetTransform().Position(), at) <= kReach;
        });
        if (!enemyInReach) continue;
        if (std::optional<Aim> aim = AimAtHookable(camera, *helicopter, hand)) return aim;
    }
    return std::nullopt;
}

std::optional<Bot::Aim> Bot::CatchTarget(const platform::Camera& camera, const Vector3& hand) const {
    for (TossObject* object : Flying())
        if (object->SecondsToLanding() > kCatchSeconds)
            if (std::optional<Aim> aim = AimAtHookable(camera, *object, hand)) return aim;
    return std::nullopt;
}

std::optional<Bot::Aim> Bot::ThrowBackTarget(const platform::Camera& camera, const TossObject& caught,
                                             const std::vector<Actor*>& enemies, const Vector3& hand) const {
    auto anyPart = [](const RankedPart& p, const Actor&) { return p.rank; };
    for (const Throw& t : throws_)
        if (t.object.Get() == &caught && t.thrower && !t.thrower->IsAgressorDead())
            if (std::optional<Aim> aim = FirstAimedPart(camera, hand, {t.thrower.Get()}, kPartRanks, anyPart)) return aim;
    // The thrower is out of sight or dead: the nearest enemy of the wave takes the blow.
    std::vector<Actor*> nearest = enemies;
    const Vector3 from = caught.GetTransform().Position();
    auto distance = [&](const Actor* a) { return platform::Distance(a->GetTransform().Position(), from); };
    std::stable_sort(nearest.begin(), nearest.end(), [&](Actor* a, Actor* b) { return distance(a) < distance(b); });
    for (Actor* enemy : nearest)
        if (std::optional<Aim> aim = FirstAimedPart(camera, hand, {enemy}, kPartRanks, anyPart)) return aim;
    return std::nullopt;
}

std::optional<Bot::Aim> Bot::ExplosiveTarget(const platform::Camera& camera, const std::vector<Actor*>& enemies,
                                             const Vector3& hand) const {
    for (const auto& handle : explosives_) {
        StaticBlowObject* tank = handle.Get();
        // A tank already pulled is on its way; one gone off is switched off for good.
        if (!tank || !tank->Object().ActiveInHierarchy() || tank->CanCheckCollision()) continue;
        // Worth it only when the enemy it flies into has another within the blast, in reach of the tank.
        std::vector<Actor*> order = BlastOrder(*tank, enemies);
        if (order.empty() || CaughtByBlast(*order.front(), enemies, tank->blowUpRadius) < 2 ||
            platform::Distance(order.front()->GetTransform().Position(), tank->GetTransform().Position()) > kReach)
            continue;
        if (std::optional<Aim> aim = AimAtHookable(camera, *tank, hand)) return aim;
    }
    return std::nullopt;
}

void Bot::TapAt(const Aim& aim, std::string_view what) {
    if (BodyPart* part = aim.part.Get()) {
        auto* actor = part->Object().GetComponentInParent<Actor>();
        tries_.push_back({aim.part, actor, actor ? actor->Health() : 0, world_.GetClock().time});
    }
    platform::Log::Debug(platform::Format("Autoplay bot: tap {:.0f},{:.0f}: {} on {} at {:.1f},{:.1f},{:.1f}", aim.window.x,
                                          aim.window.y, what, aim.what, aim.world.x, aim.world.y, aim.world.z));
    Tap(input_, aim.window);
    lastTap_ = world_.GetClock().time;
    ++taps_;
}

void Bot::Update() {
    const double now = world_.GetClock().time;
    std::erase_if(blows_, [now](const Blow& blow) { return !blow.enemy || blow.at < now - kBlowMemory; });
    std::erase_if(tries_, [](const Try& t) { return !t.actor || t.actor->Health() != t.health; });
    std::erase_if(throws_, [](const Throw& t) { return !t.object || !t.object->IsInPlay(); });

    if (now - lastTap_ < kTapInterval || now < nextSearch_) return;
    if (!camera_ || !camera_->IsActiveAndEnabled()) camera_ = platform::Camera::MainIn(world_);
    Player* player = player_.Get();
    ShootGun* gun = gun_.Get();
    platform::Camera* camera = camera_.Get();
    if (!player || !gun || !camera || player->IsDead()) return;
    if (!gun->CanShoot() || !player->CanShoot()) return;
    if (player->_pointLinkMover && player->_pointLinkMover->IsMove()) return;
    // The ride on a caught boss throw, and the kill once the finish is reached, play themselves.
    if (player->IsDisableLink() || Riding(*player)) return;

    // The search only looks: the world stays as it is until the tap is handled.
    const platform::PhysicsWorld::QueryBatch queries(platform::PhysicsWorld::Of(world_));
    const Vector3 hand = player->AmmoHandPoint().Position();
    search_.parts.clear();
    search_.owners.clear();
    search_.aims.clear();
    const bool headNext = RopeController::IsHead();
    std::vector<Actor*> enemies = WaveEnemies(*player);
    // A throw caught in the air goes back into its thrower: the blow that comes from it is gone as well.
    const std::optional<Aim> catchAim = headNext ? CatchTarget(*camera, hand) : std::nullopt;
    if (headNext && (BlowComing(now) || (ThrowComing() && !catchAim))) {
        if (std::optional<Aim> hop = HopTarget(*camera, *player, enemies)) {
            TapAt(*hop, "hop to a route point");
            return;
        }
        if (!noHopNoted_) platform::Log::Debug("Autoplay bot: a blow is coming and no route point is in reach");
        noHopNoted_ = true;
    } else {
        noHopNoted_ = false;
    }
    // No hop dodges the blow: the pair goes on the enemy about to strike, whose pull breaks it off.
    const std::vector<Actor*> striking = Striking(now, enemies);
    std::optional<Aim> aim;
    if (headNext) aim = InterruptTarget(*camera, striking, hand, nullptr);
    if (!aim && catchAim) {
        TapAt(*catchAim, "head rope");
        return;
    }
    // A helicopter pulled into an enemy crashes there: the hardest blow there is.
    if (!aim && headNext && (aim = HelicopterTarget(*camera, enemies, hand))) {
        TapAt(*aim, "head rope");
        return;
    }
    // A gas tank pulled into a group blasts every enemy of it at once.
    if (!aim && headNext && (aim = ExplosiveTarget(*camera, enemies, hand))) {
        TapAt(*aim, "head rope");
        return;
    }
    if (!aim && !enemies.empty())
        aim = headNext ? HeadRopeTarget(*camera, enemies, hand, nullptr) : TrailRopeTarget(*camera, enemies, striking, hand);
    if (aim) TapAt(*aim, headNext ? "head rope" : "trail rope");
    else nextSearch_ = now + kSearchPause;  // nothing to do: look again a little later, not every frame
}

}  // namespace tethrix::autoplay
