#pragma once
// The demo cross-promotion catalogue for the desktop's catalogue server: a catalogue of five entries,
// three of them promoted games with their pictures (portrait and landscape interstitials, an exit
// picture and an icon, in PNG), one disabled and one carrying this game's own package, so that a run
// against it shows every rule of the draw. The pictures' addresses name the server as
// "{{PROMOTION_HOST}}", which the server fills in.

#include <string>

namespace assetgen {

// Writes <out>/promotion/cross_promotion_v2.plist and <out>/promotion/<game>/*.png; false (with a
// message on standard error) when it cannot.
[[nodiscard]] bool writePromotionDemo(const std::string& outputDirectory, const std::string& fontDirectory);

}  // namespace assetgen
