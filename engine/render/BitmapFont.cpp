/*
 * Turns the text of a .fnt file into a shared font object and answers lookups on it. load resolves
 * the name, looks in a cache keyed by full path, and on a miss hands the bytes to parse. parse
 * splits each line into a tag and values, gathers everything in local containers, loads the page
 * textures and builds the font last, so a failure at any step returns null with no half-filled
 * font. Once built, the font's tables are no longer changed, and glyph, kerning and page only read
 * them.
 */
#include "engine/render/BitmapFont.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"

namespace engine {
namespace {

// One line of the file: its tag and its key=value pairs, values unquoted.
struct FontLine {
    std::string tag;
    // std::less<> lets number look up a string_view key without building a std::string for each
    // field.
    std::map<std::string, std::string, std::less<>> values;
};

// Splits `char id=65 x=10` into tag "char" and two pairs. Returns false for a word without '=' or
// an unclosed quote, and out may then be partly filled. A blank line succeeds with an empty tag.
// Both members are cleared first because parse reuses one FontLine for the whole file.
bool splitLine(std::string_view line, FontLine& out) {
    out.tag.clear();
    out.values.clear();
    std::size_t i = 0;
    const auto skipSpaces = [&] {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    };
    skipSpaces();
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) out.tag += line[i++];
    for (;;) {
        skipSpaces();
        if (i >= line.size()) return true;
        std::string key;
        while (i < line.size() && line[i] != '=' && !std::isspace(static_cast<unsigned char>(line[i])))
            key += line[i++];
        // '=' must follow the key directly: `x =5` is refused, as is a bare word at the end of the
        // line.
        if (i >= line.size() || line[i] != '=') return false;
        ++i;
        std::string value;
        // A quoted value may hold spaces, as in `file="my page.png"`. It runs to the next quote;
        // there is no escape for a quote inside it.
        if (i < line.size() && line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) return false;
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) value += line[i++];
        }
        out.values.insert_or_assign(std::move(key), std::move(value));
    }
}

