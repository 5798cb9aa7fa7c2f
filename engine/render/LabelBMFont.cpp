/*
 * Lays a text out as textured quads, grouped by font page, and draws them. setString stores the
 * text and calls layout, which rebuilds the quads and the content size from the font's glyphs,
 * advances and kerning. draw only passes the stored quads on, so a text that stays the same costs
 * no layout per frame.
 */
#include "engine/render/LabelBMFont.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Utf8.h"

namespace engine {

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fontFile) {
    return createAutoreleased<LabelBMFont>(
        [&](LabelBMFont& label) { return label.initWithString(text, fontFile); });
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fontFile) {
    if (!init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    fontFile_ = fontFile;
    // Must come before setString, whose layout reads font_. A null font still lets the label be
    // created.
    font_ = BitmapFont::load(fontFile);
    setString(text);
    return true;
}

void LabelBMFont::setString(const std::string& text) {
    // Labels are often told the text they show (a score shown every frame): nothing to lay out.
    if (text == text_ && !pages_.empty()) return;
    // Reached on the first call even for an empty text, because pages_ is still empty then; that
    // sets the initial content size.
    text_ = text;
    layout();
    changedOnScreen();
}

void LabelBMFont::layout() {
    pages_.clear();
    if (!font_) {
        setContentSize(Size());
        return;
    }
    const std::vector<std::uint32_t> codePoints = decodeUtf8(text_);
    if (codePoints.empty()) {
        setContentSize(Size());
        return;
    }
    pages_.resize(font_->pageCount());
    // One entry per font page, so a glyph's page number is also its index here. The texture
    // pointers are not owned; font_ keeps the pages alive.
    for (std::size_t i = 0; i < pages_.size(); ++i) pages_[i].page = font_->page(static_cast<int>(i));

    const float lineHeight = static_cast<float>(font_->getLineHeight());
    const auto lineCount = static_cast<float>(1 + std::count(codePoints.begin(), codePoints.end(), U'\n'));
    const float height = lineHeight * lineCount;

    float width = 0;
    float pen = 0;
    float lineRight = 0;
    // y grows upwards from the label's bottom, so the first line starts at the full height. Two
    // lines of height 20 have their tops at 40 and 20.
    float lineTop = height;
    std::uint32_t previous = 0;
    bool missing = false;
    for (std::uint32_t c : codePoints) {
        if (c == U'\n') {
            width = std::max(width, std::max(pen, lineRight));
            pen = 0;
            lineRight = 0;
            lineTop -= lineHeight;
            // Zero means no left neighbour, so no kerning reaches across a line break.
            previous = 0;
            continue;
        }
        const BitmapFont::Glyph* g = font_->glyph(c);
        if (g == nullptr) {
            missing = true;
            // The pen and previous stay as they are: the next glyph closes the gap and is kerned
            // against the last one drawn.
            continue;
        }
        // Applied before the glyph is placed, so it shifts this glyph and the rest of the line.
        if (previous != 0) pen += static_cast<float>(font_->kerning(previous, c));
        previous = c;
        if (g->width > 0 && g->height > 0) {
            // With pen 10, xOffset 1 and width 8 the glyph spans 11 to 19. With lineTop 40,
            // yOffset 3 and height 12 it spans 37 down to 25.
            const float left = pen + static_cast<float>(g->xOffset);
            const float top = lineTop - static_cast<float>(g->yOffset);
            const float right = left + static_cast<float>(g->width);
            const float bottom = top - static_cast<float>(g->height);
            const auto x0 = static_cast<float>(g->x);
            const auto y0 = static_cast<float>(g->y);
            const auto x1 = static_cast<float>(g->x + g->width);
            const auto y1 = static_cast<float>(g->y + g->height);
            // Corners run bottom left, bottom right, top right, top left in both lists. Page y
            // grows downwards, so the bottom corners take y1.
            pages_[static_cast<std::size_t>(g->page)].quads.push_back(
                {{Vec2(left, bottom), Vec2(right, bottom), Vec2(right, top), Vec2(left, top)},
                 {Vec2(x0, y1), Vec2(x1, y1), Vec2(x1, y0), Vec2(x0, y0)}});
            lineRight = std::max(lineRight, right);
        }
        pen += static_cast<float>(g->xAdvance);
    }
    // The last line has no '\n' to close it, so its width is counted here.
    width = std::max(width, std::max(pen, lineRight));
    if (missing) log("LABEL: %s lacks characters of \"%s\"", fontFile_.c_str(), text_.c_str());
    setContentSize(Size(width, height));
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    for (const PageQuads& page : pages_) {
        if (page.page != nullptr && !page.quads.empty())
            renderer.drawQuads(*page.page, page.quads, transform, opacity);
    }
}

}  // namespace engine
