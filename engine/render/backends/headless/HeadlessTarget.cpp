/*
 * Makes the offscreen frame and hands it to the target that owns it; without a frame, create
 * returns null and no target exists.
 */
#include "engine/render/backends/headless/HeadlessTarget.h"

namespace engine {

std::unique_ptr<HeadlessTarget> HeadlessTarget::create(Size frame) {
    std::unique_ptr<FrameSurface> surface = FrameSurface::create(frame);
    if (!surface) return nullptr;
    return std::make_unique<HeadlessTarget>(Key{}, std::move(surface));
}

HeadlessTarget::HeadlessTarget(Key, std::unique_ptr<FrameSurface> frame) : frame_(std::move(frame)) {}

}  // namespace engine
