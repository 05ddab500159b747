#pragma once
// The rope projectile. Ropes are fired in pairs: the head rope is drawn from
// its head to the hand and breaks when it is stretched beyond its break
// distance; the trail rope takes over the hand end of the same view and breaks
// when it gets too far from the head rope. A landed rope sticks where it hit,
// hangs its head model under what it hit, tells a pullable thing (IMagntetic)
// where it is attached and leaves a "Magnetic Point" object at the contact.
// A trail rope's landing asks the RopeController to connect the pair.

#include "platform/base/Event.h"
#include "platform/base/Handle.h"
#include "platform/math/Math.h"
#include "platform/scene/SceneObject.h"
#include "player/Ammo.h"
#include "rope/IMagntetic.h"
#include "rope/MagneticData.h"

namespace tethrix {

class Rope : public Ammo {
public:
    /// Raised once, at the end of the landing.
    platform::Event<> OnEndPath;

    /// Launch: `direction` is the aimed direction times the launch speed.
    void Init(platform::Vector3 direction, std::vector<platform::Handle<AmmoModifier>> ammoModifiers,
              float damageCoefficient, float kickBackCoefficient) override;
    /// Sets the length beyond which this rope breaks, in world units.
    void ChangeRopeBreakDistance(float value) { ropeBreakDistance = value; }
    /// Stops the distance check if one was started.
    void TryStopChecker();

    /// This rope's attachment, offered to the other rope's pullable thing (set at landing).
    const MagneticData& CurrentMagneticData() const { return currentMagneticData; }
    /// The pullable thing this rope hooked; null when none or gone.
    IMagntetic* MagneticObject() const { return magneticObject.Get(); }
    /// The transform of the object this rope hit; null before landing or once it is gone.
    platform::Transform* TransformObject() const { return transformObject ? &transformObject->GetTransform() : nullptr; }
    bool HaveMagneticObject() const { return haveMagneticObject; }
    /// The rope has landed.
    bool IsConnected() const { return isConnected; }
    bool IsHead() const { return isHead; }
    /// The rope was stretched too far and broke.
    bool IsDisabled() const { return isDisabled; }
    float RopeBreakDistance() const { return ropeBreakDistance; }
    /// The "Magnetic Point" this rope left at its contact; null before landing.
    platform::SceneObject* MagneticPoint() const { return magneticPoint.Get(); }

    // Authored.
    platform::Handle<platform::SceneObject> ropePoint;  ///< not read

    /// World units above the hit surface at which a landed head model rests.
    static constexpr float kSurfaceLift = 0.2f;
    /// The landing dust is moved this many world units toward the camera holder.
    static constexpr float kDustTowardCamera = 1.0f;

protected:
    void GetCollision(const platform::Collision& other) override;

private:
    platform::FrameTask CheckHeadDistance();
    platform::FrameTask CheckTrailDistance();
    /// Hangs the head model under a muscle's bone or an IParent's mesh parent; true when it did.
    bool ParentToHitPart(const platform::Collision& other);

    MagneticData currentMagneticData;
    platform::Handle<platform::SceneObject> magneticPoint;
    bool isHead = false;
    platform::Handle<IMagntetic> magneticObject;
    platform::Handle<platform::SceneObject> transformObject;
    bool haveMagneticObject = false;
    platform::TaskHandle checker;
    float ropeBreakDistance = 0;
    bool isDisabled = false;
    bool isParented = false;
    bool isConnected = false;
};

}  // namespace tethrix
