#include "ui/HealthView.h"

#include "player/Player.h"

#include <algorithm>

namespace tethrix {

void HealthView::OnStart() {
    Player& player = Player::Instance();
    startHealth = player.Health();
    if (fill) fullColor = fill->color;
    player.OnGetDamage.Add(this, &HealthView::Refresh);
    Refresh();
}

void HealthView::Refresh() {
    if (!fill) return;
    // The last blow may take the health below zero; an empty bar is the floor.
    const float share = startHealth > 0 ? std::clamp(Player::Instance().Health() / startHealth, 0.0f, 1.0f) : 0.0f;
    fill->fillAmount = share;
    fill->color = share < lowShare ? lowColor : fullColor;
}

}  // namespace tethrix
