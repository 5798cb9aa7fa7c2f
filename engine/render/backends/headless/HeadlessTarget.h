#pragma once
// The offscreen backend: frames are drawn by the software renderer into memory, with no display and no
// video subsystem. Tests, scripts and benchmarks render through it.

#include <memory>

#include "engine/render/FrameSurface.h"
#include "engine/render/backends/RenderTarget.h"

namespace engine {

class HeadlessTarget final : public RenderTarget {
    struct Key {};

public:
    // Null and one log line when the frame cannot be made.
    [[nodiscard]] static std::unique_ptr<HeadlessTarget> create(Size frame);
    HeadlessTarget(Key, std::unique_ptr<FrameSurface> frame);

    [[nodiscard]] Renderer& renderer() override { return frame_->renderer(); }
    [[nodiscard]] SoftwareRenderer& softwareRenderer() { return frame_->renderer(); }
    [[nodiscard]] Size getFrameSize() const override { return frame_->getFrameSize(); }
    [[nodiscard]] bool pollEvents() override { return true; }
    void present() override {}
    [[nodiscard]] bool saveScreenshot(const std::string& path) const override {
        return frame_->saveScreenshot(path);
    }
    [[nodiscard]] Color4B pixelAt(int x, int y) const override { return frame_->pixelAt(x, y); }

private:
    std::unique_ptr<FrameSurface> frame_;
};

}  // namespace engine
