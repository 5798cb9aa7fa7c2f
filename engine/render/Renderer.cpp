/*
 * Scales by width alone and flips y, so design y 0 maps to frame.height.
 */
#include "engine/render/Renderer.h"

namespace engine {

AffineTransform Renderer::viewTransform(Size frame, float designWidth) {
    const float scale = designWidth > 0 ? frame.width / designWidth : 1.0f;
    return {scale, 0, 0, -scale, 0, frame.height};
}

}  // namespace engine
