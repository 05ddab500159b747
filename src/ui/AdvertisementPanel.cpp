/*
 * Mirrors the mediation's state onto the canvas group, first by asking for it at creation, then
 * through its change event.
 */
#include "ui/AdvertisementPanel.h"

#include "platform/ads/AdMediation.h"

namespace tethrix {

void AdvertisementPanel::OnCreate() {
    _canvasGroup = GetComponent<platform::CanvasGroup>();
    auto* mediation = GetWorld().GetSubsystem<platform::AdMediation>();
    // Asking before subscribing covers a panel created while an advertisement is already up;
    // without a mediation it starts hidden.
    Follow(mediation && mediation->IsAdShowing());
    if (mediation) mediation->OnAdShowingChanged.Add(this, &AdvertisementPanel::Follow);
}

void AdvertisementPanel::Follow(bool showing) {
    if (!_canvasGroup) return;
    _canvasGroup->alpha = showing ? 1.0f : 0.0f;
    _canvasGroup->blocksRaycasts = showing;
    _canvasGroup->interactable = showing;
}

}  // namespace tethrix
