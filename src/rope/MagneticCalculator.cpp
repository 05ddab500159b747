/*
 * Keeps a list of rope pulls and, on each CalculateMagneticVector call, drops the ones that let go
 * and rebuilds both results from the rest. Init must supply a body first; without a live one the
 * results are zero and the list is left alone.
 */
#include "rope/MagneticCalculator.h"

#include "rope/RopeView.h"

namespace tethrix {

using platform::Vector3;

void MagneticCalculator::Add(MagneticVectorData data) {
    magneticVectors.push_back(std::move(data));
    ++vectorCount;
}

void MagneticCalculator::ClearAll() {
    magneticVectors.clear();
    vectorCount = 0;
}

void MagneticCalculator::CalculateMagneticVector() {
    magneticVectorNormalize = Vector3{0, 0, 0};
    magneticPoint = Vector3{0, 0, 0};
    if (!_rigidbodyPart) return;
    const Vector3 centre = _rigidbodyPart->Position() + _rigidbodyPart->CenterOfMass();
    std::erase_if(magneticVectors, [&](const MagneticVectorData& entry) {
        platform::Transform* target = entry.ToMagneticObject();
        const Vector3 toTarget = target ? target->Position() - centre : Vector3{0, 0, 0};
        if (!target || platform::Length(toTarget) > kMaxReach) {
            if (RopeView* view = entry.RopeView().Get()) view->DisableRope();
            return true;
        }
        // Unnormalized offsets are summed, so farther targets weigh more: (3, 0, 0) and (0, 4, 0)
        // give (3, 4, 0), normalized to (0.6, 0.8, 0).
        magneticVectorNormalize += toTarget;
        magneticPoint += target->Position();
        return false;
    });
    // With every rope gone there is no mean point: it stays at zero.
    if (!magneticVectors.empty()) magneticPoint /= static_cast<float>(magneticVectors.size());
    magneticVectorNormalize = platform::Normalize(magneticVectorNormalize);
}

}  // namespace tethrix