// The value as a whole int, or nullopt when the key is absent, the text is not a number or it does
// not fit an int.
std::optional<int> number(const FontLine& line, std::string_view key) {
    const auto found = line.values.find(key);
    if (found == line.values.end()) return std::nullopt;
    const std::string& text = found->second;
    int value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end is checked too: "12px"
    // reads 12 but stops early and is refused.
    if (status != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::map<std::string, RefPtr<BitmapFont>>& loadedFonts() {
    // Created on first use. The RefPtr in the map keeps a font alive after its autorelease, even
    // when no label uses it.
    static std::map<std::string, RefPtr<BitmapFont>> fonts;
    return fonts;
}

// Keeps the slash because parse joins directory and file name directly: "fonts/a.fnt" gives
// "fonts/", and "a.fnt" gives an empty string.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// The cache holds a reference to the returned font until clearLoadedFonts. A caller that needs it
// for longer keeps its own RefPtr, as LabelBMFont does.
BitmapFont* BitmapFont::load(const std::string& name) {
    const std::string path = FileUtils::shared().fullPathForFilename(name);
    if (!FileUtils::shared().isFileExist(path)) {
        log("BITMAP FONT: %s not found", name.c_str());
        return nullptr;
    }
    auto& fonts = loadedFonts();
    // Keyed by resolved path, so two names that lead to the same file share one font. Failures are
    // not stored: the next call tries again and logs again.
    const auto found = fonts.find(path);
    if (found != fonts.end()) return found->second.get();
    const auto bytes = FileUtils::shared().readFile(path);
    if (!bytes) return nullptr;  // FileUtils has said why
    std::string error;
    BitmapFont* font = parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                             directoryOf(path), error);
    if (font == nullptr) {
        log("BITMAP FONT: %s: %s", path.c_str(), error.c_str());
        return nullptr;
    }
    fonts.emplace(path, font);
    return font;
}

// Drops only the cache's references. Fonts held elsewhere live on, and a later load of the same
// file makes a new object.
void BitmapFont::clearLoadedFonts() { loadedFonts().clear(); }

BitmapFont* BitmapFont::parse(std::string_view text, const std::string& directory, std::string& error) {
    if (text.substr(0, 3) == "BMF") {
        error = "binary font files are not read; use the text format";
        return nullptr;
    }
    int lineHeight = 0;
    int base = 0;
    int pageCount = -1;
    std::map<int, std::string> pageFiles;
    std::unordered_map<std::uint32_t, Glyph> glyphs;
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> kernings;

    std::istringstream lines{std::string(text)};
    std::string raw;
    int lineNumber = 0;
    FontLine line;
    // The bare nullptr lets a caller set the error and leave parse in one return statement. Used
    // only inside the loop, where lineNumber is already counted from 1.
    const auto fail = [&](const std::string& reason) {
        error = "line " + std::to_string(lineNumber) + ": " + reason;
        return nullptr;
    };
    while (std::getline(lines, raw)) {
        ++lineNumber;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        if (!splitLine(raw, line)) return fail("not a list of key=value");
        // These lines carry nothing the font keeps, but they have passed splitLine by now, so a
        // malformed info line still fails the file.
        if (line.tag.empty() || line.tag == "info" || line.tag == "chars") continue;
        if (line.tag == "common") {
            const auto height = number(line, "lineHeight");
            const auto pages = number(line, "pages");
            if (!height || *height <= 0) return fail("no usable lineHeight");
            lineHeight = *height;
            // A font without a base gets the line height, which puts the baseline at the bottom of
            // the line.
            base = number(line, "base").value_or(lineHeight);
            pageCount = pages.value_or(1);
            if (pageCount <= 0 || pageCount > 64) return fail("bad page count");
            continue;
        }
        // The page and char checks below compare against pageCount, so the common line has to come
        // first. -1 marks that it has not been seen.
        if (pageCount < 0) return fail("\"" + line.tag + "\" before the common line");
        if (line.tag == "page") {
            const auto id = number(line, "id");
            const auto file = line.values.find("file");
            if (!id || *id < 0 || *id >= pageCount) return fail("page id outside the page count");
            if (file == line.values.end() || file->second.empty()) return fail("page without a file");
            pageFiles[*id] = file->second;
        } else if (line.tag == "char") {
            const auto id = number(line, "id");
            Glyph g;
            const auto x = number(line, "x");
            const auto y = number(line, "y");
            const auto width = number(line, "width");
            const auto height = number(line, "height");
            const auto xOffset = number(line, "xoffset");
            const auto yOffset = number(line, "yoffset");
            const auto xAdvance = number(line, "xadvance");
            if (!id || !x || !y || !width || !height || !xOffset || !yOffset || !xAdvance) {
                return fail("char without id, x, y, width, height, xoffset, yoffset or xadvance");
            }
            // Only the id and the rectangle must not be negative. Offsets and the advance may be,
            // since a glyph can reach left of the pen or above the line's top.
            if (*id < 0 || *x < 0 || *y < 0 || *width < 0 || *height < 0) return fail("negative char field");
            g = {*x, *y, *width, *height, *xOffset, *yOffset, *xAdvance, number(line, "page").value_or(0)};
            if (g.page < 0 || g.page >= pageCount) return fail("char on a page that is not there");
            // When an id occurs twice, the later char line wins.
            glyphs.insert_or_assign(static_cast<std::uint32_t>(*id), g);
        } else if (line.tag == "kerning") {
            const auto first = number(line, "first");
            const auto second = number(line, "second");
            const auto amount = number(line, "amount");
            if (!first || !second || !amount || *first < 0 || *second < 0) return fail("bad kerning");
            // The order of the pair matters: (65, 86) and (86, 65) are separate entries. Tags not
            // handled in this chain are passed over.
            kernings[{static_cast<std::uint32_t>(*first), static_cast<std::uint32_t>(*second)}] = *amount;
        }
    }
    const auto failWhole = [&](const std::string& reason) {
        error = reason;
        return nullptr;
    };
    if (pageCount < 0) return failWhole("no common line");
    // A page id given twice counts once in the map, so two lines for id 0 in a two-page font end
    // here.
    if (static_cast<int>(pageFiles.size()) != pageCount) return failWhole("fewer page lines than pages");

    std::vector<RefPtr<Texture>> pages;
    // The map runs in ascending id order, so textures are appended in that order, whatever the
    // order of the page lines.
    for (const auto& [id, file] : pageFiles) {
        Texture* page = TextureCache::shared().addImage(directory + file);
        if (page == nullptr) return failWhole("page " + file + " cannot be loaded");
        pages.emplace_back(page);
    }
    // Can run only now, since page sizes are known once the textures are loaded. On a page 256
    // pixels wide, x = 246 with width 10 ends at 256 and stays; x = 250 ends at 260 and goes. A
    // glyph without area, such as a space, passes and keeps its advance.
    for (auto it = glyphs.begin(); it != glyphs.end();) {
        const Glyph& g = it->second;
        const Texture& page = *pages[static_cast<std::size_t>(g.page)];
        // In 64 bits: x = 2147483000 with width 1000 must not wrap round to a place inside the page.
        const bool inside = std::int64_t{g.x} + g.width <= page.getPixelsWide() &&
                            std::int64_t{g.y} + g.height <= page.getPixelsHigh();
        if (inside) {
            ++it;
            continue;
        }
        log("BITMAP FONT: %s: glyph %u lies outside its page and is left out",
            (directory + pageFiles.at(g.page)).c_str(), it->first);
        // erase returns the next element, so only the kept branch advances the iterator. The log
        // comes first because g and it->first refer to the erased entry.
        it = glyphs.erase(it);
    }
    return createAutoreleased<BitmapFont>([&](BitmapFont& font) {
        font.lineHeight_ = lineHeight;
        font.base_ = base;
        font.pages_ = std::move(pages);
        font.glyphs_ = std::move(glyphs);
        font.kernings_ = std::move(kernings);
        return true;
    });
}

// The pointer leads into the font's own table and is valid as long as the font lives.
const BitmapFont::Glyph* BitmapFont::glyph(std::uint32_t codePoint) const {
    const auto found = glyphs_.find(codePoint);
    return found == glyphs_.end() ? nullptr : &found->second;
}

int BitmapFont::kerning(std::uint32_t first, std::uint32_t second) const {
    const auto found = kernings_.find({first, second});
    return found == kernings_.end() ? 0 : found->second;
}

Texture* BitmapFont::page(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= pages_.size()) return nullptr;
    return pages_[static_cast<std::size_t>(index)].get();
}

}  // namespace engine
