// The cross-promotion catalogue: a downloaded body read into games; every package name it carries is
// judged, and one that may be promoted must name files inside the writable directory.

#include <span>
#include <string>

#include "promotion/Catalogue.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::EndOfInput endOfInput;
    const SCREEN_TYPE screen = size % 2 == 0 ? SCREEN_PORTRAIT : SCREEN_LANDSCAPE;
    for (const auto& game : readCatalogue(std::span(data, size), screen)) {
        if (!isPackageName(game->package)) continue;
        for (int kind : {kInterstitialPicture, kExitPicture, kIconPicture}) {
            const std::string name = cachedPictureName(game->package, game->version, screen, kind);
            if (name.empty() || name.front() != '\\' || name.find('/') != std::string::npos ||
                name.find("..") != std::string::npos || name.find('\\', 1) != std::string::npos) {
                __builtin_trap();
            }
        }
    }
    (void)isPromotionHost(fuzz::text(data, size));
    engine::Log::clearRecent();
    return 0;
}
