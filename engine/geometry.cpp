/*
 * Composes, inverts and bounds affine transforms; inverted() divides by the determinant only after
 * invertible() has found it finite and not 0.
 */
#include "engine/geometry.h"

#include <algorithm>
#include <cmath>

namespace eng {

// This transform acts first, o second: doubling, then moving by 10, gives tx = 10; the other order
// gives 20.
Affine Affine::then(const Affine& o) const {
    return {o.a * a + o.c * b, o.b * a + o.d * b,          o.a * c + o.c * d,
            o.b * c + o.d * d, o.a * tx + o.c * ty + o.tx, o.b * tx + o.d * ty + o.ty};
}

bool Affine::invertible() const {
    const float det = a * d - b * c;
    return det != 0 && std::isfinite(det);
}

Affine Affine::inverted() const {
    if (!invertible()) return identity();
    const float inv = 1.0f / (a * d - b * c);
    Affine r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Undoes the move in the inverse's own scale: a = d = 2 with tx = 10 gives -20 · 0.25 = -5.
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

Rect Affine::applyToRect(const Rect& r) const {
    const Vec2 p0 = apply({r.minX(), r.minY()});
    const Vec2 p1 = apply({r.maxX(), r.minY()});
    const Vec2 p2 = apply({r.maxX(), r.maxY()});
    const Vec2 p3 = apply({r.minX(), r.maxY()});
    // After a rotation any corner can be the outermost.
    const float x0 = std::min({p0.x, p1.x, p2.x, p3.x});
    const float x1 = std::max({p0.x, p1.x, p2.x, p3.x});
    const float y0 = std::min({p0.y, p1.y, p2.y, p3.y});
    const float y1 = std::max({p0.y, p1.y, p2.y, p3.y});
    return Rect{{x0, y0}, {x1 - x0, y1 - y0}};
}

}   // namespace eng
