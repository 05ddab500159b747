#pragma once
// Celebration particles that play when the level is won.

#include "platform/base/Handle.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"

namespace tethrix {

class WinParticle : public platform::Component {
public:
    void PlayWinParticle();

protected:
    void OnCreate() override;  // finds the particle system on this object and listens to GameLoop.OnWinGame

private:
    platform::Handle<platform::ParticleSystem> winParticle;
};

}  // namespace tethrix
