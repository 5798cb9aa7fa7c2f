#include "app/SplashTwinkle.h"

#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

const std::array<SplashTwinkle::Star, 12>& SplashTwinkle::stars() {
    // The ten stars of the sky and the two on the logo, where the splash picture paints them
    // (tools/assetgen/draw/Screens.cpp, which counts from the top of the 1136-pixel picture).
    static const std::array<Star, 12> table = {{
        {96, 966, 8, 3.1f, 0.00f},
        {236, 874, 6, 2.6f, 0.45f},
        {404, 1002, 7, 3.4f, 0.20f},
        {552, 910, 8, 2.9f, 0.70f},
        {604, 748, 6, 3.3f, 0.35f},
        {58, 806, 6, 2.7f, 0.85f},
        {172, 234, 7, 3.0f, 0.55f},
        {318, 168, 6, 2.5f, 0.10f},
        {498, 252, 8, 3.2f, 0.65f},
        {588, 124, 6, 2.8f, 0.30f},
        {66.9f, 678.3f, 26.3f, 4.0f, 0.15f},
        {568.4f, 626.6f, 18.8f, 3.6f, 0.60f},
    }};
    return table;
}

SplashTwinkle* SplashTwinkle::create() { return engine::createAutoreleased<SplashTwinkle>(); }

bool SplashTwinkle::init() {
    if (!Node::init() || engine::SpriteFrameCache::shared().getSpriteFrameByName(kStarFrame) == nullptr)
        return false;
    for (std::size_t i = 0; i < stars().size(); ++i) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(kStarFrame);
        if (sprite == nullptr) return false;
        sprite->setPosition(stars()[i].x, stars()[i].y);
        addChild(sprite);
        sprites_.push_back(sprite);
    }
    show();
    scheduleUpdate();
    return true;
}

float SplashTwinkle::brightness(const Star& star, double t) {
    const double cycle =
        0.5 -
        0.5 * std::cos(2 * M_PI * (t / static_cast<double>(star.period) + static_cast<double>(star.phase)));
    // Squared, so that a star rests faint most of its cycle and brightens briefly.
    return static_cast<float>(cycle * cycle);
}

void SplashTwinkle::update(float dt) {
    time_ += static_cast<double>(dt);
    show();
}

void SplashTwinkle::show() {
    for (std::size_t i = 0; i < sprites_.size(); ++i) {
        const Star& star = stars()[i];
        const float b = brightness(star, time_);
        sprites_[i]->setOpacity(static_cast<std::uint8_t>(std::lround(40 + 215 * b)));
        sprites_[i]->setScale(star.radius / kFrameStarRadius * (0.7f + 0.45f * b));
    }
}
