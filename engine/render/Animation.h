#pragma once
// Frame animations: an Animation is a list of frames shown for the same time each; Animate plays one
// on a sprite as a timed action. Frame i shows during [i * delay, (i + 1) * delay) of the action, and
// the last frame stays when it ends, so a repeated animation of n frames cycles every n * delay.

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class Sprite;

class Animation final : public Ref {
public:
    [[nodiscard]] static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerFrame);
    // Frames from the sprite-frame cache; a missing name is left out (the cache logs it).
    [[nodiscard]] static Animation* createWithFrameNames(const std::vector<std::string>& names,
                                                         float delayPerFrame);

    void addSpriteFrame(SpriteFrame* frame);
    [[nodiscard]] const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    [[nodiscard]] float getDelayPerUnit() const { return delay_; }
    [[nodiscard]] double getDuration() const {
        return static_cast<double>(delay_) * static_cast<double>(frames_.size());
    }

    Animation() = default;

private:
    ~Animation() override = default;

    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_ = 0;
};

class Animate final : public ActionInterval {
public:
    [[nodiscard]] static Animate* create(Animation* animation);
    [[nodiscard]] Animation* getAnimation() const { return animation_.get(); }

    void startWithTarget(Node* target) override;
    void stop() override;

    Animate() = default;

private:
    ~Animate() override = default;
    void update(float progress) override;

    RefPtr<Animation> animation_;
    Sprite* sprite_ = nullptr;  // the target, while running
    std::size_t shown_ = 0;
    bool showing_ = false;
};

}  // namespace engine
