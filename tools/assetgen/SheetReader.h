/*
 * Loads a property list into plain structs, or gives an error text and no sheet at all. Values are
 * found by walking from a key to the node after it, since a dict in this format is a flat run of
 * keys and values. Absent nodes read as empty names and strings, so missing and malformed fields
 * end up in the same checks.
 */
#pragma once
// Reads a sprite-sheet property list as the generator writes it (see SheetPacker.h for the
// meaning of each field). Header-only over pugixml, so that tests and tools can check sheets
// without the engine.

#include <cctype>
#include <cstdlib>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace assetgen {

// width and height are the size before turning, so a rotated frame covers height by width pixels
// of the page. The color fields hold sourceColorRect.
struct SheetFrameInfo {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    int offsetX = 0, offsetY = 0;
    bool rotated = false;
    int colorX = 0, colorY = 0, colorWidth = 0, colorHeight = 0;
    int sourceWidth = 0, sourceHeight = 0;
};

// width and height are those stated in the metadata; the picture itself is not opened to compare
// them.
struct SheetInfo {
    int format = 0;
    std::string textureFileName;
    int width = 0, height = 0;
    std::vector<SheetFrameInfo> frames;
};

namespace sheet_detail {

// The integers of "{{1,2},{3,4}}" in order; nothing when the count is not the expected one.
inline std::optional<std::vector<int>> integers(const std::string& text, std::size_t expected) {
    // Braces, commas and spaces are merely skipped, so only the count tells a rectangle (4) from a
    // pair (2); an empty text gives none and fails both.
    std::vector<int> values;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c)) != 0) {
            char* end = nullptr;
            values.push_back(static_cast<int>(std::strtol(text.c_str() + i, &end, 10)));
            i = static_cast<std::size_t>(end - text.c_str());
            // Without this, "2.5" would be cut to 2 before the point was noticed.
            if (i < text.size() && text[i] == '.') return std::nullopt;  // only whole pixels
        } else if (c == '{' || c == '}' || c == ',' || c == ' ') {
            ++i;
        } else {
            return std::nullopt;
        }
    }
    if (values.size() != expected) return std::nullopt;
    return values;
}

// The value node that follows <key>name</key> in a dict.
inline pugi::xml_node valueOf(pugi::xml_node dict, const char* key) {
    // Stepping by "key" passes over the values, and a repeated key yields its first value. The
    // plain next_sibling works on indented files because pugixml drops white space between
    // elements by default. A missing key gives a null node, which is harmless to query.
    for (pugi::xml_node node = dict.child("key"); node; node = node.next_sibling("key")) {
        if (std::string(node.child_value()) == key) return node.next_sibling();
    }
    return {};
}

}  // namespace sheet_detail

[[nodiscard]] inline std::optional<SheetInfo> readSheet(const std::string& path, std::string& error) {
    using namespace sheet_detail;
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(path.c_str());
    if (!parsed) {
        error = path + ": " + parsed.description();
        return std::nullopt;
    }
    const pugi::xml_node root = document.child("plist").child("dict");
    const pugi::xml_node frames = valueOf(root, "frames");
    const pugi::xml_node metadata = valueOf(root, "metadata");
    // The names are compared because a key may exist with some other kind of value after it.
    if (!root || std::string(frames.name()) != "dict" || std::string(metadata.name()) != "dict") {
        error = path + ": no frames and metadata dictionaries";
        return std::nullopt;
    }
    SheetInfo sheet;
    // A missing or unreadable format becomes 0 and is not an error here; judging the number is
    // left to the caller.
    sheet.format = valueOf(metadata, "format").text().as_int(0);
    sheet.textureFileName = valueOf(metadata, "textureFileName").child_value();
    const auto size = integers(valueOf(metadata, "size").child_value(), 2);
    if (!size || sheet.textureFileName.empty()) {
        error = path + ": metadata without size or textureFileName";
        return std::nullopt;
    }
    sheet.width = (*size)[0];
    sheet.height = (*size)[1];
    // Frames keep the order of the file.
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        const pugi::xml_node dict = key.next_sibling();
        SheetFrameInfo frame;
        frame.name = key.child_value();
        // A key with nothing after it leaves dict null: each lookup then returns empty text,
        // integers gives nothing, and the frame is refused below.
        const auto rect = integers(valueOf(dict, "frame").child_value(), 4);
        const auto offset = integers(valueOf(dict, "offset").child_value(), 2);
        const auto color = integers(valueOf(dict, "sourceColorRect").child_value(), 4);
        const auto source = integers(valueOf(dict, "sourceSize").child_value(), 2);
        // The flag is the element's name, <true/> or <false/>, not its text.
        const std::string rotated = valueOf(dict, "rotated").name();
        if (std::string(dict.name()) != "dict" || !rect || !offset || !color || !source ||
            (rotated != "true" && rotated != "false")) {
            // One bad frame refuses the whole sheet, so a returned sheet never has gaps.
            error = path + ": frame " + frame.name + " is incomplete";
            return std::nullopt;
        }
        frame.x = (*rect)[0];
        frame.y = (*rect)[1];
        frame.width = (*rect)[2];
        frame.height = (*rect)[3];
        frame.offsetX = (*offset)[0];
        frame.offsetY = (*offset)[1];
        frame.rotated = rotated == "true";
        frame.colorX = (*color)[0];
        frame.colorY = (*color)[1];
        frame.colorWidth = (*color)[2];
        frame.colorHeight = (*color)[3];
        frame.sourceWidth = (*source)[0];
        frame.sourceHeight = (*source)[1];
        sheet.frames.push_back(frame);
    }
    return sheet;
}

}  // namespace assetgen
