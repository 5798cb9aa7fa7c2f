/*
 * Plays a list of sprite frames as a timed action. Animation holds the frames and the delay, and
 * Animate takes its duration from it when created. startWithTarget() finds the sprite, each
 * update() turns progress into a frame index, and stop() drops the sprite, after which update()
 * does nothing.
 */
#include "engine/render/Animation.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine {
namespace {

// Progress is a float: a frame boundary reached exactly in time may come out a hair short of it.
constexpr double kBoundarySlack = 1e-4;

}  // namespace

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerFrame) {
    return createAutoreleased<Animation>([&](Animation& animation) {
        animation.delay_ = delayPerFrame;
        for (SpriteFrame* frame : frames) animation.addSpriteFrame(frame);
        return true;
    });
}

Animation* Animation::createWithFrameNames(const std::vector<std::string>& names, float delayPerFrame) {
    std::vector<SpriteFrame*> frames;
    for (const std::string& name : names) {
        // Unknown names are skipped, so the animation can have fewer frames than names.
        if (SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(name))
            frames.push_back(frame);
    }
    return create(frames, delayPerFrame);
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame != nullptr) frames_.emplace_back(frame);
}

Animate* Animate::create(Animation* animation) {
    if (animation == nullptr) return nullptr;
    return createAutoreleased<Animate>([&](Animate& animate) {
        animate.animation_ = animation;
        return animate.initWithDuration(animation->getDuration());
    });
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    if (sprite_ == nullptr && target != nullptr)
        log("ANIMATE: the target %s is not a sprite", target->typeName());
    // Makes the first update() set its frame even if the index equals the last one of a previous
    // run.
    showing_ = false;
}

void Animate::stop() {
    sprite_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(float progress) {
    const auto& frames = animation_->getFrames();
    if (sprite_ == nullptr || frames.empty()) return;
    const double count = static_cast<double>(frames.size());
    // With 4 frames, progress 0.5 gives index 2. A product of 2.99995 becomes 3.00005 with the
    // slack and selects frame 3.
    const double position = std::floor(static_cast<double>(progress) * count + kBoundarySlack);
    // Progress 1 gives 4 of 4 and is clamped to the last frame; negative progress must not reach
    // the unsigned cast.
    const std::size_t index =
        position <= 0 ? 0 : std::min(frames.size() - 1, static_cast<std::size_t>(position));
    if (showing_ && index == shown_) return;
    shown_ = index;
    showing_ = true;
    sprite_->setSpriteFrame(frames[index].get());
}

}  // namespace engine
