/*
 * Draws the part of a sprite's picture that a percentage uncovers. The setters store their value
 * and report a change on screen only when it differs; draw then works out the visible rectangle
 * anew, axis by axis, and has the sprite's current frame turn it into a quad.
 */
#include "engine/render/ProgressTimer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The shown interval of one axis, as fractions 0..1.
std::pair<float, float> shownExtent(float midpoint, float rate, float fraction) {
    const float r = std::clamp(rate, 0.0f, 1.0f);
    // With rate 0.5 and fraction 0.4 the extent is 0.5 + 0.2 = 0.7; with rate 0 it is 1 whatever
    // the fraction.
    const float extent = (1 - r) + r * fraction;
    float low = std::clamp(midpoint, 0.0f, 1.0f) - extent / 2;
    float high = low + extent;
    // Shifts the interval rather than cutting it: midpoint 0 and extent 0.4 give -0.2..0.2, which
    // becomes 0..0.4.
    if (low < 0) {
        high -= low;
        low = 0;
    }
    if (high > 1) {
        low -= high - 1;
        high = 1;
    }
    // The extent is at most 1, so only rounding can leave low below 0 here.
    return {std::max(low, 0.0f), high};
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createAutoreleased<ProgressTimer>(
        [&](ProgressTimer& timer) { return timer.initWithSprite(sprite); });
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!init() || sprite == nullptr) return false;
    sprite_ = sprite;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(sprite->getContentSize());
    return true;
}

void ProgressTimer::setPercentage(float percentage) {
    // NaN would pass through the clamp, and as it never equals itself, each later call would count
    // as a change.
    const float shown = std::isnan(percentage) ? 0.0f : std::clamp(percentage, 0.0f, 100.0f);
    if (shown == percentage_) return;
    percentage_ = shown;
    changedOnScreen();
}

void ProgressTimer::setType(Type type) {
    if (type == type_) return;
    type_ = type;
    changedOnScreen();
}

void ProgressTimer::setMidpoint(Vec2 midpoint) {
    if (midpoint == midpoint_) return;
    midpoint_ = midpoint;
    changedOnScreen();
}

void ProgressTimer::setBarChangeRate(Vec2 rate) {
    if (rate == rate_) return;
    rate_ = rate;
    changedOnScreen();
}

Rect ProgressTimer::visibleRect() const {
    const Size size = getContentSize();
    const float fraction = percentage_ / 100.0f;
    const auto [left, right] = shownExtent(midpoint_.x, rate_.x, fraction);
    const auto [bottom, top] = shownExtent(midpoint_.y, rate_.y, fraction);
    return {left * size.width, bottom * size.height, (right - left) * size.width,
            (top - bottom) * size.height};
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    SpriteFrame* frame = sprite_ ? sprite_->getSpriteFrame() : nullptr;
    if (frame == nullptr) return;
    TexturedQuad quad;
    if (!frame->quadFor(visibleRect(), quad)) return;
    // The sprite is outside the tree, so its own 0..255 opacity has to be multiplied in here.
    const float shown = opacity * (sprite_->getOpacity() / 255.0f);
    renderer.drawQuads(*frame->getTexture(), std::span(&quad, 1), transform, shown);
}

}  // namespace engine
