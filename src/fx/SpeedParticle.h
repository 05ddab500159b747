#pragma once
// Speed lines around the player while the route mover pulls it to a route
// point: they start with the pull and stop emitting at its landing moment
// (what was emitted lives out).

#include "platform/base/Event.h"
#include "platform/base/Handle.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"

namespace tethrix {

class LinkPoint;
class PointLinkMover;

class SpeedParticle : public platform::Component {
public:
    void ParticleOn();
    /// Stops emission; the point landed on does not matter.
    void ParticleOff(platform::Handle<LinkPoint> point);

    /// Subscribes ParticleOn to the mover's start of a pull and ParticleOff to
    /// its landing; the subscriptions last as long as this component.
    void Listen(platform::Event<>& onStartMagnetic, platform::Event<platform::Handle<LinkPoint>>& onEndMagnetic);

    /// Authored: the player's route mover, listened to from creation on.
    platform::Handle<PointLinkMover> _pointLinkMover;

protected:
    void OnCreate() override;  // finds the particle system on this object and listens to _pointLinkMover

private:
    platform::Handle<platform::ParticleSystem> _particleSystem;
};

}  // namespace tethrix
