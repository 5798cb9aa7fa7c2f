#pragma once
// The splash's twinkle: stars set on the brightest stars painted on the splash picture, each
// brightening and fading on its own slow cycle while the splash waits. It is a child of the splash
// picture, placed in the picture's own pixels, and keeps its own clock: the splash's count to the
// hand-over knows nothing of it.

#include <array>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

class SplashTwinkle final : public engine::Node {
public:
    // A star in the splash picture's pixels from its bottom left, its radius there, and its cycle.
    struct Star {
        float x, y, radius;
        float period;  // seconds from bright to bright
        float phase;   // share of the period already gone at the start
    };
    static constexpr const char* kStarFrame = "splash_star.png";
    static constexpr float kFrameStarRadius = 18;  // the star's radius in its frame

    [[nodiscard]] static const std::array<Star, 12>& stars();
    // Null when the star's frame is not in the frame cache.
    [[nodiscard]] static SplashTwinkle* create();
    bool init() override;
    void update(float dt) override;

    // From 0 (faint) to 1 (brightest): star i at t seconds.
    [[nodiscard]] static float brightness(const Star& star, double t);

    [[nodiscard]] const char* typeName() const override { return "SplashTwinkle"; }

    SplashTwinkle() = default;

private:
    ~SplashTwinkle() override = default;
    void show();

    double time_ = 0;
    std::vector<engine::Sprite*> sprites_;
};
