#pragma once
// The two pieces of background music: "menu_bg" (calm, D major) and "game_bg" (light and steady,
// A minor), each a chord chart that drives the pad, the bass and the arpeggios, a melody in
// sections, and drum patterns.

#include "tools/assetgen/Music.h"

namespace assetgen {

[[nodiscard]] Piece menuTune();
[[nodiscard]] Piece gameTune();

}  // namespace assetgen
