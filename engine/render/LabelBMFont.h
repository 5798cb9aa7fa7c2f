#pragma once
// A text drawn with a bitmap font. The content size follows the glyphs: as wide as the widest line
// (advances and kerning, or the last glyph's right edge when that reaches further) and one line
// height per line ('\n' breaks lines, each starting at the left). Characters the font lacks are left
// out, with one log line per text. A font that cannot be loaded leaves the label empty but usable.

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class LabelBMFont final : public Node {
public:
    static LabelBMFont* create(const std::string& text, const std::string& fontFile);
    bool initWithString(const std::string& text, const std::string& fontFile);

    void setString(const std::string& text);
    [[nodiscard]] const std::string& getString() const { return text_; }
    [[nodiscard]] BitmapFont* getFont() const { return font_.get(); }

    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;
    [[nodiscard]] const char* typeName() const override { return "LabelBMFont"; }

    LabelBMFont() = default;

private:
    ~LabelBMFont() override = default;
    void layout();

    struct PageQuads {
        Texture* page = nullptr;
        std::vector<TexturedQuad> quads;
    };

    RefPtr<BitmapFont> font_;
    std::string fontFile_;
    std::string text_;
    std::vector<PageQuads> pages_;
};

}  // namespace engine
