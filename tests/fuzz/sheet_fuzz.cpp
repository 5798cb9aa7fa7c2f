// Sprite sheets: the frames of a property list over a real page (the fixtures' sheet.png and font
// pages stand beside each other).

#include <span>
#include <string>

#include "engine/data/PropertyList.h"
#include "engine/render/SpriteFrameCache.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::EndOfInput end;
    const engine::PlistValue sheet = engine::PropertyList::parse(std::span(data, size));
    // Pages are looked up beside the sheet; a name that leaves the fixtures' folder would only have the
    // fuzzer decode files of the machine.
    const std::string& page = sheet["metadata"]["textureFileName"].asString();
    if (page.find('/') != std::string::npos) return 0;
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
    (void)cache.addSpriteFrames(sheet, std::string(GLINTMERE_FIXTURE_DIR) + "/render/", "input");
    cache.removeSpriteFrames();
    engine::Log::clearRecent();
    return 0;
}
