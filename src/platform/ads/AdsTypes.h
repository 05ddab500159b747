#pragma once

namespace tethrix::platform {

class ComponentRegistry;

/// Registers the AdMediationSettings asset.
void RegisterAdsTypes(ComponentRegistry& registry);

}  // namespace tethrix::platform
