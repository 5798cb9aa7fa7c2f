/*
 * Inverts an affine transform through its determinant; a singular one gives the identity, avoiding
 * a division by zero.
 */
#include "engine/base/Geometry.h"

namespace engine {

AffineTransform AffineTransform::inverse() const {
    const float det = a * d - b * c;
    if (det == 0) return identity();
    const float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace engine
