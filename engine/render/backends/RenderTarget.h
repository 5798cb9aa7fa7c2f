#pragma once
// Where frames go: a window on the desktop, or an offscreen frame for tests and scripts. The launcher
// drives both the same way:
//
//     while (target.pollEvents()) { director.step(dt); target.present(); }
//
// with `target.renderer()` attached to the director, which renders frames into the target (every
// frame, or only those in which something changed), or drawing the scene itself when it needs the
// picture (Director::drawFrame).

#include <string>

#include "engine/base/Geometry.h"

namespace engine {

class Renderer;

class RenderTarget {
public:
    RenderTarget() = default;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;
    virtual ~RenderTarget() = default;

    [[nodiscard]] virtual Renderer& renderer() = 0;
    // The frame in pixels, as the launcher asked for it (a window may be resized; its frame is not).
    [[nodiscard]] virtual Size getFrameSize() const = 0;
    // Takes in what happened since the last call (input goes to the director); false once the run
    // should end.
    [[nodiscard]] virtual bool pollEvents() = 0;
    // Shows the last rendered frame unless it is on screen already; offscreen it does nothing.
    virtual void present() = 0;
    // The last rendered frame as a PNG of the frame size; false and one log line on failure.
    [[nodiscard]] virtual bool saveScreenshot(const std::string& path) const = 0;
    // A pixel of the last rendered frame, (x, y) from the top left.
    [[nodiscard]] virtual Color4B pixelAt(int x, int y) const = 0;
};

}  // namespace engine
