#pragma once
// A route point placed at a wave; it behaves as any route point.

#include "route/LinkPoint.h"

namespace tethrix {

class WaveLinkPoint : public LinkPoint {};

}  // namespace tethrix
