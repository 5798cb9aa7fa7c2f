#pragma once
// A picture inside a texture: a rectangle of a sprite-sheet page (or a whole picture), possibly stored
// turned and trimmed.
//
// `rect` is in page pixels from the top left, with the picture's own (unturned) width and height; a
// turned frame occupies rect.size.height by rect.size.width pixels of the page, the picture having been
// turned 90 degrees clockwise to store it. A trimmed frame keeps only the rectangle of `rect.size` that
// is not transparent, and `offset` places that rectangle's centre relative to the centre of the
// original picture of `originalSize` (y up).

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteFrame final : public Ref {
public:
    // The whole texture, untrimmed.
    [[nodiscard]] static SpriteFrame* create(Texture* texture);
    [[nodiscard]] static SpriteFrame* create(Texture* texture, Rect rect, bool rotated, Vec2 offset,
                                             Size originalSize);

    [[nodiscard]] Texture* getTexture() const { return texture_.get(); }
    [[nodiscard]] const Rect& getRect() const { return rect_; }
    [[nodiscard]] bool isRotated() const { return rotated_; }
    [[nodiscard]] Vec2 getOffset() const { return offset_; }
    [[nodiscard]] Size getOriginalSize() const { return originalSize_; }

    // Where the stored pixels sit within the original picture, in its own space (origin bottom left).
    [[nodiscard]] Rect trimmedRect() const;
    // The quad that shows the part of the picture inside `clip` (the original picture's space); false
    // when nothing of the stored pixels is inside.
    [[nodiscard]] bool quadFor(const Rect& clip, TexturedQuad& quad) const;
    // The quad of the whole picture.
    [[nodiscard]] TexturedQuad quad() const;

    SpriteFrame() = default;

private:
    ~SpriteFrame() override = default;
    [[nodiscard]] Vec2 texelAt(Vec2 local) const;

    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
