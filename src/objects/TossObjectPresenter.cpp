/*
 * Builds the pool on creation from the authored templates; without a pool a request yields null
 * and a return only resets the rotation.
 */
#include "objects/TossObjectPresenter.h"

#include "objects/TossObject.h"

namespace tethrix {

void TossObjectPresenter::OnCreate() { _tossPool.emplace(kPrewarmCount, GetTransform(), _tossObjects); }

TossObject* TossObjectPresenter::GetTossObject() { return _tossPool ? _tossPool->GetPoolObject() : nullptr; }

void TossObjectPresenter::ReturnToPool(TossObject& tossObject) {
    tossObject.GetTransform().SetRotation(platform::kIdentity);
    if (_tossPool) _tossPool->ReturnToPool(tossObject);
}

}  // namespace tethrix
