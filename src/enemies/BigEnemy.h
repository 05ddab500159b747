#pragma once
// An Enemy of the big templates; it behaves as any Enemy.

#include "enemies/Enemy.h"

namespace tethrix {

class BigEnemy : public Enemy {};

}  // namespace tethrix
