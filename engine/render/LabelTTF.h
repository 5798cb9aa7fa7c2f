#pragma once
// A text in a system font (see SystemFonts) at a size in design pixels, optionally laid out in a box:
// words wrap at the box's width, each line is aligned within it, the block of lines is placed
// vertically within the box, and what does not fit the box is cut off. Without a box the content size
// is the text's own size. The text is drawn white unless a colour is set.
//
// The text is rasterised at the frame's resolution (the view's scale at the time the text is set), so
// it stays sharp on screens larger than the design size.

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };
enum class VerticalTextAlignment { Top, Center, Bottom };

class LabelTTF final : public Node {
public:
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            Size dimensions, TextAlignment alignment,
                            VerticalTextAlignment verticalAlignment = VerticalTextAlignment::Center);
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                        TextAlignment alignment, VerticalTextAlignment verticalAlignment);

    void setString(const std::string& text);
    [[nodiscard]] const std::string& getString() const { return text_; }
    void setColor(Color3B color);
    [[nodiscard]] Color3B getColor() const { return color_; }
    [[nodiscard]] const std::string& getFontName() const { return fontName_; }
    [[nodiscard]] float getFontSize() const { return fontSize_; }
    [[nodiscard]] Size getDimensions() const { return dimensions_; }
    // Where the drawn text lies in the node's space (before cutting to the box).
    [[nodiscard]] Rect getTextRect() const { return textRect_; }

    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;
    [[nodiscard]] const char* typeName() const override { return "LabelTTF"; }

    LabelTTF() = default;

private:
    ~LabelTTF() override = default;
    void render();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 0;
    Size dimensions_;
    TextAlignment alignment_ = TextAlignment::Center;
    VerticalTextAlignment verticalAlignment_ = VerticalTextAlignment::Center;
    Color3B color_;
    RefPtr<Texture> texture_;
    Rect textRect_;
};

}  // namespace engine
