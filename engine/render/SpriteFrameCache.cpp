/*
 * Reads sprite-sheet property lists into a map of frames by name. A sheet passes from its file
 * through the property-list parser to the checks on its header, then its page is loaded once and
 * shared by the frames cut from it. Each entry's brace strings are parsed and tested against the
 * page size before a frame is stored, so one bad entry does not stop the others. Later lookups go
 * to the map alone.
 */
#include "engine/render/SpriteFrameCache.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/data/PropertyList.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"

namespace engine {
namespace {

// The numbers of a brace list such as "{{1,2},{3,4}}", with its nesting checked by `pattern`, which is
// the text with every number replaced by '#' and spaces dropped ("{{#,#},{#,#}}").
bool parseNumbers(const std::string& text, const std::string& pattern, std::vector<float>& numbers) {
    // Numbers and structure are collected side by side: "{1, 2}" gives 1 and 2 with the shape
    // "{#,#}". Two numbers without a comma give "##", which fails the comparison at the end, and
    // so does a missing brace.
    std::string shape;
    numbers.clear();
    const char* p = text.data();
    const char* end = text.data() + text.size();
    while (p < end) {
        const char c = *p;
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++p;
        } else if (c == '{' || c == '}' || c == ',') {
            shape += c;
            ++p;
        } else {
            float value = 0;
            const auto [next, status] = std::from_chars(p, end, value);
            // from_chars also reads "inf" and "nan". They are refused here because comparisons
            // with NaN are false and would slip through the range checks in addFrame.
            if (status != std::errc() || !std::isfinite(value)) return false;
            numbers.push_back(value);
            shape += '#';
            p = next;
        }
    }
    return shape == pattern;
}

constexpr float kMaxSourceSide = 16384;

// The slash is kept, so the page name can be appended directly; a path without a slash gives "".
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::parsePoint(const std::string& text, Vec2& point) {
    std::vector<float> n;
    if (!parseNumbers(text, "{#,#}", n)) return false;
    // The matched shape guarantees exactly two numbers, so the indices are in range. `point` is
    // written only on success.
    point = {n[0], n[1]};
    return true;
}

bool SpriteFrameCache::parseRect(const std::string& text, Rect& rect) {
    std::vector<float> n;
    if (!parseNumbers(text, "{{#,#},{#,#}}", n)) return false;
    rect = {n[0], n[1], n[2], n[3]};
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& name) {
    const std::string path = FileUtils::shared().fullPathForFilename(name);
    if (path.empty()) {
        log("SPRITE SHEET: %s not found", name.c_str());
        return false;
    }
    const PlistValue sheet = PropertyList::parseFile(path);
    if (sheet.isError()) return false;
    return addSpriteFrames(sheet, directoryOf(path), name);
}

bool SpriteFrameCache::addSpriteFrames(const PlistValue& sheet, const std::string& directory,
                                       const std::string& name) {
    // The header is checked in full before the first frame is added, so a sheet refused for its
    // header or page leaves the cache as it was.
    const PlistValue& frames = sheet["frames"];
    const PlistValue& metadata = sheet["metadata"];
    if (frames.kind() != PlistValue::Kind::Dict || metadata.kind() != PlistValue::Kind::Dict) {
        log("SPRITE SHEET: %s has no frames or no metadata", name.c_str());
        return false;
    }
    // The fallback of -1 is not an accepted format, so it ends in the same refusal as an unknown
    // number.
    const std::int64_t format = metadata["format"].asInteger(-1);
    if (format != 1 && format != 2) {
        log("SPRITE SHEET: %s has format %lld, not 2", name.c_str(), static_cast<long long>(format));
        return false;
    }
    const std::string& pageName = metadata["textureFileName"].asString();
    if (pageName.empty()) {
        log("SPRITE SHEET: %s names no page", name.c_str());
        return false;
    }
    Texture* page = TextureCache::shared().addImage(directory + pageName);
    if (page == nullptr) {
        log("SPRITE SHEET: %s has no page", name.c_str());
        return false;
    }
    // A broken entry costs only itself: the result is still true, even if every entry was left
    // out. An older frame cached under a broken entry's name stays.
    for (const auto& [frameName, entry] : frames.asDict()) {
        if (!addFrame(frameName, entry, page)) {
            log("SPRITE SHEET: %s: frame %s is broken and left out", name.c_str(), frameName.c_str());
        }
    }
    return true;
}

bool SpriteFrameCache::addFrame(const std::string& name, const PlistValue& entry, Texture* page) {
    Rect rect;
    Vec2 offset;
    Vec2 sourceSize;
    if (!parseRect(entry["frame"].asString(), rect)) return false;
    if (!parsePoint(entry["offset"].asString(), offset)) return false;
    if (!parsePoint(entry["sourceSize"].asString(), sourceSize)) return false;
    const bool rotated = entry["rotated"].asBool(false);
    // The rectangle keeps the unturned size, so the sides are swapped to get the area used on the
    // page: a turned 60x40 picture covers 40 pixels across and 60 down.
    const float storedWidth = rotated ? rect.size.height : rect.size.width;
    const float storedHeight = rotated ? rect.size.width : rect.size.height;
    const Size pageSize = page->getContentSize();
    if (rect.origin.x < 0 || rect.origin.y < 0 || rect.size.width <= 0 || rect.size.height <= 0 ||
        rect.origin.x + storedWidth > pageSize.width || rect.origin.y + storedHeight > pageSize.height) {
        return false;
    }
    // Trimming can only make a picture smaller, so a source smaller than its rectangle is
    // contradictory. Past this test the slack below is at least 1.
    if (sourceSize.x < rect.size.width || sourceSize.y < rect.size.height) return false;
    // A picture is never larger than the largest page; beyond that the numbers are not a picture's.
    if (sourceSize.x > kMaxSourceSide || sourceSize.y > kMaxSourceSide) return false;
    // The kept rectangle lies inside the original picture; a pixel of slack for tools that round.
    const float slackX = (sourceSize.x - rect.size.width) / 2 + 1;
    // Half the trimmed-away height is the furthest the centre can move: a source 80 high with 40
    // kept allows 20, plus the extra pixel, so an offset of 21 passes and 22 does not.
    const float slackY = (sourceSize.y - rect.size.height) / 2 + 1;
    if (std::fabs(offset.x) > slackX || std::fabs(offset.y) > slackY) return false;
    SpriteFrame* frame = SpriteFrame::create(page, rect, rotated, offset, Size(sourceSize.x, sourceSize.y));
    if (frame == nullptr) return false;
    // A repeated name takes the new frame, so loading a sheet again refreshes its entries.
    frames_.insert_or_assign(name, RefPtr<SpriteFrame>(frame));
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    // Null is ignored without a log line, so the map never holds a null frame.
    if (frame != nullptr) frames_.insert_or_assign(name, RefPtr<SpriteFrame>(frame));
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    const auto found = frames_.find(name);
    if (found == frames_.end()) {
        log("SPRITE FRAME: no frame named %s", name.c_str());
        return nullptr;
    }
    // The map keeps its own reference; the caller gets a plain pointer and must hold a RefPtr to
    // keep the frame beyond its removal from the cache.
    return found->second.get();
}

std::string SpriteFrameCache::nameOf(const SpriteFrame* frame) const {
    // Frames are compared by identity, not by content. One cached under several names gives the
    // first in the map's sorted order.
    for (const auto& [name, cached] : frames_) {
        if (cached.get() == frame) return name;
    }
    return {};
}

}  // namespace engine
