// Bitmap fonts in the BMFont text format, with their pages among the fixtures.

#include <string>

#include "engine/render/BitmapFont.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::EndOfInput end;
    const std::string text = fuzz::text(data, size);
    // A page file name that leaves the fixtures' folder would only have the fuzzer decode files of
    // the machine.
    if (text.find('/') != std::string::npos) return 0;
    std::string error;
    if (engine::BitmapFont* font =
            engine::BitmapFont::parse(text, std::string(GLINTMERE_FIXTURE_DIR) + "/render/", error)) {
        for (std::uint32_t c = 32; c < 128; ++c) {
            if (const auto* glyph = font->glyph(c)) (void)font->page(glyph->page);
            (void)font->kerning(c, 'A');
        }
    }
    engine::Log::clearRecent();
    return 0;
}
