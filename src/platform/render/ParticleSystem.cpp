/*
 * Ages, moves and spawns particles each frame and turns the live ones into a single piece of
 * geometry made of quads facing the camera. OnFrame feeds the frame time to Simulate, which
 * removes dead particles before it adds new ones through Emit; Play emits the opening burst
 * itself. Submit only reads the result. emitting_ governs spawning alone, so particles already
 * alive go on moving after Stop() turns it false.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/render/RenderFrame.h"
#include "platform/render/Texture.h"
#include "platform/scene/Time.h"

#include <atomic>

namespace tethrix::platform {

namespace {
constexpr float kGravity = 9.81f;
/// Each system gets its own random sequence, so particles never disturb the game's random numbers.
std::uint32_t NextSeed() {
    static std::atomic<std::uint32_t> next{12345};
    return next++;
}
}  // namespace

const Material& ParticleSystem::DefaultMaterial() const {
    static const Material particle = [] {
        Material m(ShaderKind::Unlit, BlendMode::Transparent);
        m.name = "Default-Particle";
        m.doubleSided = true;
        // A soft round dot, so untextured particles read as puffs rather than squares.
        constexpr int kSize = 32;
        auto dot = std::make_shared<Texture>(kSize, kSize);
        dot->wrap = Texture::Wrap::Clamp;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
                const float falloff = Clamp01(1 - std::sqrt(dx * dx + dy * dy));
                // A smoothstep of the distance from the rim: a pixel halfway out has falloff 0.5
                // and alpha 0.25 * 2 = 0.5, while the corners, farther than 1 from the centre, are
                // clamped to 0.
                dot->SetPixel(x, y, {1, 1, 1, falloff * falloff * (3 - 2 * falloff)});
            }
        m.SetMainTexture(std::move(dot));
        return m;
    }();
    return particle;
}

void ParticleSystem::OnCreate() { rng_.seed(NextSeed()); }

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    // Play returns early while this is true, so leaving it set would keep the next OnEnable from
    // starting a new cycle.
    emitting_ = false;
    particles_.clear();
}

void ParticleSystem::OnFrame() { Simulate(Time::Delta()); }

void ParticleSystem::Play() {
    if (emitting_) return;
    emitting_ = true;
    cycleTime_ = 0;
    emitCarry_ = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

float ParticleSystem::RandomIn(const Vector2& range) {
    // uniform_real_distribution needs its bounds in order, so a range given as (4, 2) works like
    // (2, 4).
    return std::uniform_real_distribution<float>(std::min(range.x, range.y), std::max(range.x, range.y))(rng_);
}

void ParticleSystem::Emit(int count) {
    const Transform& t = GetTransform();
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Vector3 localPos, localDir;
        if (shape == ParticleShape::Sphere) {
            // Uniform direction, uniform volume.
            const float z = unit(rng_) * 2 - 1, a = unit(rng_) * 2 * kPi, r = std::sqrt(1 - z * z);
            localDir = {r * std::cos(a), r * std::sin(a), z};
            // The cube root makes up for volume growing with the cube of the radius: draws below
            // 0.125, an eighth of them, land within half the radius, which holds an eighth of the
            // volume.
            localPos = localDir * (shapeRadius * std::cbrt(unit(rng_)));
        } else {
            const float a = unit(rng_) * 2 * kPi, d = std::sqrt(unit(rng_));
            const Vector2 onDisc{std::cos(a) * d, std::sin(a) * d};
            localPos = Vector3{onDisc * shapeRadius, 0};
            // Rays spread from the apex: the edge of the base leans out by the cone angle.
            const float lean = std::tan(Clamp(coneAngle, 0, 89) * kDeg2Rad);
            localDir = Normalize(Vector3{onDisc * lean, 1});
        }
        Particle p;
        // The transform is applied once, at birth; moving the object later leaves its live
        // particles on their own paths.
        p.position = t.TransformPoint(localPos);
        p.velocity = t.TransformDirection(localDir) * RandomIn(startSpeed);
        p.size = RandomIn(startSize);
        p.age = 0;
        // Submit divides by the lifetime, so it must not be zero.
        p.lifetime = std::max(1e-3f, RandomIn(startLifetime));
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    const Vector3 gravity{0, -kGravity * gravityModifier, 0};
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!emitting_) return;
    // Emission over the part of the cycle this frame covers; a looping system
    // starts the next cycle (with its burst) when one ends.
    float remaining = dt;
    while (remaining > 0 && emitting_) {
        const float step = std::min(remaining, std::max(0.0f, duration - cycleTime_));
        // The fraction of a particle is carried over: at 8 per second and steps of 1/16 s the
        // carry goes to 0.5, then 1, so every second step emits one.
        emitCarry_ += rateOverTime * step;
        const int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
        cycleTime_ += step;
        remaining -= step;
        if (cycleTime_ >= duration) {
            // Without the duration check a looping system of zero length would take steps of 0 and
            // never use up the remaining time.
            if (looping && duration > 0) {
                cycleTime_ = 0;
                Emit(burstCount);
            } else {
                emitting_ = false;
            }
        }
    }
}

void ParticleSystem::Submit(FrameBuilder& frame) const {
    // This also keeps the mean position below from dividing by zero.
    if (particles_.empty()) return;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    vertices.reserve(particles_.size() * 4);
    indices.reserve(particles_.size() * 6);
    const Vector3 right = frame.CameraRight(), up = frame.CameraUp(), normal = -frame.CameraForward();
    Vector3 centre{0, 0, 0};
    for (const Particle& p : particles_) {
        const std::uint32_t c = PackColor(Lerp(startColor, endColor, p.age / p.lifetime));
        const Vector3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back({p.position - r - u, normal, {0, 0}, c});
        vertices.push_back({p.position + r - u, normal, {1, 0}, c});
        vertices.push_back({p.position + r + u, normal, {1, 1}, c});
        vertices.push_back({p.position - r + u, normal, {0, 1}, c});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        centre += p.position;
    }
    // The whole system is one draw, sorted against other blended ones by its mean position; its
    // particles keep their array order among themselves.
    frame.AddGeometry(DrawnMaterial(0), vertices, indices, true, centre / static_cast<float>(particles_.size()));
}

}  // namespace tethrix::platform
