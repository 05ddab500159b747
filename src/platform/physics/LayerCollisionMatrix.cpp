/*
 * Turns a list of ignored layer pairs into collision masks, treating (a, b) and (b, a) as the same
 * pair.
 */
#include "platform/physics/LayerCollisionMatrix.h"

#include "platform/log/Log.h"

#include <algorithm>

namespace tethrix::platform {
namespace {
bool Same(const LayerPair& p, int a, int b) { return (p.a == a && p.b == b) || (p.a == b && p.b == a); }
bool InRange(int layer) { return layer >= 0 && layer < 32; }
}  // namespace

LayerMask LayerCollisionMatrix::Mask(int layer) const {
    LayerMask mask = kAllLayers;
    for (const LayerPair& p : ignore) {
        if (!InRange(p.a) || !InRange(p.b)) continue;
        // Both ends are tested: the pair (8, 14) takes 14 out of layer 8's mask and 8 out of layer
        // 14's.
        if (p.a == layer) mask &= ~LayerBit(p.b);
        if (p.b == layer) mask &= ~LayerBit(p.a);
    }
    return mask;
}

void LayerCollisionMatrix::SetCollides(int a, int b, bool collide) {
    // Erasing first removes duplicates in either order, so ignoring a pair leaves exactly one
    // entry.
    std::erase_if(ignore, [a, b](const LayerPair& p) { return Same(p, a, b); });
    if (!collide) ignore.push_back({a, b});
}

std::string LayerCollisionMatrix::Validate() const {
    for (const LayerPair& p : ignore)
        if (!InRange(p.a) || !InRange(p.b)) return Format("layer pair ({}, {}) names a layer outside 0..31", p.a, p.b);
    return {};
}

}  // namespace tethrix::platform
