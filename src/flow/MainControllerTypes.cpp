/*
 * Registers MainController with its authored links and the operations that content calls by name.
 */
#include "flow/FlowTypes.h"

#include "flow/MainController.h"
#include "platform/content/ComponentRegistry.h"

namespace tethrix {

void RegisterMainControllerTypes(platform::ComponentRegistry& registry) {
    // InterstitialClosed is registered beside the three button operations, so content can also
    // load the current level by name with no interstitial first.
    registry.Component<MainController>("MainController")
        .Field("sceneUI", &MainController::sceneUI)
        .Field("levelManager", &MainController::levelManager)
        .Field("fireworksParticleSystem", &MainController::fireworksParticleSystem)
        .Operation("StartGame", &MainController::StartGame)
        .Operation("NextLevel", &MainController::NextLevel)
        .Operation("RestartGame", &MainController::RestartGame)
        .Operation("InterstitialClosed", &MainController::InterstitialClosed);
}

}  // namespace tethrix
