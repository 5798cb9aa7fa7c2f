/*
 * Renders a text with SDL_ttf into one texture and draws that texture clipped to the label's box.
 * Every change of text or colour goes through render, which replaces the texture, places the text
 * in the box as textRect_ and sets the content size. Rasterizing happens in frame pixels while
 * layout stays in design pixels, so sizes are multiplied by rasterScale on the way in and divided
 * by it on the way out. draw relies on textRect_ and texture_ coming from the same render.
 */
#include "engine/render/LabelTTF.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/SystemFonts.h"

namespace engine {
namespace {

// Frame pixels per design pixel; never below 1, so small frames keep the design size's detail.
float rasterScale() {
    const Director& director = Director::shared();
    const float design = director.getDesignResolution().width;
    const float frame = director.getFrameSize().width;
    // A design width of 960 in a frame 1920 wide gives 2. Only widths are compared, and the design
    // > 0 test guards the division.
    return design > 0 && frame > design ? frame / design : 1.0f;
}

int wrapAlignment(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlignment::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAlignment::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    // An empty size means no box: the label becomes as large as its text, and lines break only at
    // '\n'.
    return create(text, fontName, fontSize, Size(), TextAlignment::Center, VerticalTextAlignment::Center);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           Size dimensions, TextAlignment alignment,
                           VerticalTextAlignment verticalAlignment) {
    return createAutoreleased<LabelTTF>([&](LabelTTF& label) {
        return label.initWithString(text, fontName, fontSize, dimensions, alignment, verticalAlignment);
    });
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              Size dimensions, TextAlignment alignment,
                              VerticalTextAlignment verticalAlignment) {
    if (!init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    alignment_ = alignment;
    verticalAlignment_ = verticalAlignment;
    // Runs last because it reads all the fields set above. The label is created even when the font
    // cannot be opened or the text is empty.
    render();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    // Without a texture the same text is tried again, so a label whose last render failed can
    // recover.
    if (text == text_ && texture_) return;
    text_ = text;
    render();
}

void LabelTTF::setColor(Color3B color) {
    if (color == color_) return;
    color_ = color;
    // The colour is part of the rendered pixels, not a tint applied in draw, so a new one needs a
    // new texture.
    render();
}

void LabelTTF::render() {
    // Reports that the old picture goes away. The early returns below leave without a new texture
    // and would otherwise not announce the change; the call at the end covers the new picture.
    if (texture_) changedOnScreen();
    texture_.reset();
    textRect_ = Rect();
    const float scale = rasterScale();
    // Both sides must be positive. A width of 100 with height 0 counts as no box, so the text is
    // not wrapped at 100.
    const bool boxed = dimensions_.width > 0 && dimensions_.height > 0;
    TTF_Font* font = SystemFonts::shared().open(fontName_, static_cast<int>(std::lround(fontSize_ * scale)));
    if (font == nullptr || text_.empty()) {
        // A boxed label keeps its size even with nothing to show.
        setContentSize(boxed ? dimensions_ : Size());
        return;
    }
    // The alignment is a setting of the font object, not an argument of the render call, so it is
    // set before each rendering.
    TTF_SetFontWrappedAlign(font, wrapAlignment(alignment_));
    const SDL_Color ink{color_.r, color_.g, color_.b, 255};
    // Zero tells SDL_ttf to break only at newlines. The minimum of 1 keeps a very narrow box, such
    // as 0.3 at scale 1, from rounding to 0 and turning wrapping off.
    const auto wrap = static_cast<Uint32>(boxed ? std::max(1L, std::lround(dimensions_.width * scale)) : 0);
    SurfacePtr surface(TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), ink, wrap));
    if (!surface) {
        log("LABEL: cannot draw \"%s\": %s", text_.c_str(), TTF_GetError());
        setContentSize(boxed ? dimensions_ : Size());
        return;
    }
    texture_ = Texture::createWithSurface(std::move(surface), "text \"" + text_ + "\"");
    if (!texture_) {
        setContentSize(boxed ? dimensions_ : Size());
        return;
    }
    // A texture 400 pixels wide at scale 2 is 200 design pixels wide.
    const Size textSize(static_cast<float>(texture_->getPixelsWide()) / scale,
                        static_cast<float>(texture_->getPixelsHigh()) / scale);
    const Size box = boxed ? dimensions_ : textSize;
    float x = 0;
    // For a text 200 wide in a box of 300, centring gives x = 50 and right alignment 100. A text
    // wider than its box gives a negative x, which draw cuts off.
    if (alignment_ == TextAlignment::Center) x = (box.width - textSize.width) / 2;
    if (alignment_ == TextAlignment::Right) x = box.width - textSize.width;
    float y = 0;
    if (verticalAlignment_ == VerticalTextAlignment::Center) y = (box.height - textSize.height) / 2;
    // Node y grows upwards, so the top position has the largest y and the bottom one stays at 0.
    if (verticalAlignment_ == VerticalTextAlignment::Top) y = box.height - textSize.height;
    textRect_ = Rect(x, y, textSize.width, textSize.height);
    setContentSize(box);
    changedOnScreen();
}

void LabelTTF::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    if (!texture_) return;
    const Size box = getContentSize();
    // The visible part is where text and box overlap. A text 340 wide centred in 300 has x = -20,
    // so it is drawn from 0 to 300 and loses 20 on each side.
    const float left = std::max(0.0f, textRect_.origin.x);
    const float bottom = std::max(0.0f, textRect_.origin.y);
    const float right = std::min(box.width, textRect_.origin.x + textRect_.size.width);
    const float top = std::min(box.height, textRect_.origin.y + textRect_.size.height);
    // Past this point the text has a width and height above zero, which the divisions below need.
    if (right <= left || top <= bottom) return;
    // Node space to texture pixels: x from the text's left, y down from the text's top.
    const float sx = static_cast<float>(texture_->getPixelsWide()) / textRect_.size.width;
    const float sy = static_cast<float>(texture_->getPixelsHigh()) / textRect_.size.height;
    const auto texel = [&](float px, float py) {
        // In the example above at scale 2, the box's left edge maps to texel 40 and its right edge
        // to 640 of 680. y is taken from the text's top because texture rows run downwards.
        return Vec2((px - textRect_.origin.x) * sx, (textRect_.origin.y + textRect_.size.height - py) * sy);
    };
    const TexturedQuad quad{{Vec2(left, bottom), Vec2(right, bottom), Vec2(right, top), Vec2(left, top)},
                            {texel(left, bottom), texel(right, bottom), texel(right, top), texel(left, top)}};
    renderer.drawQuads(*texture_, std::span(&quad, 1), transform, opacity);
}

}  // namespace engine
