/*
 * Reads a font description in one pass: each line is split into a tag and its key=value pairs, and
 * the tag decides which part of the result they fill. A flag, fresh for each line, gathers
 * failures from the number conversions, and the first bad line ends the read with an error instead
 * of a partial font. Whether the required lines were there is checked only at the end.
 */
#pragma once
// Reads a BMFont text file (the lines info, common, page, chars, char, kernings, kerning) into
// plain numbers. Header-only and engine-free, for the generator's tests and tools.

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace assetgen {

struct BmChar {
    int id = 0, x = 0, y = 0, width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0, page = 0;
};

// Glyphs are keyed by character code and kernings by the pair of codes, left one first. The
// position of a name in pageFiles is its page id.
struct BmFont {
    int lineHeight = 0, base = 0, scaleW = 0, scaleH = 0, pages = 0;
    std::vector<std::string> pageFiles;
    std::map<int, BmChar> chars;
    std::map<std::pair<int, int>, int> kernings;
};

namespace bmfont_detail {

// "char id=32 x=0 ..." -> tag "char" and its key=value pairs; quoted values lose their quotes.
inline std::map<std::string, std::string> fields(const std::string& line, std::string& tag) {
    // A repeated key keeps its last value. Parsing stops quietly at text without an equals sign or
    // at an unclosed quote, and the pairs found so far are returned; a line that is only a tag
    // gives an empty map.
    std::map<std::string, std::string> values;
    std::size_t i = line.find(' ');
    tag = line.substr(0, i);
    while (i != std::string::npos && i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const std::size_t equals = line.find('=', i);
        if (equals == std::string::npos) break;
        const std::string key = line.substr(i, equals - i);
        std::size_t end;
        std::string value;
        // A quoted value runs to the next quote, so it may hold spaces: file="a b.png" gives a
        // b.png. An empty pair of quotes gives an empty value.
        if (equals + 1 < line.size() && line[equals + 1] == '"') {
            end = line.find('"', equals + 2);
            if (end == std::string::npos) break;
            value = line.substr(equals + 2, end - equals - 2);
            ++end;
        } else {
            end = line.find(' ', equals + 1);
            value = line.substr(equals + 1, end == std::string::npos ? std::string::npos : end - equals - 1);
        }
        values[key] = value;
        i = end;
    }
    return values;
}

// Clears ok when the key is absent or its value does not start with a number that fits an int. It
// never sets ok back to true, so a caller can read several keys and test the flag once.
inline int number(const std::map<std::string, std::string>& values, const char* key, bool& ok) {
    const auto found = values.find(key);
    if (found == values.end()) {
        ok = false;
        return 0;
    }
    try {
        return std::stoi(found->second);
    } catch (...) {
        ok = false;
        return 0;
    }
}

}  // namespace bmfont_detail

[[nodiscard]] inline std::optional<BmFont> readBmFont(const std::string& path, std::string& error) {
    using namespace bmfont_detail;
    std::ifstream file(path);
    if (!file) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    BmFont font;
    bool sawCommon = false;
    int lineNumber = 0;
    for (std::string line; std::getline(file, line);) {
        // Blank lines are counted too, so the number in an error matches what an editor shows.
        ++lineNumber;
        // Files with Windows line ends leave a carriage return here, which would otherwise stick
        // to the last value or to a bare tag.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::string tag;
        const auto values = fields(line, tag);
        bool ok = true;
        if (tag == "common") {
            font.lineHeight = number(values, "lineHeight", ok);
            font.base = number(values, "base", ok);
            font.scaleW = number(values, "scaleW", ok);
            font.scaleH = number(values, "scaleH", ok);
            font.pages = number(values, "pages", ok);
            sawCommon = true;
        } else if (tag == "page") {
            const auto pageFile = values.find("file");
            // A page is refused unless its id equals the number of pages read before it, which
            // keeps pageFiles indexed by id. The file key is tested first because the entry is
            // used below.
            ok = pageFile != values.end() &&
                 number(values, "id", ok) == static_cast<int>(font.pageFiles.size());
            if (ok) font.pageFiles.push_back(pageFile->second);
        } else if (tag == "char") {
            BmChar c;
            c.id = number(values, "id", ok);
            c.x = number(values, "x", ok);
            c.y = number(values, "y", ok);
            c.width = number(values, "width", ok);
            c.height = number(values, "height", ok);
            c.xoffset = number(values, "xoffset", ok);
            c.yoffset = number(values, "yoffset", ok);
            c.xadvance = number(values, "xadvance", ok);
            c.page = number(values, "page", ok);
            // A later line with the same id replaces the earlier one. A glyph with unreadable
            // numbers may be stored here too, but the check after the branches then discards the
            // whole font.
            font.chars[c.id] = c;
        } else if (tag == "kerning") {
            const int first = number(values, "first", ok), second = number(values, "second", ok);
            // Pairs without a line have no entry, so look them up with find and take a missing one
            // as 0.
            font.kernings[{first, second}] = number(values, "amount", ok);
        } else if (tag != "info" && tag != "chars" && tag != "kernings") {
            ok = false;
        }
        if (!ok) {
            error = path + " line " + std::to_string(lineNumber) + ": cannot read \"" + line + "\"";
            return std::nullopt;
        }
    }
    // Glyph positions cannot be used without the page size and a page picture, so a file lacking
    // either line is refused, an empty file included.
    if (!sawCommon || font.pageFiles.empty()) {
        error = path + ": no common or page line";
        return std::nullopt;
    }
    return font;
}

}  // namespace assetgen
