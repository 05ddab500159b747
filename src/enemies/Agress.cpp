#include "enemies/Agress.h"

#include "platform/log/Log.h"
#include "platform/math/Math.h"
#include "route/AgressorWave.h"
#include "services/MyVibration.h"

#include <fmt/format.h>

namespace tethrix {

namespace {
constexpr float kDeadHealth = 0.01f;  // health below this counts as none left
}

void Agress::WaveInit(AgressorWave& wave) {
    currentWave = &wave;
    const auto wavePoint = wave.WavePoint();
    if (!wavePoint) return;
    platform::Transform& self = GetTransform();
    const platform::Vector3 own = self.Position();
    const platform::Vector3 point = wavePoint->GetTransform().Position();
    const platform::Vector3 flat{point.x - own.x, 0.0f, point.z - own.z};
    // Standing right above or below the stand point leaves no horizontal way to face.
    if (platform::Length(flat) > 0.0f) self.SetRotation(platform::LookRotation(flat));
}

void Agress::Hit(float damage) {
    if (isAgressorDead) return;
    health -= damage;
    platform::Log::Info(fmt::format("Hit {0} with {1} damage", Object().Name(), damage));
    OnGetDamage.Raise();
    if (health < kDeadHealth) {
        health = 0;
        Dead();
    }
}

void Agress::Aggro() { platform::Log::Info(fmt::format("Aggro {0}", Object().Name())); }

void Agress::Dead() {
    if (isAgressorDead) return;
    platform::Log::Info(fmt::format("Dead {0}", Object().Name()));
    onDead.Raise();
    MyVibration::Haptic(HapticKind::Selection);
    // An enemy placed outside every wave still dies; there is just no wave to tell.
    if (currentWave) currentWave->AgressorDead(*this);
    isAgressorDead = true;
}

}  // namespace tethrix
