#pragma once
// A renderer that draws nothing, for engine tests that need one: renderFrame visits the scene from the
// identity transform and counts the frame; subclasses see every visit through onFrame.

#include <span>

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine::testing {

class TestRenderer : public Renderer {
public:
    TestRenderer() = default;

    void renderFrame(Node& scene) override {
        ++frames;
        lastScene = &scene;
        onFrame(scene);
        scene.visit(*this, AffineTransform::identity(), 1.0f);
    }
    void drawQuads(const Texture&, std::span<const TexturedQuad>, const AffineTransform&, float) override {}
    [[nodiscard]] Size getFrameSize() const override { return {640, 960}; }

    int frames = 0;
    Node* lastScene = nullptr;

protected:
    virtual void onFrame(Node&) {}
};

}  // namespace engine::testing
