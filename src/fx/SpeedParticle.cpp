/*
 * Ties a particle system to the mover's two pull events, playing on the start and stopping on the
 * end.
 */
#include "fx/SpeedParticle.h"

#include "route/PointLinkMover.h"

namespace tethrix {

void SpeedParticle::OnCreate() {
    _particleSystem = GetComponent<platform::ParticleSystem>();
    // The particle system is looked up before subscribing, so the handlers have it from the first
    // event. Without a mover, nothing is subscribed here.
    if (_pointLinkMover) Listen(_pointLinkMover->OnStartMagnetic, _pointLinkMover->OnEndMagnetic);
}

void SpeedParticle::Listen(platform::Event<>& onStartMagnetic,
                           platform::Event<platform::Handle<LinkPoint>>& onEndMagnetic) {
    onStartMagnetic.Add(this, &SpeedParticle::ParticleOn);
    onEndMagnetic.Add(this, &SpeedParticle::ParticleOff);
}

void SpeedParticle::ParticleOn() {
    if (_particleSystem) _particleSystem->Play();
}

void SpeedParticle::ParticleOff(platform::Handle<LinkPoint> /*point*/) {
    if (_particleSystem) _particleSystem->Stop();
}

}  // namespace tethrix
