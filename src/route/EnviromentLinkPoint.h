#pragma once
// A route point of the environment: the ones LinkPointController searches when
// the game must put the player down somewhere.

#include "route/LinkPoint.h"

namespace tethrix {

class EnviromentLinkPoint : public LinkPoint {};

}  // namespace tethrix
