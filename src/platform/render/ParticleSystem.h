#pragma once
// Particles simulated in world space and drawn as camera-facing quads.
//
// A cycle lasts `duration` seconds: it emits `burstCount` particles at its
// start and `rateOverTime` per second through it. A looping system starts a
// new cycle at the end of each; otherwise emission ends with the cycle and the
// system stops by itself once its last particle died. Stop() ends emission and
// lets live particles finish (or clears them). With playOnAwake the system
// plays whenever its object becomes active; deactivating it clears it.
// Simulation runs in the object's frame update with game time, with or without a window.

#include "platform/render/Renderer.h"

#include <cstdint>
#include <random>
#include <vector>

namespace tethrix::platform {

enum class ParticleShape { Sphere, Cone };

class ParticleSystem : public Renderer {
public:
    bool playOnAwake = true;
    bool looping = false;
    float duration = 1;             ///< seconds per cycle
    Vector2 startLifetime{1, 1};    ///< seconds, random in [x, y]
    Vector2 startSpeed{2, 4};       ///< units per second, random in [x, y]
    Vector2 startSize{0.2f, 0.4f};  ///< world units, random in [x, y]
    Color startColor = Color::White();  ///< colour at birth...
    Color endColor{1, 1, 1, 0};         ///< ...blended to this at death
    float gravityModifier = 0;      ///< multiples of 9.81 units/s² downwards
    int burstCount = 10;            ///< particles at the start of each cycle
    float rateOverTime = 0;         ///< particles per second during a cycle
    ParticleShape shape = ParticleShape::Sphere;
    float shapeRadius = 0.5f;       ///< sphere radius, or the cone's base radius
    float coneAngle = 25;           ///< degrees from the object's forward axis
    int maxParticles = 1000;

    void Play();
    /// Ends emission; live particles finish their lives.
    void Stop() { Stop(false); }
    /// Ends emission; with `clear` the live particles go at once as well.
    void Stop(bool clear);
    /// Removes every live particle (emission goes on if playing).
    void Clear();
    /// Emitting, or particles still alive.
    bool IsPlaying() const { return emitting_ || !particles_.empty(); }
    bool IsStopped() const { return !IsPlaying(); }
    bool IsEmitting() const { return emitting_; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    /// Advances the simulation (called every frame with the game's frame time).
    void Simulate(float dt);

    void Submit(FrameBuilder& frame) const override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    const Material& DefaultMaterial() const override;

private:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float size;
        float age;
        float lifetime;
    };
    void Emit(int count);
    float RandomIn(const Vector2& range);

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitCarry_ = 0;
    std::minstd_rand rng_;
};

}  // namespace tethrix::platform
