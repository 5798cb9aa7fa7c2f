/*
 * Parses the manifest text into a list of entries and answers questions about it. loadManifest()
 * reads a file and hands its text to parseManifest(), which checks each line against those before
 * it and stops at the first fault. The result holds either a manifest or an error message. The
 * lookups scan the list in file order and return pointers into it, so a Manifest must stay alive
 * and unchanged while they are in use. The uniqueness checks made while parsing let callers treat
 * a name as a key.
 */
#pragma once
// The inventory of every asset the game names (tools/assetgen/manifest.txt), parsed without the
// engine so that the generator, its tests and the game's tests can all read it.
//
// One asset a line: `<kind> <name> [<sheet>]`; `#` starts a comment; blank lines are ignored.
// Names become file names in the asset folder, so they are plain names: letters, digits, '_', '-'
// and '.', with the extension their kind needs.

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

// A new kind also needs a word in kindFromWord(), an extension in extensionOf() and, if it has a
// page picture, a name in pageFileName().
enum class AssetKind { Picture, Sheet, Frame, Font, Sound, Music };

struct ManifestEntry {
    AssetKind kind = AssetKind::Picture;
    std::string name;
    std::string sheet;  // frames only: the sheet that holds the frame
    int line = 0;
};

// "glintmere_objects.plist" -> "glintmere_objects"
inline std::string baseName(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The page picture that goes with a sheet or a font.
inline std::string pageFileName(const ManifestEntry& entry) {
    if (entry.kind == AssetKind::Sheet) return baseName(entry.name) + ".png";
    if (entry.kind == AssetKind::Font) return baseName(entry.name) + "_0.png";
    // Empty means that the kind has no page picture; parseManifest() tests for this when it
    // gathers file names.
    return {};
}

struct Manifest {
    std::vector<ManifestEntry> entries;

    [[nodiscard]] const ManifestEntry* find(std::string_view name) const {
        for (const auto& entry : entries) {
            if (entry.name == name) return &entry;
        }
        return nullptr;
    }
    [[nodiscard]] bool contains(std::string_view name) const { return find(name) != nullptr; }

    [[nodiscard]] std::vector<const ManifestEntry*> ofKind(AssetKind kind) const {
        std::vector<const ManifestEntry*> found;
        for (const auto& entry : entries) {
            if (entry.kind == kind) found.push_back(&entry);
        }
        return found;
    }

    [[nodiscard]] std::vector<const ManifestEntry*> framesOf(std::string_view sheet) const {
        std::vector<const ManifestEntry*> found;
        for (const auto& entry : entries) {
            if (entry.kind == AssetKind::Frame && entry.sheet == sheet) found.push_back(&entry);
        }
        return found;
    }

    // Every file the generator writes into the asset folder, sorted.
    [[nodiscard]] std::vector<std::string> outputFiles() const {
        std::vector<std::string> files;
        for (const auto& entry : entries) {
            // Frames end up inside their sheet's page, so they are not files of their own.
            if (entry.kind == AssetKind::Frame) continue;
            files.push_back(entry.name);
            if (entry.kind == AssetKind::Sheet || entry.kind == AssetKind::Font) {
                files.push_back(pageFileName(entry));
            }
        }
        std::sort(files.begin(), files.end());
        return files;
    }
};

struct ManifestParse {
    std::optional<Manifest> manifest;
    std::string error;  // "manifest line N: ..." when manifest is empty
};

namespace manifest_detail {

inline bool isPlainName(const std::string& name) {
    // Keeps a name inside the asset folder when it is appended to a directory path: separators do
    // not pass the character test, and a leading dot or ".." is refused here.
    if (name.empty() || name.front() == '.' || name.find("..") != std::string::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    });
}

inline bool endsWith(const std::string& text, std::string_view suffix) {
    // The strict comparison asks for at least one character before the suffix, so ".png" alone
    // does not pass.
    return text.size() > suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

inline std::optional<AssetKind> kindFromWord(const std::string& word) {
    if (word == "picture") return AssetKind::Picture;
    if (word == "sheet") return AssetKind::Sheet;
    if (word == "frame") return AssetKind::Frame;
    if (word == "font") return AssetKind::Font;
    if (word == "sound") return AssetKind::Sound;
    if (word == "music") return AssetKind::Music;
    return std::nullopt;
}

inline std::string_view extensionOf(AssetKind kind) {
    // There is no default case, so a compiler that checks enum switches can point out a kind left
    // out here.
    switch (kind) {
        case AssetKind::Picture:
        case AssetKind::Frame:
            return ".png";
        case AssetKind::Sheet:
            return ".plist";
        case AssetKind::Font:
            return ".fnt";
        case AssetKind::Sound:
        case AssetKind::Music:
            return ".ogg";
    }
    return "";
}

}  // namespace manifest_detail

[[nodiscard]] inline ManifestParse parseManifest(std::string_view text) {
    using namespace manifest_detail;
    Manifest manifest;
    // names catches an entry listed twice, while files catches different entries that lead to the
    // same file. Font "a.fnt" also writes "a_0.png", so picture "a_0.png" clashes with it although
    // the two names differ.
    std::set<std::string> names;
    std::set<std::string> files;
    std::istringstream in{std::string(text)};
    std::string rawLine;
    int lineNumber = 0;
    // Captures the counter by reference so that the message carries the line being read when it is
    // called.
    auto fail = [&lineNumber](const std::string& why) {
        return ManifestParse{std::nullopt, "manifest line " + std::to_string(lineNumber) + ": " + why};
    };
    while (std::getline(in, rawLine)) {
        ++lineNumber;
        // Cuts at '#' anywhere, even inside a word. Splitting on whitespace afterwards also drops
        // the '\r' of Windows line ends.
        const auto hash = rawLine.find('#');
        std::istringstream words(hash == std::string::npos ? rawLine : rawLine.substr(0, hash));
        std::vector<std::string> fields;
        for (std::string word; words >> word;) fields.push_back(word);
        if (fields.empty()) continue;

        const auto kind = kindFromWord(fields[0]);
        if (!kind) return fail("unknown kind \"" + fields[0] + "\"");
        const std::size_t wanted = *kind == AssetKind::Frame ? 3 : 2;
        if (fields.size() != wanted) {
            return fail(*kind == AssetKind::Frame ? "a frame needs a name and a sheet"
                                                  : "expected a kind and a name");
        }
        ManifestEntry entry{*kind, fields[1], wanted == 3 ? fields[2] : std::string(), lineNumber};
        if (!isPlainName(entry.name)) return fail("\"" + entry.name + "\" is not a plain file name");
        if (!endsWith(entry.name, extensionOf(entry.kind))) {
            return fail("\"" + entry.name + "\" should end in " + std::string(extensionOf(entry.kind)));
        }
        if (entry.kind == AssetKind::Frame) {
            // A sheet must come before its frames, because the list holds just the earlier entries
            // at this point. The lookup also makes a plain-name check of the sheet field
            // unnecessary, as listed names have passed one.
            const ManifestEntry* sheet = manifest.find(entry.sheet);
            if (sheet == nullptr || sheet->kind != AssetKind::Sheet) {
                return fail("frame \"" + entry.name + "\" names \"" + entry.sheet +
                            "\", which is not a sheet listed above");
            }
        }
        if (!names.insert(entry.name).second) return fail("\"" + entry.name + "\" is listed twice");
        // Frames are left out because they are not written: frame "a.png" may stand beside sheet
        // "a.plist", whose page is also "a.png".
        if (entry.kind != AssetKind::Frame) {
            const std::string page = pageFileName(entry);
            for (const std::string& file : {entry.name, page}) {
                if (!file.empty() && !files.insert(file).second) {
                    return fail("\"" + file + "\" would be written twice");
                }
            }
        }
        manifest.entries.push_back(std::move(entry));
    }
    // Text without any entries gives an empty manifest, not an error.
    return ManifestParse{std::move(manifest), {}};
}

[[nodiscard]] inline ManifestParse loadManifest(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return ManifestParse{std::nullopt, "cannot read manifest " + path};
    std::ostringstream text;
    text << file.rdbuf();
    return parseManifest(text.str());
}

}  // namespace assetgen
