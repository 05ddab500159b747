/*
 * Finds the Tutorial on its own object and calls TryInit on it.
 */
#include "ui/TutorialHandler.h"

#include "ui/Tutorial.h"

namespace tethrix {

void TutorialHandler::OnCreate() {
    _tutorial = GetComponent<Tutorial>();
    if (_tutorial) _tutorial->TryInit();
}

}  // namespace tethrix
