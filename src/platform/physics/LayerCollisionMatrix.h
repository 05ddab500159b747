#pragma once
// Which collision layers touch each other: a content asset. Every pair of
// layers collides unless the asset lists it under "ignore"; a pair is always
// symmetric.
//
//     // content/physics/layers.json
//     { "ignore": [ { "a": 8, "b": 14 }, { "a": 2, "b": 2 } ] }

#include "platform/physics/PhysicsTypes.h"

#include <array>
#include <string>
#include <vector>

namespace tethrix::platform {

struct LayerPair {
    int a = 0;
    int b = 0;
};

struct LayerCollisionMatrix {
    /// Layer pairs that never collide (read from content).
    std::vector<LayerPair> ignore;

    /// The layers that `layer` collides with.
    LayerMask Mask(int layer) const;
    bool Collides(int a, int b) const { return (Mask(a) & LayerBit(b)) != 0; }
    /// Stops (or restores) collisions between two layers, both ways.
    void SetCollides(int a, int b, bool collide);
    /// An empty string when every layer number is 0..31, else the first problem.
    std::string Validate() const;
};

}  // namespace tethrix::platform
