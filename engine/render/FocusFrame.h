#pragma once
// The picture of a keyboard focus: a bright rounded frame with a dark rim, drawn around a rectangle of
// `size` design pixels (a little larger, centred on the sprite's anchor), so that it reads on any
// background. The engine draws it itself: a menu's highlight and the board's cursor need no art.

#include "engine/base/Geometry.h"

namespace engine {

class Sprite;

// An autoreleased sprite, or null when its pixels cannot be made.
[[nodiscard]] Sprite* createFocusFrame(Size size);

}  // namespace engine
