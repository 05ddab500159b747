#pragma once
// Small 2-D geometry of the interface: rectangles and affine maps.

#include "platform/math/Math.h"

namespace tethrix::platform {

/// An axis-aligned rectangle: its lower corner and its size.
struct UiRect {
    Vector2 min{0, 0};
    Vector2 size{0, 0};

    Vector2 Max() const { return min + size; }
    Vector2 Center() const { return min + size * 0.5f; }
    bool Contains(const Vector2& p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    bool operator==(const UiRect&) const = default;
};

/// p' = x·p.x + y·p.y + t.
struct Affine2 {
    Vector2 x{1, 0};
    Vector2 y{0, 1};
    Vector2 t{0, 0};

    Vector2 Apply(const Vector2& p) const { return x * p.x + y * p.y + t; }
    /// The map that applies `inner` first, then this one.
    Affine2 operator*(const Affine2& inner) const {
        return {x * inner.x.x + y * inner.x.y, x * inner.y.x + y * inner.y.y, Apply(inner.t)};
    }
    float Determinant() const { return x.x * y.y - y.x * x.y; }
    /// Undoes the map; a collapsed map (zero scale) gives back itself unchanged.
    Affine2 Inverse() const {
        float det = Determinant();
        if (std::abs(det) < 1e-12f) return *this;
        Affine2 inv{{y.y / det, -x.y / det}, {-y.x / det, x.x / det}, {0, 0}};
        inv.t = -(inv.x * t.x + inv.y * t.y);
        return inv;
    }
    static Affine2 Translation(const Vector2& offset) { return {{1, 0}, {0, 1}, offset}; }
};

}  // namespace tethrix::platform
