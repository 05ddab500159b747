/*
 * Judges a blow by facing alone and turns the animated body toward where the player stood when the
 * turn began; later movement of the player is not followed.
 */
#include "enemies/StompingEnemy.h"

#include "player/Player.h"

#include <cmath>

namespace tethrix {

void StompingEnemy::TryAttack() {
    if (!animator) return;
    Player& player = Player::Instance();
    const platform::Transform& body = animator->GetTransform();
    const platform::Vector3 playerPosition = player.GetTransform().Position();
    const platform::Vector3 enemyPosition = body.Position();
    // Taking the player's height makes the difference horizontal, so a step or slope cannot spoil
    // the angle. The vector runs from player to enemy, hence the negated forward: facing the
    // player exactly gives 0 degrees.
    const platform::Vector3 level{enemyPosition.x, playerPosition.y, enemyPosition.z};
    const float angle = platform::Angle(-body.Forward(), level - playerPosition);
    if (std::fabs(angle) < kBlowAngle) player.Hit(kBlowDamage);
}

platform::FrameTask StompingEnemy::RotateToPlayer(float duration) {
    if (!animator) co_return;
    const platform::Vector3 playerPosition = Player::Instance().GetTransform().Position();
    const platform::Vector3 own = GetTransform().Position();
    const float height = animator->GetTransform().Position().y - own.y;
    co_await TurnBody(platform::LookRotation({playerPosition.x - own.x, height, playerPosition.z - own.z}), duration);
}

}  // namespace tethrix
