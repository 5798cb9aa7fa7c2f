#pragma once
// A node that shows a picture: a whole picture file, or a frame of the sprite-frame cache.
//
// The content size is the frame's original (untrimmed) size and the anchor starts at the centre. A
// picture or frame that cannot be found leaves the sprite empty (nothing drawn, size zero) with one log
// line, so a missing asset never takes the scene down.

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite : public Node {
public:
    static Sprite* create();
    // A picture file, looked up in the resource search path through the texture cache.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture* texture);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    // Shows another frame; the content size follows it. Null empties the sprite.
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    [[nodiscard]] SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    [[nodiscard]] bool isFrameDisplayed(const SpriteFrame* frame) const { return frame_.get() == frame; }
    [[nodiscard]] Texture* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }
    // What it shows, by name: the sprite-frame cache's name of its frame, else the file name of its
    // picture, else its texture's name ("" when empty). For dumps and logs.
    [[nodiscard]] std::string pictureName() const;

    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;
    [[nodiscard]] const char* typeName() const override { return "Sprite"; }

    Sprite() = default;

protected:
    ~Sprite() override = default;

private:
    RefPtr<SpriteFrame> frame_;
};

}  // namespace engine
