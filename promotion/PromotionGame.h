#pragma once
// One game of the cross-promotion catalogue: what the catalogue says of it, and the files of its
// pictures once they are cached in the writable directory.

#include <string>

#include "engine/base/Ref.h"

class PromotionGame final : public engine::Ref {
public:
    // Autoreleased; every field empty, zero or false.
    [[nodiscard]] static PromotionGame* create();
    bool init() { return true; }

    // Part of the cached pictures' names, so that a new version's pictures are fetched again.
    int version = 0;
    bool enable = false;
    std::string title;
    std::string androidUrl;
    std::string iosUrl;
    std::string exitAd;
    // The interstitial of the orientation the manager was configured for.
    std::string intersAd;
    std::string iconAd;
    std::string package;
    std::string iconAdPath;
    std::string intersAdPath;
    std::string exitAdPath;

    PromotionGame() = default;

private:
    ~PromotionGame() override = default;
};
