#pragma once
// The pools of the pool manager, one per kind of pooled effect. The value is
// the registry key; the member name names the pool's holder object.

#include <array>
#include <cstdint>
#include <string_view>

namespace tethrix {

enum class PoolType : std::int32_t {
    EnemyHitFx = 0,
    EnemyHeadHitFx = 1,
    ExplosionNovaFire = 2,
    DustParticle = 3,
    DisconnectParticle = 4,
    ArmorDisconnect = 5,
    BodyPartDisconnect = 6,
};

/// Every pool type, in value order.
inline constexpr std::array<PoolType, 7> kPoolTypes{
    PoolType::EnemyHitFx,         PoolType::EnemyHeadHitFx,  PoolType::ExplosionNovaFire,  PoolType::DustParticle,
    PoolType::DisconnectParticle, PoolType::ArmorDisconnect, PoolType::BodyPartDisconnect,
};

/// The member name ("DustParticle"); "PoolType(?)" for a value outside the list.
std::string_view PoolTypeName(PoolType type);

}  // namespace tethrix
