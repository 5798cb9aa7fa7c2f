/*
 * Turns a stored picture, perhaps trimmed and turned, into quads that pair positions in the
 * original picture with pixels of its page. The trimmed rectangle is worked out first, a clip is
 * then cut against it, and the four corners that remain are mapped to the page one by one.
 */
#include "engine/render/SpriteFrame.h"

#include <algorithm>

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture) {
    if (texture == nullptr) return nullptr;
    const Size size = texture->getContentSize();
    return create(texture, Rect(0, 0, size.width, size.height), false, Vec2(), size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, Rect rect, bool rotated, Vec2 offset, Size originalSize) {
    if (texture == nullptr) return nullptr;
    return createAutoreleased<SpriteFrame>([&](SpriteFrame& frame) {
        frame.texture_ = texture;
        frame.rect_ = rect;
        frame.rotated_ = rotated;
        frame.offset_ = offset;
        frame.originalSize_ = originalSize;
        return true;
    });
}

// The centre offset becomes a bottom-left corner: a 60x40 rectangle of a 100x80 original with
// offset (5,-3) starts at (20+5, 20-3) = (25,17).
Rect SpriteFrame::trimmedRect() const {
    const float w = rect_.size.width;
    const float h = rect_.size.height;
    return {(originalSize_.width - w) / 2 + offset_.x, (originalSize_.height - h) / 2 + offset_.y, w, h};
}

// `local` in the original picture's space; the result in page pixels.
Vec2 SpriteFrame::texelAt(Vec2 local) const {
    const Rect trimmed = trimmedRect();
    // Within the stored picture, from its top left, y down.
    const float u = local.x - trimmed.origin.x;
    // Positions count y upwards and page pixels count it downwards, so v is measured from the top
    // edge.
    const float v = trimmed.size.height - (local.y - trimmed.origin.y);
    if (!rotated_) return {rect_.origin.x + u, rect_.origin.y + v};
    // Turned clockwise: the picture's left edge became the page region's top edge, its top edge the
    // region's right edge.
    return {rect_.origin.x + trimmed.size.height - v, rect_.origin.y + u};
}

// When it returns false, `quad` is left untouched. Rectangles that merely touch have no area and
// count as outside.
bool SpriteFrame::quadFor(const Rect& clip, TexturedQuad& quad) const {
    const Rect trimmed = trimmedRect();
    const float left = std::max(clip.origin.x, trimmed.origin.x);
    const float bottom = std::max(clip.origin.y, trimmed.origin.y);
    const float right = std::min(clip.origin.x + clip.size.width, trimmed.origin.x + trimmed.size.width);
    const float top = std::min(clip.origin.y + clip.size.height, trimmed.origin.y + trimmed.size.height);
    if (right <= left || top <= bottom) return false;
    quad.position = {Vec2(left, bottom), Vec2(right, bottom), Vec2(right, top), Vec2(left, top)};
    for (std::size_t corner = 0; corner < 4; ++corner) quad.texel[corner] = texelAt(quad.position[corner]);
    return true;
}

TexturedQuad SpriteFrame::quad() const {
    TexturedQuad whole;
    if (!quadFor(trimmedRect(), whole)) return {};
    return whole;
}

}  // namespace engine
