#include "enemies/StompingEnemy.h"

#include "platform/scene/Time.h"
#include "player/Player.h"

#include <cmath>

namespace tethrix {

void StompingEnemy::TryAttack() {
    if (!animator) return;
    Player& player = Player::Instance();
    const platform::Transform& body = animator->GetTransform();
    const platform::Vector3 playerPosition = player.GetTransform().Position();
    const platform::Vector3 enemyPosition = body.Position();
    const platform::Vector3 level{enemyPosition.x, playerPosition.y, enemyPosition.z};
    const float angle = platform::Angle(-body.Forward(), level - playerPosition);
    if (std::fabs(angle) < kBlowAngle) player.Hit(kBlowDamage);
}

platform::FrameTask StompingEnemy::RotateToPlayer(float duration) {
    if (!animator) co_return;
    platform::Transform& body = animator->GetTransform();
    const platform::Vector3 playerPosition = Player::Instance().GetTransform().Position();
    const platform::Vector3 own = GetTransform().Position();
    const platform::Vector3 toward{playerPosition.x - own.x, body.Position().y - own.y, playerPosition.z - own.z};
    const platform::Quaternion target = platform::LookRotation(toward);
    const platform::Quaternion start = body.Rotation();
    float elapsed = 0;
    while (true) {
        elapsed += platform::Time::Delta();
        const float t = elapsed / duration;
        body.SetRotation(platform::Slerp(start, target, t));
        if (t > 1) co_return;
        co_await platform::NextFrame{};
    }
}

}  // namespace tethrix
