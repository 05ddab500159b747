#pragma once
// The panel of developer controls, made by DevPanelButton.

#include "ui/CanvasGroupBased.h"

namespace tethrix {

class DevPanelWindow : public CanvasGroupBased {};

}  // namespace tethrix
