#pragma once
// The size of the desktop window, in screen points. The game's own choice is the largest window of
// the design's 2:3 portrait shape that fits the display's usable area with room for the title bar and
// the borders; a window the player resized is remembered and opened again while it still fits. A
// window for a frame of a given size (a script, a replay, --size) opens at that size, made smaller,
// keeping its shape, when it does not fit.

#include <optional>

#include "engine/base/Geometry.h"

namespace launcher {

[[nodiscard]] engine::Size fittedPortraitWindow(engine::Size usable);
[[nodiscard]] engine::Size windowForFrame(engine::Size frame, engine::Size usable);
// The remembered window when there is one and it still fits, the fitted one otherwise.
[[nodiscard]] engine::Size chosenWindow(std::optional<engine::Size> remembered, engine::Size usable);

}  // namespace launcher
