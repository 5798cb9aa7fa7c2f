// Picture decoding, with a size cap well under the default so that each input stays quick.

#include "engine/services/PictureCodec.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto picture = engine::PictureCodec::decode(data, size, &error, engine::PictureLimits{512, 512});
    if (picture && picture->pixels.size() != static_cast<std::size_t>(picture->width) *
                                                 static_cast<std::size_t>(picture->height) * 4) {
        __builtin_trap();
    }
    return 0;
}
