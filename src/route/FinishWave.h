#pragma once
// The last wave: reaching it wins the level. It is never done.

#include "route/Wave.h"

namespace tethrix {

class FinishWave : public Wave {
public:
    /// WinGame only: no clearing of earlier waves, no OnActiveWave.
    void ActiveWave() override;
};

}  // namespace tethrix
