// Property lists: sprite sheets and the promotion catalogue are read with this parser.

#include <span>

#include "engine/data/PropertyList.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::PlistValue value = engine::PropertyList::parse(std::span(data, size));
    // Walk what came out the way readers do.
    (void)value["frames"]["a"]["frame"].asString();
    (void)value[std::size_t{0}]["version"].asText();
    for (const auto& [key, entry] : value.asDict()) (void)entry.asText();
    for (const auto& entry : value.asArray()) (void)entry.asText();
    engine::Log::clearRecent();
    return 0;
}
