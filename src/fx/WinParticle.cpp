/*
 * Plays the object's particle system when GameLoop raises OnWinGame; without a particle system
 * nothing happens.
 */
#include "fx/WinParticle.h"

#include "flow/GameLoop.h"

namespace tethrix {

void WinParticle::OnCreate() {
    winParticle = GetComponent<platform::ParticleSystem>();
    GameLoop::Instance().OnWinGame.Add(this, &WinParticle::PlayWinParticle);
}

void WinParticle::PlayWinParticle() {
    if (winParticle) winParticle->Play();
}

}  // namespace tethrix
