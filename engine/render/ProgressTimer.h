#pragma once
// A progress indicator that shows part of a sprite's picture as a bar.
//
// The midpoint (fractions of the picture, from its bottom left) is where the bar grows from; the
// change rate says along which axes it grows: an axis with rate 1 shows `percentage` of the picture's
// extent, centred on the midpoint and shifted back inside the picture where it would stick out; an axis
// with rate 0 always shows the whole extent. So midpoint (0, 0.5) with rate (1, 0) is a horizontal bar
// filling from the left. The percentage is kept within 0..100. The content size is the sprite's. The
// sprite is not in the node tree: a frame or opacity given to it later is drawn, but does not by
// itself ask a window that draws only changes for a new frame.

#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

namespace engine {

class ProgressTimer final : public Node {
public:
    enum class Type { Bar };

    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    void setType(Type type);
    [[nodiscard]] Type getType() const { return type_; }
    void setMidpoint(Vec2 midpoint);
    [[nodiscard]] Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 rate);
    [[nodiscard]] Vec2 getBarChangeRate() const { return rate_; }
    void setPercentage(float percentage);
    [[nodiscard]] float getPercentage() const { return percentage_; }
    [[nodiscard]] Sprite* getSprite() const { return sprite_.get(); }

    // The shown part of the picture, in the node's space.
    [[nodiscard]] Rect visibleRect() const;

    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;
    [[nodiscard]] const char* typeName() const override { return "ProgressTimer"; }

    ProgressTimer() = default;

private:
    ~ProgressTimer() override = default;

    RefPtr<Sprite> sprite_;
    Type type_ = Type::Bar;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
    float percentage_ = 0;
};

}  // namespace engine
