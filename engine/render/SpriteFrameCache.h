#pragma once
// Frames by name, filled from sprite-sheet property lists in the usual texture-atlas layout:
//
//   frames:   { "<name>": { frame: "{{x,y},{w,h}}", offset: "{x,y}", rotated: bool,
//                           sourceColorRect: "{{x,y},{w,h}}", sourceSize: "{w,h}" }, ... }
//   metadata: { format: 2 (1 is read the same way), textureFileName: "<page>.png" }
//
// The page is looked up beside the sheet. A sheet that cannot be read adds nothing; a frame whose
// description is broken is left out (a rectangle beyond its page, a source size beyond 16384 or
// smaller than the rectangle, an offset that moves the rectangle out of the source); both with one log
// line. Main thread only.

#include <map>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class PlistValue;

class SpriteFrameCache final {
public:
    static SpriteFrameCache& shared();
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // `name` is looked up in the resource search path. False when the sheet or its page could not be
    // read; frames already cached under the same names are replaced.
    [[nodiscard]] bool addSpriteFramesWithFile(const std::string& name);
    // The same for a sheet already read, whose page lies in `directory` (ending with '/'); `name`
    // names the sheet in log lines.
    [[nodiscard]] bool addSpriteFrames(const PlistValue& sheet, const std::string& directory,
                                       const std::string& name);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null and one log line when no frame has that name.
    [[nodiscard]] SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    [[nodiscard]] bool hasSpriteFrame(const std::string& name) const { return frames_.contains(name); }
    // The name `frame` is cached under, or "" (a walk over every frame: for dumps, not for frames).
    [[nodiscard]] std::string nameOf(const SpriteFrame* frame) const;
    void removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }
    void removeSpriteFrames() { frames_.clear(); }
    [[nodiscard]] std::size_t frameCount() const { return frames_.size(); }

    // "{x,y}" and "{{x,y},{w,h}}" as sheets write them; false on anything else.
    [[nodiscard]] static bool parsePoint(const std::string& text, Vec2& point);
    [[nodiscard]] static bool parseRect(const std::string& text, Rect& rect);

private:
    SpriteFrameCache() = default;
    [[nodiscard]] bool addFrame(const std::string& name, const PlistValue& entry, Texture* page);

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
};

}  // namespace engine
