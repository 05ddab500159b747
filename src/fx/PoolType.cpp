/*
 * Maps each pool type to the text used in holder names and log messages.
 */
#include "fx/PoolType.h"

namespace tethrix {

std::string_view PoolTypeName(PoolType type) {
    switch (type) {
        case PoolType::EnemyHitFx: return "EnemyHitFx";
        case PoolType::EnemyHeadHitFx: return "EnemyHeadHitFx";
        case PoolType::ExplosionNovaFire: return "ExplosionNovaFire";
        case PoolType::DustParticle: return "DustParticle";
        case PoolType::DisconnectParticle: return "DisconnectParticle";
        case PoolType::ArmorDisconnect: return "ArmorDisconnect";
        case PoolType::BodyPartDisconnect: return "BodyPartDisconnect";
    }
    // Reached only by a value cast from outside the enumerators, such as 7, so the function still
    // returns valid text.
    return "PoolType(?)";
}

}  // namespace tethrix
