#pragma once
// The route point a boss's thrown object carries: riding it is hopping onto it.

#include "route/LinkPoint.h"

namespace tethrix {

class TossLinkPoint : public LinkPoint {};

}  // namespace tethrix
