#include "launcher/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace launcher {
namespace {

// Room for a title bar and the window's borders, which are not known before the window exists.
constexpr float kTitleBar = 48;
constexpr float kBorders = 16;
// Below this a window is no use; a display smaller still gets it anyway.
constexpr float kSmallestWidth = 160;

engine::Size room(engine::Size usable) {
    return {std::max(usable.width - kBorders, kSmallestWidth),
            std::max(usable.height - kTitleBar, kSmallestWidth)};
}

}  // namespace

engine::Size fittedPortraitWindow(engine::Size usable) {
    const engine::Size space = room(usable);
    // Whole points both ways: an even width makes the height exactly half as much again.
    const float height = std::min(space.height, space.width * 3 / 2);
    const float width = std::max(2 * std::floor(height / 3), kSmallestWidth);
    return {width, width * 3 / 2};
}

engine::Size windowForFrame(engine::Size frame, engine::Size usable) {
    const engine::Size space = room(usable);
    const float scale = std::min({1.0f, space.width / frame.width, space.height / frame.height});
    return {std::max(std::floor(frame.width * scale), 1.0f),
            std::max(std::floor(frame.height * scale), 1.0f)};
}

engine::Size chosenWindow(std::optional<engine::Size> remembered, engine::Size usable) {
    const engine::Size space = room(usable);
    if (remembered && remembered->width >= kSmallestWidth && remembered->height >= kSmallestWidth &&
        remembered->width <= space.width && remembered->height <= space.height)
        return *remembered;
    return fittedPortraitWindow(usable);
}

}  // namespace launcher
