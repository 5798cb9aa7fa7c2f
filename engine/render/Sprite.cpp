/*
 * Shows a single picture as a scene node. The ways of creating a sprite lead to a SpriteFrame,
 * which setSpriteFrame stores and takes the node's content size from. When the node is drawn, the
 * frame supplies one quad and its texture for the renderer.
 */
#include "engine/render/Sprite.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    return createAutoreleased<Sprite>([&](Sprite& sprite) { return sprite.initWithFile(file); });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return createAutoreleased<Sprite>([&](Sprite& sprite) { return sprite.initWithTexture(texture); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createAutoreleased<Sprite>([&](Sprite& sprite) { return sprite.initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createAutoreleased<Sprite>([&](Sprite& sprite) { return sprite.initWithSpriteFrameName(name); });
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    return initWithTexture(TextureCache::shared().addImage(file));
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!init()) return false;
    setSpriteFrame(SpriteFrame::create(texture));
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!init()) return false;
    // A null frame still succeeds: the sprite simply has no picture until one is set.
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    return initWithSpriteFrame(SpriteFrameCache::shared().getSpriteFrameByName(name));
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // Setting the current frame again costs neither a resize nor a redraw.
    if (frame == frame_.get()) return;
    frame_ = frame;
    setContentSize(frame != nullptr ? frame->getOriginalSize() : Size());
    changedOnScreen();
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    // An unknown name keeps the present picture, whereas passing a null frame removes it.
    if (SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(frameName))
        setSpriteFrame(frame);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    if (!frame_) return;
    // The span only points at this local, so the renderer must finish with it before drawQuads
    // returns.
    const TexturedQuad quad = frame_->quad();
    renderer.drawQuads(*frame_->getTexture(), std::span(&quad, 1), transform, opacity);
}

}  // namespace engine
