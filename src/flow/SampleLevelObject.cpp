/*
 * Turns a pointer press into OnClick, dropping the press data.
 */
#include "flow/SampleLevelObject.h"

namespace tethrix {

void SampleLevelObject::OnPointerDown(const platform::PointerEventData& /*data*/) { OnClick.Raise(); }

}  // namespace tethrix
